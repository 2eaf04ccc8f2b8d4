#pragma once
// The boost items the player owns and has not used yet, and the popup that lists them. Each
// stack of identical items (same multiplier and duration) is one entry of the saved record's
// item list and one row of the popup; the shop adds to it and a row's use control spends one.

#include <functional>
#include <string>
#include <vector>

#include "core/Database.h"
#include "platform/Prefab.h"
#include "platform/Singleton.h"

class GameObject;
class InventoryItem;

class Inventory : public Singleton<Inventory> {
 public:
  // The icon of a multiplier.
  struct ItemSprite {
    int effective = 0;
    std::string sprite;
  };
  // One row's refresh callback; the row is its key, so it can take its own callback out again.
  struct Callback {
    const InventoryItem* owner = nullptr;
    std::function<void()> call;
  };

  RecordList<Item>* items = nullptr;  // the saved record's item list itself (borrowed)
  std::vector<Callback> onChange;  // every row's count refresh
  GameObject* popup = nullptr;
  Prefab itemSlot;  // one row; its root carries an InventoryItem
  GameObject* itemContent = nullptr;  // rows are appended here
  std::vector<ItemSprite> itemSprite;

  // Takes the saved list and makes one row per stack, in list order.
  void Awake() override;

  // Owned items: merged into a stack of the same multiplier and duration, else a new stack.
  void Add(Item item);
  // Drops the stack stored at `item` (an element of `items`); nothing when it is not one.
  void Remove(const Item* item);
  void Show(bool value);
  // "" when no entry stands for the multiplier.
  std::string GetItemSprite(int effective) const;
  // A new row at the end of the list for the stack stored at `item`.
  InventoryItem* CreateInventoryItem(Item* item);

  // Runs every row's refresh.
  void InvokeOnChange();
  void AddOnChange(const InventoryItem* owner, std::function<void()> call);
  void RemoveOnChange(const InventoryItem* owner);

  template <class B>
  static void Bind(B& b) {
    b.Method("AddItemOf", &Inventory::AddItemOf);
    b.Method("Add", &Inventory::AddItemOf);  // the item given by its numbers: duration, multiplier, count
    b.Method("Show", &Inventory::Show);
    b.Method("GetItemSprite", &Inventory::GetItemSprite);
    b.Property("items", [](const Inventory& i) { return i.items ? *i.items : RecordList<Item>{}; });
    b.Property("rows", [](const Inventory& i) { return i.Rows(); });
    b.Field("popup", &Inventory::popup);
  }

 private:
  // The console adds a stack by its numbers: seconds, multiplier, count.
  void AddItemOf(int duration, int effective, int itemCount);
  std::vector<InventoryItem*> Rows() const;
};
