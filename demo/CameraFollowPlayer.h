#pragma once
// Eases the camera toward its target each frame, after everything has moved.

#include "platform/Component.h"

template <class C>
class Binder;

class Transform;

class CameraFollowPlayer : public Component {
 public:
  Transform* follow = nullptr;  // the player, or a ledge while the player hangs on it
  float smoothing = 5;          // fraction of the distance closed per second
  float offsetX = 0, offsetY = 0;

  void LateUpdate(float dt) override;

  static void Bind(Binder<CameraFollowPlayer>& b);
};
