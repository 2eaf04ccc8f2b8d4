/*
 * Derives all positions afresh from the sibling order, so repeated calls in a frame do not
 * accumulate. Roof and floors are placed in local space, the columns in world space.
 */
#include "scenes/TowerLayout.h"

#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Transform.h"

int TowerLayout::floorCount() const {
  size_t children = gameObject()->childCount();
  return children > 0 ? static_cast<int>(children) - 1 : 0;
}

void TowerLayout::Arrange() {
  GameObject* self = gameObject();
  int floors = floorCount();
  // With a roof and three floors, sibling 1 becomes floor 2 and sibling 3 floor 0; at the default
  // distance of 2 they sit at y 4 and 0, the roof at 6.
  for (size_t i = 1; i < self->childCount(); ++i) {
    // Sibling 1 is the newest floor, the last sibling floor 0.
    auto floor = static_cast<float>(floors - static_cast<int>(i));
    Vector3& p = self->GetChild(i)->transform()->localPosition;
    p.x = 0;
    p.y = firstFloorY + floor * floorDistance;
  }
  if (self->childCount() > 0) {
    Vector3& roof = self->GetChild(0)->transform()->localPosition;
    roof.x = 0;
    roof.y = roofY();
  }
  float baseY = transform()->position().y;
  Stretch(facade, baseY + columnBottomY, baseY + roofY() + columnTopOffset);
  Stretch(shaft, baseY + columnBottomY, baseY + roofY() + columnTopOffset);
}

float TowerLayout::roofTopWorldY() const { return transform()->position().y + roofY() + roofHeight; }

void TowerLayout::Stretch(SpriteRenderer* sprite, float bottomY, float topY) const {
  if (!sprite) return;
  // The sprite is centred on its object, so the object moves to the middle of the span.
  float height = topY - bottomY;
  // An inverted span gives a height of zero rather than a negative size.
  sprite->size.y = height > 0 ? height : 0;
  Transform* t = sprite->gameObject()->transform();
  Vector3 p = t->position();
  p.y = bottomY + height / 2;
  t->SetPosition(p);
}
