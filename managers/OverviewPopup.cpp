/*
 * Builds the overview's rows from the live locations and forgets them on closing. Show sends the
 * elevator, the restaurant and the kitchen floors through AddLocation, which calls AddRow, and
 * sums the ready managers to choose the activate button's sprite. overviewItem holds the rows
 * weakly, so ActiveAllManager goes through Rows, which skips those already gone.
 */
#include "managers/OverviewPopup.h"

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
  // Recorded only after both checks, because AddLocation recognises a failed row by the list not
  // having grown.
  overviewItem.emplace_back(item);
  ManagerProfile* profile = controller ? controller->managerProfile : nullptr;
  item->Initialize(profile, location, totalExtraction, level);
  return controller && controller->hasManager && profile && profile->state == ManagerState::Ready;
}

int OverviewPopup::AddLocation(const ManagedLocation* location, std::optional<Location> limit) {
  if (!location) return 0;
  ManagedLocation::View view = location->ManagedView();
  // A location whose record is not bound gets no row and counts as no ready manager.
  if (!view.saved) return 0;
  size_t before = overviewItem.size();
  bool ready = AddRow(view.controller, view.location, view.output, view.level);
  if (overviewItem.size() == before) return 0;  // the row could not be made
  // The kitchen with index 0 is passed as 1 and reads "Floor 1"; the other locations pass 0, which
  // leaves the floor text empty.
  bool kitchenRow = view.location == Location::Kitchen;
  // The stage that limits income is marked: its row, or the kitchens' total for the kitchens.
  if (OverviewItem* row = overviewItem.back().get())
    row->ShowPlace(kitchenRow ? view.floor + 1 : 0, !kitchenRow && limit == view.location);  // floors count from 1
  return ready ? 1 : 0;
}

void OverviewPopup::Show() {
  GameManager* game = GameManager::Instance();
  // While limit is empty it equals no location, so without a GameManager no mark is shown.
  std::optional<Location> limit;
  if (game) limit = game->FindBottleneck().stage;
  int ready = AddLocation(elevator, limit) + AddLocation(restaurant, limit);
  kitchen.clear();
  if (game)
    for (Component* floor : game->KitchenComponents()) kitchen.push_back(ManagedLocation::Of(floor));
  for (const ManagedLocation* floor : kitchen) ready += AddLocation(floor, limit);
  ::Show(kitchenLimitMark, limit == Location::Kitchen);
  // The total is the kitchens' figure of the bottleneck, so the two can never disagree.
  double total = game ? game->FindBottleneck().kitchenExtraction : 0;
  Write(totalExtractionText, GameUtilities::Currencies::Convert(total) + "/s");
  // Each AddLocation gives 1 or 0, so two ready managers among five rows make 2 and the enabled
  // sprite; 0 gives the disabled one.
  if (activateButton) activateButton->sprite = ready > 0 ? enableSprite : disableSprite;
  ManagerCard::Play("Popup");
  ::Show(overviewPopup, true);
}

void OverviewPopup::ActiveAllManager() {
  if (activateButton) activateButton->sprite = disableSprite;
  // Rows without a ready manager need no filter here, since ManagerActivate returns early for
  // them.
  for (OverviewItem* row : Rows()) row->ManagerActivate();
  ManagerCard::Report(kScreen, "ActiveAllManager");
}

void OverviewPopup::Close() {
  // Cleared before the panel is hidden, so Rows() is already empty while the row objects are being
  // destroyed.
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
