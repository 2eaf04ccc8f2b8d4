#include "managers/SellManagerPopup.h"

#include <utility>

#include "core/Database.h"
#include "core/GameUtilities.h"
#include "managers/ManagerCard.h"
#include "platform/GameObject.h"
#include "services/AdsControl.h"
#include "services/Notification.h"
#include "services/Tracking.h"

void SellManagerPopup::Show(const ManagerProfile& profile, std::function<void()> sellHalf,
                            std::function<void()> sellFull) {
  ++opening_;
  onSellHalf = std::move(sellHalf);
  onSellFull = std::move(sellFull);
  ManagerCard::ShowSkill(skillIamge, profile.skill, true);
  ManagerCard::ShowAvatar(avatarImage, profile.experience);
  Write(price, GameUtilities::Currencies::Convert(profile.price));
  ManagerCard::ShowGrade(experience, profile.experience);
  Write(duration, ManagerCard::DurationText(profile));
  Write(effective, ManagerCard::EffectiveText(profile, ManagerCard::Percent::Omitted));
  ManagerCard::Play("Popup");
  ::Show(popup, true);
}

void SellManagerPopup::Sell(bool value) {
  if (!value) {
    // A copy runs: the sale may close the dialog, which clears the action.
    if (std::function<void()> sale = onSellHalf) sale();
    Cancel();
    return;
  }
  AdsControl* ads = AdsControl::Instance();
  if (!ads || !ads->GetRewardAvailable()) {
    if (Notification::instance) Notification::instance->Warning("No available video at the moment.");
    ManagerCard::Play("Notification");
    return;
  }
  // Only a video watched to the end sells, and only while this opening of the dialog lasts; a
  // skipped one leaves the dialog open for another choice.
  ads->PlayDelegateRewardVideo([self = ComponentRef<SellManagerPopup>(this), opening = opening_](bool watched) {
    SellManagerPopup* dialog = self.get();
    if (!watched || !dialog || dialog->opening_ != opening || !dialog->onSellFull) return;
    std::function<void()> sale = dialog->onSellFull;
    sale();
    dialog->Cancel();
    if (Tracking::instance) Tracking::instance->Ads_Impress("reward", "SellManager");
  });
}

void SellManagerPopup::Cancel() {
  onSellHalf = nullptr;
  onSellFull = nullptr;
  ::Show(popup, false);
}
