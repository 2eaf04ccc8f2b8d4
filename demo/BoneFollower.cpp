/*
 * Carries the object along with a named bone, rewriting its local position and rotation while
 * keeping z. A missing skeleton or bone leaves it untouched.
 */
#include "demo/BoneFollower.h"

#include <cmath>

#include "platform/Transform.h"
#include "platform/anim/SkeletonAnimation.h"

void BoneFollower::LateUpdate(float) {
  if (!skeleton) return;
  Bone* bone = skeleton->FindBone(boneName);
  if (!bone) return;
  const Affine2& m = bone->world();
  // Figure space to the parent object's space: the figure's own scale and mirror.
  Vector2 s{skeleton->flipX ? -skeleton->scale.x : skeleton->scale.x, skeleton->scale.y};
  Vector2 p = m.Apply(offset);
  Vector2 d{m.a * direction.x + m.b * direction.y, m.c * direction.x + m.d * direction.y};
  Transform* t = transform();
  t->localPosition = {p.x * s.x, p.y * s.y, t->localPosition.z};
  // Scaling before atan2 lets the angle follow the mirror: (1, 0) with s.x of -1 gives 180
  // degrees.
  t->localRotation = std::atan2(d.y * s.y, d.x * s.x) * Mathf::Rad2Deg;
}
