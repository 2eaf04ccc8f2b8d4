#pragma once
// The decorative head chef of a kitchen floor: loops one of four cooking clips, switching every
// changeTime seconds to a different one, so the same clip never plays twice in a row.

#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"

class SkeletonAnimation;

class RandomChef : public Component {
 public:
  int lastIndex = 0;  // index of the clip played last; 0 at first, so "Making_01" never opens
  SkeletonAnimation* animator = nullptr;  // found on this object or below when created
  WaitForSeconds waitForSeconds{0};  // changeTime seconds, made when created
  int changeTime = 5;  // seconds between two clips (editor value)
  std::array<std::string, 4> animations{"Making_01", "Making_02", "Making_03", "Making_04"};

  void Awake() override;
  // Playback speed of the chef's clips (scene bindings only).
  void SetSpeed(int value);

  template <class B>
  static void Bind(B& b) {
    b.Method("SetSpeed", &RandomChef::SetSpeed);
    b.Field("lastIndex", &RandomChef::lastIndex);
    b.Field("changeTime", &RandomChef::changeTime);
    b.Property("animation", [](const RandomChef& c) { return c.animations[c.lastIndex]; });
  }

 private:
  Routine PlayAnimation();
};
