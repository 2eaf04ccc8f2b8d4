#pragma once
// The root of a user-interface tree. A screen canvas covers the logical screen (540 × 960 canvas
// units, y-up, origin at the bottom-left); a world canvas sits on a world object, centred on its
// transform, so its texts move with the object.

#include "platform/Component.h"
#include "platform/Math.h"

enum class RenderMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
 public:
  static constexpr float kScreenWidth = 540;
  static constexpr float kScreenHeight = 960;

  RenderMode renderMode = RenderMode::ScreenSpace;
  int sortingOrder = 0;      // higher draws on top and takes clicks first
  float worldScale = 0.01f;  // world units per canvas unit, world canvases only
  Vector2 worldSize{200, 100};  // canvas units, world canvases only

  UiKind uiKind() const override { return UiKind::Canvas; }

  // The canvas rectangle in its own canvas units.
  Rect rect() const {
    if (renderMode == RenderMode::ScreenSpace) return {0, 0, kScreenWidth, kScreenHeight};
    return {-worldSize.x / 2, -worldSize.y / 2, worldSize.x, worldSize.y};
  }
};

template <>
struct UiKindOf<Canvas> {
  static bool Is(Component::UiKind k) { return k == Component::UiKind::Canvas; }
};
