/*
 * Eases the object toward a point offset from the followed transform, and stays put while there is
 * none.
 */
#include "demo/CameraFollowPlayer.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Transform.h"

void CameraFollowPlayer::LateUpdate(float dt) {
  if (!follow) return;
  Vector3 f = follow->position();
  Vector3 target{f.x + offsetX, f.y + offsetY, -10};
  // The step depends on the frame time: smoothing 5 at 0.02 s closes a tenth of the gap, so 10
  // units become 9.
  transform()->SetPosition(Vector3::Lerp(transform()->position(), target, smoothing * dt));
}

void CameraFollowPlayer::Bind(Binder<CameraFollowPlayer>& b) {
  b.Field("smoothing", &CameraFollowPlayer::smoothing);
  b.Field("offsetX", &CameraFollowPlayer::offsetX).Field("offsetY", &CameraFollowPlayer::offsetY);
  b.Property("position", [](const CameraFollowPlayer& c) { return c.transform()->position().xy(); });
  b.Property("follow", [](const CameraFollowPlayer& c) {
    return c.follow ? c.follow->gameObject()->name : std::string();
  });
}
