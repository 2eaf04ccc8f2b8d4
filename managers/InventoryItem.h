#pragma once
// One row of the inventory popup: a stack's icon, its duration and how many are left, and the
// use control that starts one item as a timed boost.

#include <functional>

#include "core/Database.h"
#include "platform/Component.h"

class Image;
class Inventory;
class Text;

class InventoryItem : public Component {
 public:
  Item* item = nullptr;  // the stack in the saved list; nullptr once it is used up
  std::function<void()> onChange;  // this row's UpdateItemCount, registered with the inventory
  Text* itemCount = nullptr;
  Text* itemValue = nullptr;
  Image* itemIcon = nullptr;

  void Init(Item* stack);
  void Display();
  void UpdateItemCount();
  // Starts one item of the stack as a boost; the last one removes the stack and this row.
  void Use();

  void OnDestroy() override;

  template <class B>
  static void Bind(B& b) {
    b.Method("Use", &InventoryItem::Use);
    b.Method("UpdateItemCount", &InventoryItem::UpdateItemCount);
    b.Method("Display", &InventoryItem::Display);
    b.Property("item", [](const InventoryItem& row) { return row.item ? *row.item : Item{}; });
    b.Field("itemCount", &InventoryItem::itemCount);
    b.Field("itemValue", &InventoryItem::itemValue);
    b.Field("itemIcon", &InventoryItem::itemIcon);
  }

 private:
  ComponentRef<Inventory> owner;  // the inventory whose onChange holds this row's callback
};
