/*
 * Compares the screen rectangle a canvas walk hands out for each graphic with one worked out
 * separately from that graphic's own RectTransform. The same tree is built twice, once as a
 * world-space canvas under a transformed parent and once as a screen-space canvas without one. The
 * scene is made current and given a camera before the first walk, and it stops being current
 * before the local object is destroyed.
 */
#include "platform/ui/UiWalk.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSpace.h"

namespace {

// Adds one rectangle with an Image under the given parent. The pivot is off-centre and differs per
// axis, so mixing up x and y or assuming a centred pivot shifts the result.
RectTransform* Element(Scene& scene, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                       Vector2 size) {
  GameObject* o = scene.CreateGameObject("Element", parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = {0.3f, 0.7f};
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  o->AddComponent<Image>();
  return rt;
}

// The walk works rectangles out from the top down and maps each canvas once; every graphic must
// still land exactly where its own rectangle, worked out going up, puts it on the screen: under
// moved, turned and scaled parents, stretched anchors, a parent without a rectangle and a canvas
// inside a canvas.
TEST(UiWalkTest, EveryGraphicLandsWhereItsOwnRectanglePutsIt) {
  Scene scene("UiWalk");
  Scene::SetCurrent(&scene);
  GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->AddComponent<Camera>()->orthographicSize = 4.3f;
  cam->transform()->localPosition = {0.37f, -1.9f, -10};

  GameObject* tower = scene.CreateGameObject("Tower");
  tower->transform()->localPosition = {0.13f, 2.71f, 0};
  tower->transform()->localScale = {1.07f, 0.93f, 1};
  tower->transform()->localRotation = 7.5f;
  for (RenderMode mode : {RenderMode::WorldSpace, RenderMode::ScreenSpace}) {
    GameObject* root = scene.CreateGameObject("Canvas", mode == RenderMode::WorldSpace ? tower : nullptr);
    root->transform()->localPosition = {-0.41f, 0.29f, 0};
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = mode;
    canvas->worldScale = 0.0137f;
    canvas->worldSize = {333, 177};
    root->AddComponent<RectTransform>();
    RectTransform* card = Element(scene, root, {0.1f, 0.2f}, {0.9f, 0.7f}, {3.3f, -7.1f}, {-11, 13});
    Element(scene, card->gameObject(), {0, 0}, {1, 1}, {0.7f, 0.1f}, {-4, -4});
    // This object has no RectTransform, so its child has to find a rectangle to anchor to further
    // up.
    GameObject* bare = scene.CreateGameObject("NoRectangle", card->gameObject());
    Element(scene, bare, {0.5f, 0.5f}, {0.5f, 0.5f}, {21.3f, 9.9f}, {40.1f, 17.3f})->gameObject()->AddComponent<Text>();
    RectTransform* inner = Element(scene, card->gameObject(), {0.2f, 0.2f}, {0.6f, 0.9f}, {1, 2}, {5, 6});
    auto* nested = inner->gameObject()->AddComponent<Canvas>();
    nested->renderMode = mode;
    Element(scene, inner->gameObject(), {1, 0}, {1, 0}, {-3.7f, 8.1f}, {12.9f, 31.7f});

    size_t seen = 0;
    WalkCanvas(canvas, [&](Graphic* g, const Rect& screen, const Rect&) {
      // The comparison has no tolerance: both calculations must round alike, down to the last bit.
      Rect expected = CanvasRectToScreen(canvas, g->GetComponent<RectTransform>()->rectInCanvas());
      EXPECT_EQ(screen.x, expected.x) << g->gameObject()->name;
      EXPECT_EQ(screen.y, expected.y);
      EXPECT_EQ(screen.width, expected.width);
      EXPECT_EQ(screen.height, expected.height);
      EXPECT_GT(expected.width, 0) << "a real rectangle on the screen";
      ++seen;
    });
    // The count catches skipped graphics, which the callback alone would never report: card 1,
    // stretched child 1, image and text under the bare object 2, inner 1, its child 1.
    EXPECT_EQ(seen, 6u) << "every graphic, the text beside its image included";
  }
  Scene::SetCurrent(nullptr);
}

}  // namespace
