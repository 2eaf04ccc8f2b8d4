// The boost-item inventory: rows for the saved stacks, stacking of equal items, using items
// (the last one of a stack included) and the popup.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ManagersWorld.h"
#include "managers/BoostManager.h"
#include "managers/Inventory.h"
#include "managers/InventoryItem.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "scenes/RewardsUi.h"

namespace {

using managers_test::World;

// Start is called by each test rather than from SetUp, because the saved stacks differ from test
// to test and have to be in the record first.
class InventoryTest : public World {
 protected:
  // The saved stacks are in the record before the inventory wakes, as after a restart.
  void Start(std::vector<Item> saved = {}) {
    StartWorld();
    for (const Item& item : saved) data->database.item.push_back(item);
    boosts = scene.CreateGameObject("BoostManager")->AddComponent<BoostManager>();
    boosts->Initialize();
    // With activation held, the Inventory wakes only at ReleaseActivation, once its popup, row
    // prefab, content object and icons are assigned. Without the hold it could build its rows from
    // unset fields.
    scene.HoldActivation();
    GameObject* root = scene.CreateGameObject("Inventory");
    inventory = root->AddComponent<Inventory>();
    inventory->popup = scene.CreateGameObject("Popup", root);
    inventory->popup->SetActive(false);
    inventory->itemSlot = InventoryRowPrefab();
    inventory->itemContent = scene.CreateGameObject("Content", root);
    // Only the multipliers 2 and 3 get an icon, so a stack with multiplier 7 can show the case
    // without one.
    inventory->itemSprite = {{2, "ui/boost_x2"}, {3, "ui/boost_x3"}};
    scene.ReleaseActivation();
  }

  // The rows in list order, with the texts they show.
  std::vector<InventoryItem*> Rows() {
    // Inactive children are skipped because a used-up row is hidden first and destroyed later;
    // counting it would report a stack that is already gone.
    std::vector<InventoryItem*> rows;
    for (const auto& child : inventory->itemContent->children())
      if (child->activeSelf())
        if (auto* row = child->GetComponent<InventoryItem>()) rows.push_back(row);
    return rows;
  }
  // Reads the texts on the rows rather than the saved counts, so a stack that changes without its
  // row being refreshed fails the test.
  std::vector<std::string> CountTexts() {
    std::vector<std::string> texts;
    for (InventoryItem* row : Rows()) texts.push_back(row->itemCount->text);
    return texts;
  }
  const RecordList<Item>& Saved() { return data->database.item; }

  BoostManager* boosts = nullptr;
  Inventory* inventory = nullptr;
};

TEST_F(InventoryTest, SavedStacksGetOneRowEachInOrder) {
  // An item is written as seconds, multiplier, count: {1800, 2, 2} is two boosts of 30 minutes at
  // multiplier 2.
  Start({{1800, 2, 2}, {3600, 3, 1}, {600, 7, 4}});
  EXPECT_EQ(inventory->items, &data->database.item) << "the saved list itself, not a copy";
  std::vector<InventoryItem*> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->item, &data->database.item[0]);
  EXPECT_EQ(rows[0]->itemValue->text, "30m");
  EXPECT_EQ(rows[1]->itemValue->text, "1h");
  EXPECT_EQ(CountTexts(), (std::vector<std::string>{"Left: 2", "Left: 1", "Left: 4"}));
  EXPECT_EQ(rows[0]->itemIcon->sprite, "ui/boost_x2");
  EXPECT_TRUE(rows[0]->itemIcon->enabled());
  EXPECT_EQ(rows[1]->itemIcon->sprite, "ui/boost_x3");
  EXPECT_FALSE(rows[2]->itemIcon->enabled()) << "a multiplier without an icon shows none";
}

TEST_F(InventoryTest, EqualItemsStackAndOthersAppendAStack) {
  Start({{1800, 2, 1}, {1800, 3, 1}});
  // Duration and multiplier both match the second stack, so its count goes from 1 to 1 + 2 = 3.
  // The first stack shares only the duration and stays at 1.
  inventory->Add({1800, 3, 2});
  EXPECT_EQ(Saved().size(), 2u);
  EXPECT_EQ(Saved()[1].itemCount, 3);
  EXPECT_EQ(CountTexts(), (std::vector<std::string>{"Left: 1", "Left: 3"}));

  struct Case {
    const char* name;
    Item item;
  };
  // Each item differs from the stored stacks in one respect, and either difference is enough to
  // append a stack: the list grows from 2 to 3, then to 4.
  for (Case c : {Case{"another duration", {3600, 2, 1}}, Case{"another multiplier", {1800, 5, 1}}}) {
    SCOPED_TRACE(c.name);
    size_t before = Saved().size();
    inventory->Add(c.item);
    ASSERT_EQ(Saved().size(), before + 1);
    EXPECT_EQ(Saved().back(), c.item);
    ASSERT_EQ(Rows().size(), before + 1);
    // The new row has to point at the stored element, not at the argument passed to Add, or later
    // count changes would miss it.
    EXPECT_EQ(Rows().back()->item, &Saved().back());
  }
}

TEST_F(InventoryTest, UsingOneOfAStackStartsItsBoost) {
  Start({{1800, 3, 2}});
  Rows()[0]->Use();
  ASSERT_EQ(Saved().size(), 1u);
  EXPECT_EQ(Saved()[0].itemCount, 1);
  EXPECT_EQ(CountTexts(), std::vector<std::string>{"Left: 1"});
  ASSERT_EQ(Current().boost.boosts.size(), 1u);
  // The boost countdown counts its first second as soon as it starts.
  EXPECT_EQ(Current().boost.boosts[0], (Boost{1800, 3, 1799}));
  EXPECT_EQ(boosts->totalEffective, 3);
  EXPECT_EQ(events.back(), "ui_interaction:InventoryPopup:UseBoostItem");
}

TEST_F(InventoryTest, UsingTheLastItemRemovesTheStackAndItsRow) {
  Start({{1800, 2, 1}, {600, 3, 2}});
  // The pointer is kept because Rows() stops listing the row once it is hidden. It may be used
  // only until the Run below, which destroys the row.
  InventoryItem* last = Rows()[0];
  last->Use();
  ASSERT_EQ(Saved().size(), 1u);
  EXPECT_EQ(Saved()[0], (Item{600, 3, 2}));
  EXPECT_EQ(last->item, nullptr);
  EXPECT_EQ(CountTexts(), std::vector<std::string>{"Left: 2"}) << "hidden at once";
  last->Use();  // a second tap on the row before it is gone does nothing
  EXPECT_EQ(Current().boost.boosts.size(), 1u);
  Run(kDt);
  EXPECT_EQ(inventory->itemContent->childCount(), 1u) << "the row is destroyed";

  // The stack's callback went with its row: a refresh reaches only the rows left.
  inventory->Add({600, 3, 1});
  // The added item joins the remaining stack, 2 + 1 = 3.
  EXPECT_EQ(CountTexts(), std::vector<std::string>{"Left: 3"});
  EXPECT_EQ(inventory->onChange.size(), 1u);

  // The same kind bought again is a fresh stack with a fresh row.
  inventory->Add({1800, 2, 1});
  ASSERT_EQ(Saved().size(), 2u);
  EXPECT_EQ(Saved()[1], (Item{1800, 2, 1}));
  EXPECT_EQ(CountTexts(), (std::vector<std::string>{"Left: 3", "Left: 1"}));
}

TEST_F(InventoryTest, EqualMultipliersOfOtherDurationsLengthenTheRunningBoost) {
  Start({{1800, 2, 1}, {600, 2, 1}});
  Rows()[0]->Use();
  Rows()[0]->Use();  // the 600-second stack, now first
  ASSERT_EQ(Current().boost.boosts.size(), 1u);
  // The first boost has 1799 seconds left after its first counted second; the second item adds 600
  // to that entry, giving 2399, instead of opening another.
  EXPECT_EQ(Current().boost.boosts[0].remaining, 1799 + 600);
  EXPECT_EQ(boosts->totalEffective, 2) << "the multiplier counts once";
  EXPECT_TRUE(Saved().empty());
}

TEST_F(InventoryTest, AnItemUsedBeforeTheBoostsAreReadyIsKept) {
  Start({{1800, 2, 1}});
  // Without boost data no boost can start, so Use must leave both the count and the row as they
  // were.
  boosts->boostData = nullptr;
  Rows()[0]->Use();
  EXPECT_EQ(Saved().size(), 1u);
  EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(InventoryTest, ShowOpensWithASoundAndReportsTheClose) {
  Start();
  // Drops the sounds played so far, so that the next call returns only what Show played.
  TakeSounds();
  inventory->Show(true);
  EXPECT_TRUE(inventory->popup->activeSelf());
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Popup"});
  events.clear();
  inventory->Show(false);
  EXPECT_FALSE(inventory->popup->activeSelf());
  EXPECT_EQ(events, std::vector<std::string>{"ui_interaction:InventoryPopup:ClosePopup"});
}

}  // namespace
