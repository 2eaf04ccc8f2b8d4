#pragma once
// The sell dialog of one manager: its card and two ways to sell it, at once for half its value
// or for the full value after a rewarded video. The dialog knows nothing of rosters or cash:
// ManagerPopup hands it the two prepared sales and it runs one of them.

#include <functional>

#include "platform/Component.h"

class GameObject;
class Image;
class Text;
struct ManagerProfile;

class SellManagerPopup : public Component {
 public:
  std::function<void()> onSellHalf;  // cleared when the dialog closes
  std::function<void()> onSellFull;
  Text* price = nullptr;  // the manager's value
  Text* duration = nullptr;
  Text* effective = nullptr;
  Text* experience = nullptr;
  Image* skillIamge = nullptr;
  Image* avatarImage = nullptr;
  GameObject* popup = nullptr;

  void Show(const ManagerProfile& profile, std::function<void()> sellHalf, std::function<void()> sellFull);
  // false: sell at half value now; true: sell at full value after a video.
  void Sell(bool value);
  void Cancel();

  template <class B>
  static void Bind(B& b) {
    using P = SellManagerPopup;
    b.Method("Sell", &P::Sell).WhileShown(&P::popup);
    b.Method("Cancel", &P::Cancel);
    b.Property("onSellHalf", [](const P& p) { return static_cast<bool>(p.onSellHalf); });
    b.Property("onSellFull", [](const P& p) { return static_cast<bool>(p.onSellFull); });
    b.Field("price", &P::price);
    b.Field("duration", &P::duration);
    b.Field("effective", &P::effective);
    b.Field("experience", &P::experience);
    b.Field("skillIamge", &P::skillIamge);
    b.Field("avatarImage", &P::avatarImage);
    b.Field("popup", &P::popup);
  }

 private:
  // Counts openings, so a video that ends after the dialog was closed and opened for another
  // manager sells nobody.
  unsigned opening_ = 0;
};
