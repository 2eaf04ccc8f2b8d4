/*
 * Forwards the static queries to the physics world of the current scene and keeps the layer
 * collision matrix, which is shared by all scenes. A query does not create a missing world; it
 * then reports no hit.
 */
#include "platform/physics/Physics2D.h"

#include <array>

#include "platform/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// Row a, bit b: layers a and b pass through each other.
std::array<uint32_t, LayerMask::kLayerCount>& IgnoreRows() {
  static std::array<uint32_t, LayerMask::kLayerCount> rows{};
  return rows;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }

PhysicsWorld* CurrentWorld() { return PhysicsWorld::Of(Scene::Current(), false); }

}  // namespace

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, uint32_t layerMask) {
  PhysicsWorld* w = CurrentWorld();
  return w ? w->OverlapCircle(point, radius, layerMask, nullptr) : nullptr;
}

size_t Physics2D::OverlapCircleAll(Vector2 point, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) {
  PhysicsWorld* w = CurrentWorld();
  // Entries already in out stay there, and a collider among them is neither added nor counted
  // again.
  size_t before = out.size();
  if (w) w->OverlapCircle(point, radius, layerMask, &out);
  return out.size() - before;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
  PhysicsWorld* w = CurrentWorld();
  return w ? w->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto& rows = IgnoreRows();
  // Both rows change together so the matrix stays symmetric and the getter needs to read only one.
  // Ignoring layers 3 and 5 sets bit 5 in row 3 and bit 3 in row 5.
  if (ignore) {
    rows[a] |= LayerMask::Bit(b);
    rows[b] |= LayerMask::Bit(a);
  } else {
    rows[a] &= ~LayerMask::Bit(b);
    rows[b] &= ~LayerMask::Bit(a);
  }
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  return ValidLayer(a) && ValidLayer(b) && (IgnoreRows()[a] & LayerMask::Bit(b)) != 0;
}

void Physics2D::ResetLayerCollisions() { IgnoreRows().fill(0); }
