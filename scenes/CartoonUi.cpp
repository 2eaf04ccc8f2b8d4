/*
 * Assembles panels, labels and buttons from scene objects and keeps no state of its own. Element
 * and Stretched create an object with its RectTransform, Paint and Picture give it an Image, and
 * the larger builders stack these with Label. Many inner sizes are shares of the given height, so
 * a piece keeps roughly the same look at another scale. What comes back is not always the root
 * object: a progress bar returns its fill and a ribbon returns its title text.
 */
#include "scenes/CartoonUi.h"

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/PopupAppear.h"

GameObject* CartoonUi::Element(Scene& scene, const std::string& name, GameObject* parent, Vector2 anchor,
                               Vector2 position, Vector2 size) {
  GameObject* o = scene.CreateGameObject(name, parent);
  o->AddComponent<RectTransform>()->Place(anchor, position, size);
  return o;
}

GameObject* CartoonUi::Stretched(Scene& scene, const std::string& name, GameObject* parent, float margin) {
  GameObject* o = scene.CreateGameObject(name, parent);
  o->AddComponent<RectTransform>()->Stretch(margin);
  return o;
}

// Adds a new Image on every call, so paint an object once and change the returned Image
// afterwards.
Image* CartoonUi::Paint(GameObject* object, Color color, float cornerRadius, const std::string& sprite) {
  auto* image = object->AddComponent<Image>();
  image->color = color;
  image->cornerRadius = cornerRadius;
  image->sprite = sprite;
  return image;
}

// White leaves the art untinted. With raycastTarget off, taps pass through the picture to whatever
// lies behind it.
Image* CartoonUi::Picture(GameObject* object, const std::string& sprite) {
  Image* image = Paint(object, Color::White(), 0, sprite);
  image->raycastTarget = false;
  return image;
}

GameObject* CartoonUi::ScreenCanvas(Scene& scene, const std::string& name, int sortingOrder) {
  GameObject* o = scene.CreateGameObject(name);
  o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  o->AddComponent<RectTransform>();
  return o;
}

Image* CartoonUi::Backdrop(Scene& scene, GameObject* parent) {
  Image* dim = Paint(Stretched(scene, "Backdrop", parent), kBackdrop);
  dim->raycastTarget = true;
  dim->coversLetterbox = true;
  return dim;
}

GameObject* CartoonUi::Card(Scene& scene, const std::string& name, GameObject* parent, Vector2 position,
                            Vector2 size, CardArt art, const std::string& title) {
  GameObject* card = Element(scene, name, parent, {0.5f, 0.5f}, position, size);
  Paint(card, Color::White(), 0, art.sprite);  // takes the taps that miss the card's buttons
  // The header is a share of the height, so it scales with the card. For kLargeCard at 520 high
  // the band is 74: the title is about 41 units tall and its centre sits 38 below the top edge, in
  // a box 66 high.
  float band = size.y * art.header;
  Label(scene, "Title", card, title, band * 0.56f, Color::White(), {0.5f, 1}, {0, -band / 2 - 1},
        {size.x - 40, band - 8});
  card->AddComponent<PopupAppear>();
  return card;
}

// Centres the title on the band, not on the whole picture. In art 80 high the band's middle is 34
// from the top, 6 above the picture's centre, and 6 / 80 gives the 0.075 shift.
Text* CartoonUi::Ribbon(Scene& scene, const std::string& name, GameObject* parent, const std::string& title,
                        Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* ribbon = Element(scene, name, parent, anchor, position, size);
  Picture(ribbon, "ui/ribbon");
  // The band is the art's upper 8..60 of 80.
  return Label(scene, "Title", ribbon, title, size.y * 0.4f, Color::White(), {0.5f, 0.5f}, {0, size.y * 0.075f},
               {size.x * 0.72f, size.y * 0.6f});
}

Image* CartoonUi::ProgressBar(Scene& scene, const std::string& name, GameObject* parent, Vector2 anchor,
                              Vector2 position, Vector2 size) {
  GameObject* frame = Element(scene, name, parent, anchor, position, size);
  Picture(frame, "ui/progress_frame");
  // The inset keeps the fill inside the frame's border: a bar 40 high gets a margin of 5. Callers
  // show progress by setting fillAmount on the returned Image.
  Image* fill = Picture(Stretched(scene, "Fill", frame, size.y * 0.125f), "ui/progress_fill");
  fill->fillMethod = FillMethod::Horizontal;
  fill->fillAmount = 0;
  return fill;
}

Text* CartoonUi::Label(Scene& scene, const std::string& name, GameObject* parent, const std::string& content,
                       float fontSize, Color color, Vector2 anchor, Vector2 position, Vector2 size) {
  auto* text = Element(scene, name, parent, anchor, position, size)->AddComponent<Text>();
  text->text = content;
  text->fontSize = fontSize;
  text->color = color;
  text->bold = true;
  // Decides by brightness, ignoring alpha. White sums to 3 and gold to about 2.1, so both get the
  // outline; kInk sums to about 0.6 and stays plain.
  text->outline = color.r + color.g + color.b > 1.8f;
  text->outlineColor = kOutline;
  return text;
}

Button* CartoonUi::ArtButton(Scene& scene, const std::string& name, GameObject* parent, const std::string& caption,
                             const std::string& sprite, Vector2 anchor, Vector2 position, Vector2 size,
                             Component* target, const std::string& operation) {
  return ArtButton(scene, name, parent, caption, sprite, anchor, position, size, target, operation, {});
}

Button* CartoonUi::ArtButton(Scene& scene, const std::string& name, GameObject* parent, const std::string& caption,
                             const std::string& sprite, Vector2 anchor, Vector2 position, Vector2 size,
                             Component* target, const std::string& operation, std::vector<Json> args) {
  GameObject* root = Element(scene, name, parent, anchor, position, size);
  Image* face = Paint(root, Color::White(), 0, sprite);
  // An empty caption adds no Text at all, which suits a button whose sprite says enough.
  if (!caption.empty())
    // The raised face is the art's upper 40 of 50.
    Label(scene, "Caption", root, caption, size.y * 0.46f, Color::White(), {0.5f, 0.5f}, {0, size.y * 0.05f},
          {size.x - 16, size.y * 0.7f});
  auto* button = root->AddComponent<Button>();
  button->targetGraphic = face;
  // A null target still gives a complete button, only with no click bound to it.
  if (target) button->BindClick(target, operation, std::move(args));
  return button;
}

Button* CartoonUi::ChunkyButton(Scene& scene, const std::string& name, GameObject* parent,
                                const std::string& caption, Color face, Color lip, Vector2 anchor,
                                Vector2 position, Vector2 size, Component* target, const std::string& operation) {
  return ChunkyButton(scene, name, parent, caption, face, lip, anchor, position, size, target, operation, {});
}

Button* CartoonUi::ChunkyButton(Scene& scene, const std::string& name, GameObject* parent,
                                const std::string& caption, Color face, Color lip, Vector2 anchor,
                                Vector2 position, Vector2 size, Component* target, const std::string& operation,
                                std::vector<Json> args) {
  GameObject* root = Element(scene, name, parent, anchor, position, size);
  Image* base = Paint(root, lip, size.y * 0.36f);
  GameObject* top = Stretched(scene, "Face", root);
  auto* topRect = top->GetComponent<RectTransform>();
  // These replace part of the plain stretch. The face ends up 6 narrower and 9 shorter than the
  // root and 3 higher, so more of the lip shows below it than above.
  topRect->anchoredPosition = {0, 3};
  topRect->sizeDelta = {-6, -9};
  Paint(top, face, size.y * 0.32f);
  GameObject* shine = Element(scene, "Shine", top, {0.5f, 1}, {0, -8}, {size.x - 30, 8});
  Paint(shine, Color::FromHex(0xFFFFFF66), 4)->raycastTarget = false;
  if (!caption.empty())
    Label(scene, "Caption", top, caption, size.y * 0.46f, Color::White(), {0.5f, 0.5f}, {0, 0},
          {size.x - 16, size.y - 12});
  auto* button = root->AddComponent<Button>();
  // The target graphic is the lip on the root, not the raised face.
  button->targetGraphic = base;
  if (target) button->BindClick(target, operation, std::move(args));
  return button;
}
