/*
 * Static helpers that keep no state: a popup passes its elements as Faces and its location as
 * Subject, and each call works from the current balance and the GameProcess tables. ShowHeader,
 * ShowMax and ShowStep write the panel. Quote decides whether a press buys anything, using the
 * step count from Steps, and AwardDiamonds and Charge then settle the Purchase it returned. The
 * Quote has to be taken before the level is raised, because its price and diamonds are counted
 * from the old level.
 */
#include "production/UpgradePanel.h"

#include <algorithm>
#include <climits>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "core/Rounding.h"
#include "platform/Culture.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"
#include "services/Tracking.h"

namespace {

// Compared with the result of GetNextBonusAtLevel, so the two must agree on this value.
constexpr int kNoBonusAhead = INT_MAX;

// Progress from the last bonus level to the next one; full when no bonus level lies ahead.
float BonusFill(int level, int last, int next) {
  // Dividing by a span up to INT_MAX would draw a nearly empty bar instead of a full one.
  if (next == kNoBonusAhead) return 1;
  // Level 30 between bonuses at 25 and 50 gives 5 / 25 = 0.2. The casts matter, since integer
  // division would give 0.
  return static_cast<float>(level - last) / static_cast<float>(next - last);
}

void SetSprite(Image* image, const std::string* sprite) {
  if (image && sprite) image->sprite = *sprite;
}

}  // namespace

int UpgradePanel::MaxLevel(Location location) { return GameProcess::Instance()->GetMaxLevel(location); }

double UpgradePanel::Balance() {
  DataManager* data = DataManager::Instance();
  // With no DataManager the balance counts as 0, so any upgrade with a price above 0 is out of
  // reach.
  return data ? data->database.cash : 0;
}

int UpgradePanel::Steps(int upgradeStep, const Subject& subject) {
  int steps = upgradeStep;
  // Should the balance buy no level and the result be 0, the clamp below turns it into 1, so the
  // panel still has a step and a price to show.
  if (steps == 0)
    steps = GameProcess::Instance()->GetMaxUpgradeLevel(Balance(), subject.reduce, subject.level, subject.location,
                                                         subject.floor);
  // A maximum level of 1 leaves no valid range; one level is still the smallest step.
  return std::clamp(steps, 1, std::max(1, MaxLevel(subject.location) - 1));
}

std::optional<UpgradePanel::Purchase> UpgradePanel::Quote(int upgradeStep, const Subject& subject) {
  Purchase purchase;
  purchase.steps = Steps(upgradeStep, subject);
  int target = subject.level + purchase.steps;
  // Steps limits the count without looking at the current level, so this check is needed. With a
  // maximum of 100, level 95 and step 10 the target is 105, and the press buys nothing rather than
  // the 5 levels left.
  if (target > MaxLevel(subject.location)) return std::nullopt;
  GameProcess* process = GameProcess::Instance();
  purchase.price = process->GetUpgradePrice(subject.level, purchase.steps, subject.reduce, subject.location,
                                            subject.floor);
  // A balance exactly equal to the price is enough.
  if (Balance() < purchase.price) return std::nullopt;
  purchase.diamonds = process->GetDiamondBonus(target, subject.level, subject.location);
  return purchase;
}

void UpgradePanel::ShowHeader(const Faces& faces, const std::string& titlePrefix, const Subject& subject) {
  GameProcess* process = GameProcess::Instance();
  // Both bonus levels come from the current level and mark the two ends of the bar.
  int last = process->GetLastBonusAtLevel(subject.level, subject.location);
  int next = process->GetNextBonusAtLevel(subject.level, subject.location);
  std::string level = std::to_string(subject.level);
  Write(faces.title, titlePrefix + level);
  Write(faces.currentLevel, "Level " + level);
  Write(faces.nextLevel, next == kNoBonusAhead ? "Boost maximum." : "Next boost at level " + std::to_string(next));
  if (faces.currentLevelFill) faces.currentLevelFill->fillAmount = BonusFill(subject.level, last, next);
}

// nextRows holds the rows that differ from popup to popup; the shared texts come from faces.
void UpgradePanel::ShowMax(const Faces& faces, std::initializer_list<Text*> nextRows) {
  for (Text* row : nextRows) Write(row, "Max");
  Write(faces.nextTotal, "Max");
  Write(faces.levelNumber, "Max");
  Write(faces.upgradePrice, "0");
  SetSprite(faces.upgradeButton, faces.disableSprite);
}

void UpgradePanel::ShowStep(const Faces& faces, const Subject& subject, int steps) {
  GameProcess* process = GameProcess::Instance();
  int target = subject.level + steps;
  double price = process->GetUpgradePrice(subject.level, steps, subject.reduce, subject.location, subject.floor);
  Write(faces.levelNumber, "Level Up x" + std::to_string(steps));
  Write(faces.upgradePrice, Money(price));
  // The same two conditions as in Quote, so the button's face matches what a press would do.
  // Change them together.
  bool buyable = Balance() >= price && target <= MaxLevel(subject.location);
  SetSprite(faces.upgradeButton, buyable ? faces.enableSprite : faces.disableSprite);

  // Measured from the current level, not the target, so this bar shares its scale with the one in
  // ShowHeader. At level 30 between 25 and 50, ten steps fill it to 15 / 25 = 0.6.
  int last = process->GetLastBonusAtLevel(subject.level, subject.location);
  int next = process->GetNextBonusAtLevel(subject.level, subject.location);
  // Past the next bonus level the fraction goes above 1; the bar draws it full.
  if (faces.nextLevelFill) faces.nextLevelFill->fillAmount = BonusFill(target, last, next);
  int diamonds = process->GetDiamondBonus(target, subject.level, subject.location);
  Write(faces.bonusDiamond, "+" + std::to_string(diamonds));
  // The text is written even for "+0", but the element is hidden then.
  if (faces.bonusDiamond) faces.bonusDiamond->gameObject()->SetActive(diamonds > 0);
}

void UpgradePanel::Open(const Faces& faces) {
  // Opening a panel that is already active stays silent and changes nothing.
  if (!faces.popup || faces.popup->activeSelf()) return;
  Play("Popup");
  faces.popup->SetActive(true);
}

void UpgradePanel::MoveHandle(RectTransform* handle, const std::array<RectTransform*, 4>& selection, int value) {
  // Any value other than 10, 50 or 0 lands on the first option, step 1 included.
  size_t option = value == 10 ? 1 : value == 50 ? 2 : value == 0 ? 3 : 0;
  RectTransform* place = selection[option];
  if (!handle || !place) return;
  // The anchors are copied too, because anchoredPosition is an offset from them and would mean
  // another place under different anchors.
  handle->anchorMin = place->anchorMin;
  handle->anchorMax = place->anchorMax;
  handle->anchoredPosition = place->anchoredPosition;
  handle->transform()->localPosition = place->transform()->localPosition;
}

void UpgradePanel::AwardDiamonds(const Purchase& purchase) {
  if (GameManager* game = GameManager::Instance()) game->SetDiamond(purchase.diamonds);
}

void UpgradePanel::Charge(const Purchase& purchase) {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  // The price goes in negated, as a change to the balance. IdleCashCompute follows, once the level
  // and the cash have both been updated.
  game->SetCash(-purchase.price);
  game->IdleCashCompute();
}

std::string UpgradePanel::Money(double amount) { return GameUtilities::Currencies::Convert(amount); }

// For example, 0.125 becomes 0.12 and 0.375 becomes 0.38.
std::string UpgradePanel::Speed(double speed) { return Culture::Current().FormatNumber(RoundToEven(speed, 2)); }

void UpgradePanel::Play(const std::string& sound) {
  if (SoundManager* manager = SoundManager::Instance()) manager->Play(sound);
}

void UpgradePanel::Report(const std::string& screen, const std::string& action) {
  if (Tracking::instance) Tracking::instance->UI_Interaction(screen, action);
}
