/*
 * Gives the box as a single shape piece, with its size still unscaled.
 */
#include "platform/physics/BoxCollider2D.h"

void BoxCollider2D::AppendShapes(std::vector<ColliderShape>& out) const {
  out.push_back({ColliderShape::Kind::Box, offset, size, 0});
}
