#include "platform/ui/CanvasBounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSpace.h"
#include "platform/ui/UiWalk.h"

namespace {

RectTransform* Element(Scene& scene, GameObject* parent, Vector2 position, Vector2 size, bool image = true) {
  GameObject* o = scene.CreateGameObject("Element", parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  if (image) o->AddComponent<Image>();
  return rt;
}

Canvas* WorldCanvas(Scene& scene, Vector3 at, Vector2 size) {
  GameObject* o = scene.CreateGameObject("Canvas");
  o->transform()->localPosition = at;
  auto* canvas = o->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->worldScale = 0.01f;
  canvas->worldSize = size;
  o->AddComponent<RectTransform>();
  return canvas;
}

// What the walk would put on the screen: some shown graphic whose rectangle meets it.
bool DrawsSomething(Canvas* canvas) {
  bool any = false;
  const Rect screen{0, 0, Canvas::kScreenWidth, Canvas::kScreenHeight};
  WalkCanvas(canvas, [&](Graphic*, const Rect& r, const Rect&) {
    if (r.width > 0 && r.height > 0 && r.x < screen.width && r.x + r.width > 0 && r.y < screen.height &&
        r.y + r.height > 0)
      any = true;
  });
  return any;
}

// A floor's canvas far above the camera, with a badge that overhangs it by a long way: after
// every change (layout, new and destroyed objects, moves between canvases, nested canvas sizes,
// activation, the camera), a canvas that would draw something is never skipped, and one that
// would not is skipped again, so the rectangle follows the changes instead of going stale.
TEST(CanvasBoundsTest, ACanvasIsSkippedOnlyWhenNoneOfItsGraphicsMeetsTheScreen) {
  Scene scene("CanvasBounds");
  Scene::SetCurrent(&scene);
  GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->AddComponent<Camera>()->orthographicSize = 4.8f;  // 100 px a world unit
  cam->transform()->localPosition = {0, 0, -10};

  Canvas* floor = WorldCanvas(scene, {0, 20, 0}, {400, 200});  // 2,000 px above the screen
  Canvas* other = WorldCanvas(scene, {0, 0, 0}, {400, 200});   // on the screen
  GameObject* holder = Element(scene, floor->gameObject(), {0, 0}, {300, 150}, false)->gameObject();
  RectTransform* badge = Element(scene, holder, {0, 40}, {60, 30});
  RectTransform* hidden = Element(scene, holder, {0, 40}, {60, 30});
  hidden->gameObject()->SetActive(false);
  // A canvas on an object without a rectangle: its children are laid out in its own size.
  GameObject* nestedHolder = scene.CreateGameObject("Nested", floor->gameObject());
  auto* nested = nestedHolder->AddComponent<Canvas>();
  nested->renderMode = RenderMode::WorldSpace;
  nested->worldSize = {100, 50};
  RectTransform* stretched = Element(scene, nestedHolder, {0, 0}, {0, 0});
  stretched->anchorMin = {0, 0};
  stretched->anchorMax = {1, 1};
  RectTransform* stranger = Element(scene, other->gameObject(), {0, 0}, {50, 50});
  // A holder of the other canvas whose element would be on the screen from the floor's holder.
  GameObject* group = Element(scene, other->gameObject(), {0, 0}, {300, 150}, false)->gameObject();
  Element(scene, group, {0, -2000}, {50, 50});
  RectTransform* added = nullptr;

  CanvasBounds bounds;
  struct Step {
    std::string what;
    std::function<void()> change;
    bool skipped;  // what a cache that follows every change says
    int framesNotAsked = 0;  // frames the canvas is not drawn before it is asked again
  };
  std::vector<Step> steps = {
      {"far above the screen", [] {}, true},
      {"the badge moved down onto the screen", [&] { badge->anchoredPosition = {0, -2000}; }, false},
      {"and back", [&] { badge->anchoredPosition = {0, 40}; }, true},
      {"a new element on the screen", [&] { added = Element(scene, badge->gameObject(), {0, -2040}, {20, 20}); }, false},
      {"destroyed again", [&] { scene.Destroy(added->gameObject()); scene.Step(0); }, true},
      {"an element moved in from a canvas on the screen, keeping its place", [&] {
         stranger->gameObject()->SetParent(holder);
         stranger->anchoredPosition = {0, -2000};
       }, false},
      {"moved back", [&] {
         stranger->gameObject()->SetParent(other->gameObject());
         stranger->anchoredPosition = {0, 0};
       }, true},
      // Only the hierarchy moves: no layout field and no component changes with it.
      {"a holder moved in from a canvas on the screen with an element on it", [&] { group->SetParent(holder); }, false},
      {"moved back as it was", [&] { group->SetParent(other->gameObject()); }, true},
      {"a nested canvas grown down to the screen", [&] { nested->worldSize = {100, 4100}; }, false},
      {"and shrunk", [&] { nested->worldSize = {100, 50}; }, true},
      // Hidden elements count too, so showing one needs no new look.
      {"a hidden element moved onto the screen", [&] { hidden->anchoredPosition = {0, -2000}; }, false},
      {"shown", [&] { hidden->gameObject()->SetActive(true); }, false},
      {"hidden and moved back", [&] {
         hidden->gameObject()->SetActive(false);
         hidden->anchoredPosition = {0, 40};
       }, true},
      // A canvas not drawn for a while (its floor scrolled away) is still followed.
      {"moved onto the screen while not drawn for a few frames", [&] { badge->anchoredPosition = {0, -2000}; }, false, 3},
      {"moved back while not drawn for ten seconds and more", [&] { badge->anchoredPosition = {0, 40}; }, true, 700},
      {"the camera scrolled up to the floor", [&] { cam->transform()->localPosition = {0, 20, -10}; }, false},
  };
  for (const Step& step : steps) {
    for (int i = 0; i < step.framesNotAsked; ++i) bounds.EndFrame();
    step.change();
    CanvasMapping mapping(floor);
    bool skipped = bounds.SurelyOffScreen(floor, mapping);
    if (DrawsSomething(floor)) EXPECT_FALSE(skipped) << "skipped a canvas that draws, after: " << step.what;
    EXPECT_EQ(skipped, step.skipped) << step.what;
    bounds.EndFrame();
  }
  Scene::SetCurrent(nullptr);
}

// A canvas destroyed and another made in its place (maybe at its address) is worked out anew,
// without reading what the first one held.
TEST(CanvasBoundsTest, ACanvasMadeAfterAnotherWasDestroyedIsWorkedOutAnew) {
  Scene scene("CanvasBounds");
  Scene::SetCurrent(&scene);
  GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->AddComponent<Camera>()->orthographicSize = 4.8f;
  cam->transform()->localPosition = {0, 0, -10};
  CanvasBounds bounds;
  Canvas* shown = WorldCanvas(scene, {0, 0, 0}, {400, 200});
  Element(scene, shown->gameObject(), {0, 0}, {50, 50});
  EXPECT_FALSE(bounds.SurelyOffScreen(shown, CanvasMapping(shown)));
  bounds.EndFrame();
  scene.Destroy(shown->gameObject());
  scene.Step(0);
  Canvas* far = WorldCanvas(scene, {0, 20, 0}, {400, 200});
  Element(scene, far->gameObject(), {0, 0}, {50, 50});
  EXPECT_TRUE(bounds.SurelyOffScreen(far, CanvasMapping(far)));
  Scene::SetCurrent(nullptr);
}

}  // namespace
