#pragma once
// Position, rotation (degrees about z) and scale of an object relative to its parent; world
// values are composed through the parent chain. World space is y-up in world units.

#include "platform/Math.h"

class GameObject;

class Transform {
 public:
  Vector3 localPosition;
  float localRotation = 0;  // degrees, counter-clockwise
  Vector3 localScale{1, 1, 1};

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

  Vector3 position() const;
  void SetPosition(Vector3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vector3 lossyScale() const;
  // position(), rotation() and lossyScale() from one walk up the parents, to the same bits.
  struct Pose {
    Vector3 position;
    float rotation = 0;
    Vector3 scale{1, 1, 1};
  };
  Pose WorldPose() const;

  // Local point of this transform to world space and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  void Translate(Vector3 delta) { localPosition += delta; }

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};
