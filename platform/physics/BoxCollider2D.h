#pragma once

#include "platform/physics/Collider2D.h"

// A rectangle centred on the offset.
class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};
  void AppendShapes(std::vector<ColliderShape>& out) const override;
};
