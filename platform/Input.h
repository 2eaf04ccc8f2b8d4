#pragma once
// Keyboard and pointer state for the current frame. The runner feeds raw changes (from SDL or the
// console) and calls BeginFrame once per frame; "down" and "up" are true for the one frame in
// which the state changed. Screen positions are logical canvas pixels, y-down.

#include <array>

#include "platform/EnumNames.h"
#include "platform/Math.h"

enum class KeyCode {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl,
  LeftAlt, RightAlt, LeftArrow, RightArrow, UpArrow, DownArrow, F11,
};
IDLE_ENUM_NAMES(KeyCode, "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
                "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3",
                "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "Space", "Return", "Escape",
                "Tab", "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
                "RightAlt", "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "F11")

class Input {
 public:
  static constexpr size_t kKeyCount = EnumCount<KeyCode>();
  static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  static Vector2 mouseDelta();     // movement since the previous frame
  static float mouseScrollDelta();  // wheel notches this frame, positive away from the user

  // Fed by the runner; they take effect at the next BeginFrame.
  static void SetKey(KeyCode key, bool down);
  static void SetMouseButton(int button, bool down);
  static void SetMousePosition(Vector2 screen);
  static void AddScroll(float notches);
  static void BeginFrame();
  static void Reset();

 private:
  struct State {
    std::array<bool, kKeyCount> keys{};
    std::array<bool, kMouseButtons> mouse{};
    Vector2 position;
  };
  static State& Next();
  static State& Current();
  static State& Previous();
};
