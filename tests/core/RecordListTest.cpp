/*
 * Checks two promises of the record list: records stay at their address while others are added or
 * erased, and copying gives independent records that compare by value.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Database.h"

namespace {

TEST(RecordListTest, RecordsKeepTheirAddressWhenTheListChanges) {
  RecordList<KitchenData> kitchens;
  KitchenData* first = &kitchens.push_back({1, 0, 0});
  KitchenData* second = &kitchens.emplace_back(KitchenData{1, 1, 0});
  for (int floor = 2; floor < 100; ++floor) kitchens.push_back({1, floor, 0});
  EXPECT_EQ(first, &kitchens[0]);
  EXPECT_EQ(second, &kitchens[1]);

  // Erasing shifts the indexes but not the records: second was index 1, becomes index 0, and the
  // old pointer still writes to it.
  kitchens.erase(kitchens.begin());
  EXPECT_EQ(second, &kitchens.front());
  second->level = 7;
  EXPECT_EQ(kitchens[0].level, 7);
}

TEST(RecordListTest, CopiesAreDeepAndCompareByValue) {
  RecordList<Item> items{{60, 2, 1}, {120, 3, 4}};
  RecordList<Item> copy = items;
  EXPECT_EQ(copy, items);
  copy[1].itemCount = 5;
  EXPECT_EQ(items[1].itemCount, 4);
  EXPECT_FALSE(copy == items);
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const Item& i) { return i.effective > 2; }), 1);
}

}  // namespace
