#pragma once
// The overview of every location: the elevator, the restaurant and each kitchen floor with its
// level, output per second and manager card, the kitchens' total output, and one control that
// activates every ready manager. Rows are rebuilt at every opening from the live locations; the
// popup keeps nothing between openings.
//
// The component sits on an object that stays active; `overviewPopup` is the panel it shows.

#include <optional>
#include <string>
#include <vector>

#include "core/Database.h"
#include "managers/ManagedLocation.h"
#include "platform/Prefab.h"
#include "platform/Singleton.h"

class GameObject;
class Image;
class ManagerController;
class OverviewItem;
class RectTransform;
class Text;

class OverviewPopup : public Singleton<OverviewPopup> {
 public:
  std::vector<ManagedLocation*> kitchen;  // GameManager's kitchen list, taken on opening
  // The rows of this opening; a row goes away by itself once hidden, so they are held weakly.
  std::vector<ComponentRef<OverviewItem>> overviewItem;
  std::string enableSprite = "ui/button_green";  // the activate-all control when a manager is ready
  std::string disableSprite = "ui/button_grey";
  Image* activateButton = nullptr;
  Text* totalExtractionText = nullptr;
  GameObject* kitchenLimitMark = nullptr;  // by the kitchens' total while the kitchens limit income
  RectTransform* overviewContent = nullptr;
  GameObject* overviewPopup = nullptr;
  Prefab overviewItemTemplate;  // one row, carrying an OverviewItem
  ManagedLocation* elevator = nullptr;  // set with the scene
  ManagedLocation* restaurant = nullptr;  // set with the scene

  void Awake() override { overviewItem.clear(); }

  void Show();
  void Close();
  void ActiveAllManager();

  template <class B>
  static void Bind(B& b) {
    using P = OverviewPopup;
    b.Method("Show", &P::Show);
    b.Method("Close", &P::Close);
    b.Method("ActiveAllManager", &P::ActiveAllManager);
    b.Property("kitchen", [](const P& p) {
      std::vector<Component*> floors;
      for (const ManagedLocation* floor : p.kitchen) floors.push_back(ManagedLocation::AsComponent(floor));
      return floors;
    });
    b.Property("overviewItem", [](const P& p) { return p.Rows(); });
    b.Field("enableSprite", &P::enableSprite);
    b.Field("disableSprite", &P::disableSprite);
    b.Field("activateButton", &P::activateButton);
    b.Field("totalExtractionText", &P::totalExtractionText);
    b.Field("overviewContent", &P::overviewContent);
    b.Field("overviewPopup", &P::overviewPopup);
    b.Property("elevator", [](const P& p) { return ManagedLocation::AsComponent(p.elevator); });
    b.Property("restaurant", [](const P& p) { return ManagedLocation::AsComponent(p.restaurant); });
  }

  // The rows still alive, in order.
  std::vector<OverviewItem*> Rows() const;

 private:
  // Adds a row for one location; true when its manager is ready to activate.
  bool AddRow(const ManagerController* controller, Location location, double totalExtraction, int level);
  // The row of a location whose record is bound, placed and marked; the count of ready managers.
  int AddLocation(const ManagedLocation* location, std::optional<Location> limit);
};
