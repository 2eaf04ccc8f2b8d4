#pragma once
// The orthographic camera that maps world units to the logical screen (540 × 960, y-down
// pixels). Its object's position is the centre of the view.

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"

class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the view height, world units
  Color background{0.53f, 0.81f, 0.92f, 1};

  static Camera* main();
  void Awake() override;
  void OnDestroy() override;

  float pixelsPerUnit() const;
  Vector2 WorldToScreen(Vector3 world) const;
  Vector3 ScreenToWorld(Vector2 screen) const;
};
