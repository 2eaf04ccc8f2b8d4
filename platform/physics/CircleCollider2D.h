#pragma once

#include "platform/physics/Collider2D.h"

// A circle centred on the offset.
class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  void AppendShapes(std::vector<ColliderShape>& out) const override;
};
