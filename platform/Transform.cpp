/*
 * Composes world position, rotation and scale from the local values by walking up the owners'
 * parents on each call; nothing is cached, so a change to an ancestor shows in the next read. A
 * point is scaled, rotated and then offset, one level at a time, and the inverse undoes this from
 * the root down.
 */
#include "platform/Transform.h"

#include <cmath>

#include "platform/GameObject.h"

Transform* Transform::parent() const {
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? p->transform() : nullptr;
}

// Turns about z only, so z passes through; (1, 0) by 90 degrees becomes about (0, 1).
static Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
  Vector3 inParent = Rotate(scaled, localRotation) + localPosition;
  const Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Transform* p = parent();
  Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
  // Undoes the last step first: with offset 10, scale 2 and no rotation, 14 gives (14 - 10) / 2 =
  // 2.
  Vector3 v = Rotate(inParent - localPosition, -localRotation);
  // A zero scale has flattened the axis and cannot be undone, so the result there is 0.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
  return {div(v.x, localScale.x), div(v.y, localScale.y), div(v.z, localScale.z)};
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
  const Transform* p = parent();
  return localRotation + (p ? p->rotation() : 0.f);
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* p = parent();
  localRotation = worldDegrees - (p ? p->rotation() : 0.f);
}

Transform::Pose Transform::WorldPose() const {
  constexpr int kKept = 16;
  const Transform* chain[kKept];  // this transform first, then its parents
  int n = 0;
  for (const Transform* t = this; t; t = t->parent()) {
    // A 17th level would overrun the array.
    if (n == kKept) return {position(), rotation(), lossyScale()};  // deeper than kept: the long way
    chain[n++] = t;
  }
  Pose pose;
  // Rotation and scale compose from the root down, as the recursive forms add and multiply.
  float rotation = 0;
  Vector3 scale{1, 1, 1};
  for (int i = n - 1; i >= 0; --i) {
    rotation = chain[i]->localRotation + rotation;
    Vector3 l = chain[i]->localScale;
    scale = {scale.x * l.x, scale.y * l.y, scale.z * l.z};
  }
  // The position goes up from the parent, as TransformPoint does.
  Vector3 v = localPosition;
  // Starts at the parent, because localPosition is already in the parent's space and this
  // transform's own rotation and scale do not move its origin.
  for (int i = 1; i < n; ++i) {
    const Transform* p = chain[i];
    Vector3 scaled{v.x * p->localScale.x, v.y * p->localScale.y, v.z * p->localScale.z};
    v = Rotate(scaled, p->localRotation) + p->localPosition;
  }
  pose.position = v;
  pose.rotation = rotation;
  pose.scale = scale;
  return pose;
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  Vector3 s = p ? p->lossyScale() : Vector3{1, 1, 1};
  return {s.x * localScale.x, s.y * localScale.y, s.z * localScale.z};
}
