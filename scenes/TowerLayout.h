#pragma once
// Stacks the kitchen floors of the tower. Its object is the kitchen container: child 0 is the
// roof, children 1… are the floors with the newest first (new floors are inserted at sibling
// position 1), so the last child is floor 0 and stands on the restaurant. Positions follow the
// sibling order every frame, so a floor added in the middle of a frame is in place before it is
// drawn. It also stretches the tower's facade and elevator shaft up to the roof.

#include "platform/Component.h"

class SpriteRenderer;

class TowerLayout : public Component {
 public:
  float floorDistance = 2.0f;  // world units between two floors
  float firstFloorY = 0;  // local y of floor 0's origin
  float roofHeight = 2.4f;  // world units from the roof's origin to the top of the roof
  // Columns grown from columnBottomY to columnTopOffset above the roof's origin, so they back
  // every floor (borrowed, optional; centred sprites).
  SpriteRenderer* facade = nullptr;
  SpriteRenderer* shaft = nullptr;
  float columnBottomY = 0;
  float columnTopOffset = 0;

  void Start() override { Arrange(); }
  void Update(float) override { Arrange(); }
  void LateUpdate(float) override { Arrange(); }

  // Places the roof and floors by sibling order.
  void Arrange();
  int floorCount() const;
  // Local y of the roof's origin: one floor above the top floor (floor 0's place with none).
  float roofY() const { return firstFloorY + static_cast<float>(floorCount()) * floorDistance; }
  // World y of the top of the roof panel, for the camera's upper limit.
  float roofTopWorldY() const;

  template <class B>
  static void Bind(B& b) {
    b.Method("Arrange", &TowerLayout::Arrange);
    b.Field("floorDistance", &TowerLayout::floorDistance);
    b.Field("firstFloorY", &TowerLayout::firstFloorY);
    b.Property("floorCount", [](const TowerLayout& t) { return t.floorCount(); });
    b.Property("roofTopWorldY", [](const TowerLayout& t) { return t.roofTopWorldY(); });
  }

 private:
  void Stretch(SpriteRenderer* sprite, float bottomY, float topY) const;
};
