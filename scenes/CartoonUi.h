#pragma once
// The building blocks of the game's cartoon look for screen user interface, drawn with the shared
// art under assets/art/ui (cream cards with an orange header, glossy buttons, ribbons, bars, all
// outlined in dark brown) and bold text outlined in the same brown. Builders call these so every
// panel matches.

#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Json.h"
#include "platform/Math.h"

class Button;
class Component;
class GameObject;
class Image;
class Scene;
class Text;

struct CartoonUi {
  // The palette, matching the art.
  static constexpr Color kInk = Color::FromHex(0x4A3020FF);      // dark text on cream
  static constexpr Color kOutline = Color::FromHex(0x3A2A1AFF);  // outline of light text and of the art
  static constexpr Color kBackdrop = Color::FromHex(0x2B170AA6);
  static constexpr Color kGold = Color::FromHex(0xFFD34DFF);
  static constexpr Color kCream = Color::FromHex(0xFFF4DCFF);
  static constexpr Color kTrack = Color::FromHex(0xF7E6C4FF);
  static constexpr Color kShadow = Color::FromHex(0x3A2A1A40);
  static constexpr Color kRim = Color::FromHex(0xFFA22EFF);
  static constexpr Color kRimDark = Color::FromHex(0xC96C0EFF);
  static constexpr Color kRibbon = Color::FromHex(0xEE5640FF);
  static constexpr Color kGreen = Color::FromHex(0x5BBE42FF);
  static constexpr Color kGreenLip = Color::FromHex(0x3A8A2AFF);
  static constexpr Color kRed = Color::FromHex(0xEE5640FF);
  static constexpr Color kRedLip = Color::FromHex(0xA8301FFF);
  static constexpr Color kBlue = Color::FromHex(0x3FA3EAFF);
  static constexpr Color kBlueLip = Color::FromHex(0x2B7FB0FF);

  // A card picture and the share of its height taken by the header band.
  struct CardArt {
    const char* sprite;
    float header;
  };
  static constexpr CardArt kLargeCard{"ui/popup_card", 74.f / 520};  // 400 × 520
  static constexpr CardArt kSmallCard{"ui/popup_small", 62.f / 260};  // 400 × 260

  // An element with a RectTransform at a point of its parent (anchor as fractions of the
  // parent, position and size in canvas units).
  static GameObject* Element(Scene& scene, const std::string& name, GameObject* parent, Vector2 anchor,
                             Vector2 position, Vector2 size);
  // An element filling its parent, inset by margin.
  static GameObject* Stretched(Scene& scene, const std::string& name, GameObject* parent, float margin = 0);
  static Image* Paint(GameObject* object, Color color, float cornerRadius = 0, const std::string& sprite = "");
  static Image* Picture(GameObject* object, const std::string& sprite);

  // A screen canvas covering the screen; higher sortingOrder draws on top and takes taps first.
  static GameObject* ScreenCanvas(Scene& scene, const std::string& name, int sortingOrder);
  // A full-screen dimmer that takes the taps meant for what is behind a modal card.
  static Image* Backdrop(Scene& scene, GameObject* parent);
  // A card that rises into place when shown, with its title in the header band.
  static GameObject* Card(Scene& scene, const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                          CardArt art, const std::string& title);
  // A red ribbon with a title (320 × 80 art).
  static Text* Ribbon(Scene& scene, const std::string& name, GameObject* parent, const std::string& title,
                      Vector2 anchor, Vector2 position, Vector2 size);
  // A rounded bar; returns its fill, a horizontal fill starting empty.
  static Image* ProgressBar(Scene& scene, const std::string& name, GameObject* parent, Vector2 anchor,
                            Vector2 position, Vector2 size);

  // Bold text; light text gets the brown outline.
  static Text* Label(Scene& scene, const std::string& name, GameObject* parent, const std::string& content,
                     float fontSize, Color color, Vector2 anchor, Vector2 position, Vector2 size);
  // A button of plain rounded shapes in any colour: a darker lip under a raised face.
  static Button* ChunkyButton(Scene& scene, const std::string& name, GameObject* parent, const std::string& caption,
                              Color face, Color lip, Vector2 anchor, Vector2 position, Vector2 size,
                              Component* target, const std::string& operation);
  static Button* ChunkyButton(Scene& scene, const std::string& name, GameObject* parent, const std::string& caption,
                              Color face, Color lip, Vector2 anchor, Vector2 position, Vector2 size,
                              Component* target, const std::string& operation, std::vector<Json> args);
  // A glossy button ("ui/button_green" and its sisters) whose click runs target's registered
  // operation; the caption sits on the raised face.
  static Button* ArtButton(Scene& scene, const std::string& name, GameObject* parent, const std::string& caption,
                           const std::string& sprite, Vector2 anchor, Vector2 position, Vector2 size,
                           Component* target, const std::string& operation);
  static Button* ArtButton(Scene& scene, const std::string& name, GameObject* parent, const std::string& caption,
                           const std::string& sprite, Vector2 anchor, Vector2 position, Vector2 size,
                           Component* target, const std::string& operation, std::vector<Json> args);
};
