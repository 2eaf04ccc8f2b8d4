/*
 * Builds the whole scene in one call: camera, floor sprite, animated figure, then a canvas with
 * texts and a button. A SmokeCounter made last ties them together: the button's click reaches Tap
 * through the registry name, while a routine started in Start drives the seconds. The counter
 * borrows both texts and uses them without a null check, so they must be set before either path
 * runs.
 */
#include "scenes/SmokeScene.h"

#include <string>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/GameContent.h"

namespace {

// Counts taps and seconds; the seconds come from a routine so its timing shows on screen.
class SmokeCounter : public Component {
 public:
  Text* tapsText = nullptr;
  Text* secondsText = nullptr;
  int taps = 0;
  int seconds = 0;

  void Start() override { StartCoroutine(CountSeconds()); }
  void Tap() {
    ++taps;
    // The tag colours the number alone. The text is rebuilt whole from the count, so its prefix
    // has to match the initial "Taps: 0" set by the builder.
    tapsText->text = "Taps: <color=#FFD200FF>" + std::to_string(taps) + "</color>";
  }
  static void Bind(Binder<SmokeCounter>& b) {
    // This name is what BindClick refers to; renaming it here means renaming it there too.
    b.Method("Tap", &SmokeCounter::Tap);
    b.Field("taps", &SmokeCounter::taps);
    b.Field("seconds", &SmokeCounter::seconds);
    b.Field("tapsText", &SmokeCounter::tapsText);
    b.Field("secondsText", &SmokeCounter::secondsText);
  }

 private:
  // Endless by design of the loop: it waits before counting, so the initial "Seconds: 0" stays for
  // the first second and the first text written here is "Seconds: 1".
  Routine CountSeconds() {
    for (;;) {
      co_await WaitForSeconds(1);
      ++seconds;
      secondsText->text = "Seconds: " + std::to_string(seconds);
    }
  }
};

GameObject* UiObject(Scene& scene, const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  GameObject* o = scene.CreateGameObject(name, parent);
  o->AddComponent<RectTransform>()->Place(anchor, pos, size);
  return o;
}

Text* AddText(GameObject* o, std::string content, float fontSize, Color color) {
  auto* t = o->AddComponent<Text>();
  t->text = std::move(content);
  t->fontSize = fontSize;
  t->color = color;
  t->outline = true;
  t->outlineColor = Color::FromHex(0x3A2A1AFF);
  return t;
}

}  // namespace

void BuildSmokeScene(Scene& scene) {
  // The flag outlives the scene, so building it again does not register the class a second time.
  static bool bound = false;
  if (!bound) {
    Registry::Instance().Add<SmokeCounter>();
    bound = true;
  }
  GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->AddComponent<Camera>()->orthographicSize = 5;

  GameObject* floor = scene.CreateGameObject("Floor");
  floor->transform()->localPosition = {0, -2.5f, 0};
  auto* floorSprite = floor->AddComponent<SpriteRenderer>();
  // One unit high and centred at y -2.5, the floor has its top edge at -2, exactly where the
  // figure's origin is placed. Move both together.
  floorSprite->size = {5, 1};
  floorSprite->color = Color::FromHex(0xC98B4FFF);
  floorSprite->cornerRadius = 0.2f;

  GameObject* chefObject = scene.CreateGameObject("Chef");
  chefObject->transform()->localPosition = {0, -2, 0};
  auto* chef = chefObject->AddComponent<SkeletonAnimation>();
  chef->skeleton = "chef";
  chef->SetAnimation(0, "Making_01", true);

  GameObject* canvasObject = scene.CreateGameObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<RectTransform>();

  GameObject* title = UiObject(scene, "Title", canvasObject, {0.5f, 1}, {0, -90}, {500, 70});
  AddText(title, kGameTitle, 44, Color::White());

  GameObject* taps = UiObject(scene, "Taps", canvasObject, {0.5f, 1}, {0, -180}, {400, 50});
  Text* tapsText = AddText(taps, "Taps: 0", 30, Color::White());
  GameObject* secs = UiObject(scene, "Seconds", canvasObject, {0.5f, 1}, {0, -240}, {400, 50});
  Text* secondsText = AddText(secs, "Seconds: 0", 30, Color::White());

  GameObject* buttonObject = UiObject(scene, "TapButton", canvasObject, {0.5f, 0}, {0, 140}, {260, 90});
  auto* face = buttonObject->AddComponent<Image>();
  face->color = Color::FromHex(0x4CB848FF);
  face->cornerRadius = 24;
  auto* button = buttonObject->AddComponent<Button>();
  button->targetGraphic = face;
  GameObject* label = UiObject(scene, "Label", buttonObject, {0.5f, 0.5f}, {0, 0}, {240, 80});
  AddText(label, "Tap!", 36, Color::White());

  GameObject* counterObject = scene.CreateGameObject("SmokeCounter");
  auto* counter = counterObject->AddComponent<SmokeCounter>();
  // Both pointers are filled in before the click is bound below, so a tap cannot find them null.
  counter->tapsText = tapsText;
  counter->secondsText = secondsText;
  button->BindClick(counter, "Tap");
}
