/*
 * Keeps three snapshots of the keyboard and mouse so that changes within a frame can be told from
 * held state. The setters write only to Next, and BeginFrame shifts Current into Previous and Next
 * into Current. The queries compare those last two, so their answers stay the same until the next
 * BeginFrame.
 */
#include "platform/Input.h"

Input::State& Input::Next() {
  static State s;
  return s;
}
Input::State& Input::Current() {
  static State s;
  return s;
}
Input::State& Input::Previous() {
  static State s;
  return s;
}

static float pendingScroll = 0;
static float frameScroll = 0;

static size_t KeyIndex(KeyCode k) { return static_cast<size_t>(k); }
static bool ValidButton(int b) { return b >= 0 && b < Input::kMouseButtons; }

bool Input::GetKey(KeyCode key) { return Current().keys[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Current().keys[KeyIndex(key)] && !Previous().keys[KeyIndex(key)]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && Current().mouse[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && Current().mouse[b] && !Previous().mouse[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && !Current().mouse[b] && Previous().mouse[b]; }
Vector2 Input::mousePosition() { return Current().position; }
Vector2 Input::mouseDelta() { return Current().position - Previous().position; }
float Input::mouseScrollDelta() { return frameScroll; }

void Input::SetKey(KeyCode key, bool down) { Next().keys[KeyIndex(key)] = down; }
void Input::SetMouseButton(int b, bool down) {
  if (ValidButton(b)) Next().mouse[b] = down;
}
void Input::SetMousePosition(Vector2 screen) { Next().position = screen; }
void Input::AddScroll(float notches) { pendingScroll += notches; }

void Input::BeginFrame() {
  // Previous has to be saved before Current is overwritten, or the two would be equal and no press
  // or release would show.
  Previous() = Current();
  Current() = Next();
  // Scroll adds up between frames: two calls of AddScroll(1) read as 2 for one frame, then as 0.
  frameScroll = pendingScroll;
  pendingScroll = 0;
}

void Input::Reset() {
  Next() = Current() = Previous() = State{};
  pendingScroll = frameScroll = 0;
}
