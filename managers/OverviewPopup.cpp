#include "managers/OverviewPopup.h"

#include <optional>

#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "managers/ManagerCard.h"
#include "managers/ManagerController.h"
#include "managers/OverviewItem.h"
#include "platform/Check.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"

namespace {

constexpr const char* kScreen = "OverviewPopup";

}  // namespace

bool OverviewPopup::AddRow(const ManagerController* controller, Location location, double totalExtraction,
                           int level) {
  REQUIRE_OR_RETURN_VALUE(overviewItemTemplate && overviewContent, false,
                          "OverviewPopup needs overviewItemTemplate and overviewContent; set them with the scene");
  GameObject* row = scene()->Instantiate(overviewItemTemplate, overviewContent->gameObject());
  auto* item = row->GetComponent<OverviewItem>();
  REQUIRE_OR_RETURN_VALUE(item, false,
                          "the overview row template '", overviewItemTemplate.name, "' carries no OverviewItem");
  overviewItem.emplace_back(item);
  ManagerProfile* profile = controller ? controller->managerProfile : nullptr;
  item->Initialize(profile, location, totalExtraction, level);
  return controller && controller->hasManager && profile && profile->state == ManagerState::Ready;
}

void OverviewPopup::Show() {
  int ready = 0;
  GameManager* game = GameManager::Instance();
  // The stage that limits income is marked: its row, or the kitchens' total for the kitchens.
  std::optional<Location> limit;
  if (game) limit = game->FindBottleneck().stage;
  auto place = [&](size_t rowsBefore, int floor, Location location) {
    if (overviewItem.size() == rowsBefore) return;  // the row could not be made
    if (OverviewItem* row = overviewItem.back().get())
      row->ShowPlace(floor, location != Location::Kitchen && limit == location);
  };
  if (elevator && elevator->elevatorData) {
    size_t before = overviewItem.size();
    ready += AddRow(elevator->managerController, Location::Elevator, elevator->elevatorProperties.transportation,
                    elevator->elevatorData->level);
    place(before, 0, Location::Elevator);
  }
  if (restaurant && restaurant->restaurantData) {
    size_t before = overviewItem.size();
    ready += AddRow(restaurant->managerController, Location::Restaurant,
                    restaurant->restaurantProperties.transportation, restaurant->restaurantData->level);
    place(before, 0, Location::Restaurant);
  }

  kitchen = game ? game->kitchenController : std::vector<KitchenController*>{};
  for (KitchenController* floor : kitchen) {
    if (!floor || !floor->kitchenData) continue;
    size_t before = overviewItem.size();
    ready += AddRow(floor->managerController, Location::Kitchen, floor->kitchenProperties.totalExtraction,
                    floor->kitchenData->level);
    place(before, floor->kitchenData->floor + 1, Location::Kitchen);  // players count floors from 1
  }
  ::Show(kitchenLimitMark, limit == Location::Kitchen);
  // The total is the kitchens' figure of the bottleneck, so the two can never disagree.
  double total = game ? game->FindBottleneck().kitchenExtraction : 0;
  Write(totalExtractionText, GameUtilities::Currencies::Convert(total) + "/s");
  if (activateButton) activateButton->sprite = ready > 0 ? enableSprite : disableSprite;
  ManagerCard::Play("Popup");
  ::Show(overviewPopup, true);
}

void OverviewPopup::ActiveAllManager() {
  if (activateButton) activateButton->sprite = disableSprite;
  for (OverviewItem* row : Rows()) row->ManagerActivate();
  ManagerCard::Report(kScreen, "ActiveAllManager");
}

void OverviewPopup::Close() {
  overviewItem.clear();
  // Hiding the panel hides the rows, which then remove themselves.
  ::Show(overviewPopup, false);
  ManagerCard::Report(kScreen, "ClosePopup");
}

std::vector<OverviewItem*> OverviewPopup::Rows() const {
  std::vector<OverviewItem*> rows;
  for (const ComponentRef<OverviewItem>& ref : overviewItem)
    if (OverviewItem* row = ref.get()) rows.push_back(row);
  return rows;
}
