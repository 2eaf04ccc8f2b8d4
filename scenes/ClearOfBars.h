#pragma once
// Shows a pointing hand on the tower only while it stands clear of the main screen's bars: a
// hand half under a bar would point at a control the player cannot see or tap there.

#include "platform/Component.h"

class ClearOfBars : public Component {
 public:
  float topBar = 0;  // canvas units the top bar covers
  float bottomBar = 0;  // and the bottom bar

  // After the camera moved this frame.
  void LateUpdate(float dt) override;
};
