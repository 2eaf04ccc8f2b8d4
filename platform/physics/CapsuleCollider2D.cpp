/*
 * Builds a capsule from at most three pieces: a box for the straight part and a circle at each
 * end.
 */
#include "platform/physics/CapsuleCollider2D.h"

#include <algorithm>

void CapsuleCollider2D::AppendShapes(std::vector<ColliderShape>& out) const {
  const bool vertical = direction == CapsuleDirection2D::Vertical;
  const float across = vertical ? size.x : size.y;
  // A length below the width is raised to it: a vertical size of {1, 0.5} gives middle 0 and one
  // circle of radius 0.5.
  const float along = std::max(vertical ? size.y : size.x, across);
  const float r = across / 2;
  const float middle = along - across;  // length of the straight part between the two ends
  const Vector2 axis = vertical ? Vector2{0, 1} : Vector2{1, 0};
  if (middle > 1e-4f)
    out.push_back({ColliderShape::Kind::Box, offset, vertical ? Vector2{across, middle} : Vector2{middle, across}, 0});
  out.push_back({ColliderShape::Kind::Circle, offset + axis * (middle / 2), {}, r});
  if (middle > 1e-4f) out.push_back({ColliderShape::Kind::Circle, offset - axis * (middle / 2), {}, r});
}
