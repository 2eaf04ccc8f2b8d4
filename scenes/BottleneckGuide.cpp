/*
 * Re-evaluates at intervals where the hand belongs. Update counts time and calls Refresh, which
 * asks Target for a badge, then hangs the hand under it or hides the hand when there is none.
 * Target follows the bottleneck stage and accepts a badge only while its level-up arrow is
 * visible.
 */
#include "scenes/BottleneckGuide.h"

#include <array>

#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"

namespace {

constexpr int kLastTutorialStep = 6;

// The badge whose level the balance buys: the levelUp arrows already say so.
GameObject* AffordableBadge(Text* levelText, const std::array<GameObject*, 3>& levelUp) {
  // The first arrow stands for all three. activeInHierarchy also rules out an arrow whose parent
  // is hidden.
  if (!levelText || !levelUp[0] || !levelUp[0]->activeInHierarchy()) return nullptr;
  return levelText->gameObject()->parent();
}

GameObject* Target(const GameManager& game) {
  switch (game.FindBottleneck().stage) {
    case Location::Elevator:
      return game.elevator ? AffordableBadge(game.elevator->levelText, game.elevator->levelUp) : nullptr;
    case Location::Restaurant:
      return game.restaurant ? AffordableBadge(game.restaurant->levelText, game.restaurant->levelUp) : nullptr;
    case Location::Kitchen: {
      // The lowest affordable floor: the cheapest level that raises the kitchens' total.
      GameObject* best = nullptr;
      int lowest = 0;
      for (KitchenController* k : game.kitchenController) {
        if (!k || !k->kitchenData) continue;
        GameObject* badge = AffordableBadge(k->levelText, k->levelUp);
        // The strict comparison keeps the earlier floor on a tie: with affordable levels 12, 9 and
        // 9 the second floor wins.
        if (badge && (!best || k->kitchenData->level < lowest)) {
          best = badge;
          lowest = k->kitchenData->level;
        }
      }
      return best;
    }
  }
  return nullptr;
}

}  // namespace

void BottleneckGuide::Update(float dt) {
  sinceRefresh_ += dt;
  if (sinceRefresh_ < refreshSeconds) return;
  // The excess is dropped, so a long frame causes one refresh, not several. With frames of 0.2 and
  // the default 0.5, every third frame refreshes.
  sinceRefresh_ = 0;
  Refresh();
}

GameObject* BottleneckGuide::Refresh() {
  if (!hand) return nullptr;
  GameObject* badge = game && GameManager::IsDoneTutorial(kLastTutorialStep) ? Target(*game) : nullptr;
  if (!badge) {
    if (hand->activeSelf()) hand->SetActive(false);
    return nullptr;
  }
  // Parent and position are set only when the badge changes; otherwise the hand is left where it
  // is.
  if (hand->parent() != badge) {
    hand->SetParent(badge);
    // Below the badge, the fingertip (the top of the art) touching its lower edge.
    if (auto* rect = hand->GetComponent<RectTransform>()) {
      // Anchored to the middle of the badge's lower edge, then shifted 14 right and 22 down.
      rect->anchorMin = rect->anchorMax = {0.5f, 0};
      rect->anchoredPosition = {14, -22};
    }
  }
  // Shown only after it has been placed, so it does not appear at its previous badge first.
  if (!hand->activeSelf()) hand->SetActive(true);
  return badge;
}
