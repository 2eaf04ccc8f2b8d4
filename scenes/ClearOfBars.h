#pragma once
// Shows a pointing hand on the tower only while it stands clear of the main screen's bars: a
// hand half under a bar would point at a control the player cannot see or tap there.

#include "platform/Component.h"

class Canvas;
class Image;
class RectTransform;

class ClearOfBars : public Component {
 public:
  float topBar = 0;  // canvas units the top bar covers
  float bottomBar = 0;  // and the bottom bar

  void Start() override;
  // After the camera moved this frame.
  void LateUpdate(float dt) override;

 private:
  // Found once: a hand keeps its parts and its canvas, and looking them up every frame was a
  // third of a headless frame.
  RectTransform* rect_ = nullptr;
  Image* image_ = nullptr;
  Canvas* canvas_ = nullptr;
};
