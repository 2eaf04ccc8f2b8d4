#pragma once

#include "platform/physics/Collider2D.h"

enum class CapsuleDirection2D { Vertical, Horizontal };

// A rectangle with round ends, size the whole outline; the rounded bottom of a vertical capsule
// rides over small steps and corners, which suits a walking character.
class CapsuleCollider2D : public Collider2D {
 public:
  Vector2 size{0.5f, 1};
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
  void AppendShapes(std::vector<ColliderShape>& out) const override;
};
