#pragma once
// Queries of the current scene's 2D physics and the layer collision matrix. Queries see the
// positions objects have now (moved transforms included) and hit triggers too.

#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/LayerMask.h"

class Collider2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;  // null: nothing was hit
  Vector2 point;
  Vector2 normal;
  float distance = 0;  // world units from the origin
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  // A collider in the masked layers that overlaps the circle, or null.
  static Collider2D* OverlapCircle(Vector2 point, float radius, uint32_t layerMask = LayerMask::Everything);
  // Every such collider, each once; returns how many were added to out.
  static size_t OverlapCircleAll(Vector2 point, float radius, uint32_t layerMask, std::vector<Collider2D*>& out);
  // The nearest collider in the masked layers along the ray, within distance world units.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                              uint32_t layerMask = LayerMask::Everything);

  // Objects in these two layers pass through each other and report no contacts. Applies to
  // pairs that meet after the call.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Back to every layer colliding with every layer.
  static void ResetLayerCollisions();
};
