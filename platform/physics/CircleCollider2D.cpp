/*
 * Gives the circle as a single shape piece, with its radius still unscaled.
 */
#include "platform/physics/CircleCollider2D.h"

void CircleCollider2D::AppendShapes(std::vector<ColliderShape>& out) const {
  out.push_back({ColliderShape::Kind::Circle, offset, {}, radius});
}
