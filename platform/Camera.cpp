/*
 * Converts between world units and screen pixels around the camera's position, and keeps the first
 * camera awakened as main until it is destroyed.
 */
#include "platform/Camera.h"

#include "platform/Transform.h"
#include "platform/ui/Canvas.h"

static Camera* mainCamera = nullptr;

Camera* Camera::main() { return mainCamera; }
void Camera::Awake() {
  if (!mainCamera) mainCamera = this;
}
void Camera::OnDestroy() {
  if (mainCamera == this) mainCamera = nullptr;
}

// With the default size 5, 960 pixels span 10 units, giving 96 per unit; a size of 0 would divide
// by zero.
float Camera::pixelsPerUnit() const { return Canvas::kScreenHeight / (2 * orthographicSize); }

Vector2 Camera::WorldToScreen(Vector3 world) const {
  Vector3 c = transform()->position();
  float ppu = pixelsPerUnit();
  return {Canvas::kScreenWidth / 2 + (world.x - c.x) * ppu, Canvas::kScreenHeight / 2 - (world.y - c.y) * ppu};
}

Vector3 Camera::ScreenToWorld(Vector2 screen) const {
  Vector3 c = transform()->position();
  float ppu = pixelsPerUnit();
  return {c.x + (screen.x - Canvas::kScreenWidth / 2) / ppu, c.y - (screen.y - Canvas::kScreenHeight / 2) / ppu, 0};
}
