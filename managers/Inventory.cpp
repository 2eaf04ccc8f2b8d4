/*
 * Keeps the popup's rows in step with the saved item list. Awake binds the list inside
 * DataManager's record; until then Add only warns and Remove does nothing. A row stores the
 * address of its stack, so it shows and spends the saved count itself. A changed count reaches the
 * rows through the callbacks they register, while a new stack gets a row of its own.
 */
#include "managers/Inventory.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/SaturatingMath.h"
#include "managers/InventoryItem.h"
#include "platform/Check.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "services/SoundManager.h"
#include "services/Tracking.h"

void Inventory::Awake() {
  DataManager* data = DataManager::Instance();
  REQUIRE_OR_RETURN(data, "Inventory woke outside a scene; there is no saved item list to show");
  items = &data->database.item;
  // Taken by reference because the row keeps the address; that of a loop copy would dangle.
  for (Item& stack : *items) CreateInventoryItem(&stack);
}

void Inventory::Add(Item item) {
  if (!items) {
    Log::Warning("Inventory::Add before the saved record was taken; the item is not kept");
    return;
  }
  auto same = std::find_if(items->begin(), items->end(), [&](const Item& owned) {
    return owned.effective == item.effective && owned.duration == item.duration;
  });
  if (same != items->end()) {
    // A stack of 2 joined by 3 more becomes 5. The sum saturates instead of overflowing, and the
    // rows must then be told to rewrite their counts.
    same->itemCount = SaturatingAdd(same->itemCount, item.itemCount);
    InvokeOnChange();
    return;
  }
  // The row gets the stored element, not the parameter, which is gone when Add returns.
  CreateInventoryItem(&items->push_back(item));
}

void Inventory::Remove(const Item* item) {
  if (!items) return;
  for (auto it = items->begin(); it != items->end(); ++it) {
    // Matches by address, not by content, so an equal copy removes nothing.
    if (&*it == item) {
      items->erase(it);
      return;
    }
  }
}

void Inventory::Show(bool value) {
  if (value)
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("Popup");
  if (popup) popup->SetActive(value);
  if (!value && Tracking::instance) Tracking::instance->UI_Interaction("InventoryPopup", "ClosePopup");
}

std::string Inventory::GetItemSprite(int effective) const {
  auto entry = std::find_if(itemSprite.begin(), itemSprite.end(),
                            [effective](const ItemSprite& s) { return s.effective == effective; });
  return entry != itemSprite.end() ? entry->sprite : std::string();
}

InventoryItem* Inventory::CreateInventoryItem(Item* item) {
  if (!itemSlot) {
    // The stack stays in the saved list; only its row is missing.
    Log::Warning("Inventory has no row template; a stack of x", item->effective, " items is not shown");
    return nullptr;
  }
  GameObject* root = scene()->Instantiate(itemSlot, itemContent);
  auto* row = root->GetComponentInChildren<InventoryItem>(true);
  if (!row) {
    Log::Error("the inventory row template '", itemSlot.name, "' carries no InventoryItem");
    scene()->Destroy(root);
    return nullptr;
  }
  row->Init(item);
  return row;
}

void Inventory::InvokeOnChange() {
  // A copy runs, so a refresh may change the list of callbacks safely.
  std::vector<Callback> calls = onChange;
  for (const Callback& c : calls)
    if (c.call) c.call();
}

void Inventory::AddOnChange(const InventoryItem* owner, std::function<void()> call) {
  onChange.push_back({owner, std::move(call)});
}

void Inventory::RemoveOnChange(const InventoryItem* owner) {
  std::erase_if(onChange, [owner](const Callback& c) { return c.owner == owner; });
}

void Inventory::AddItemOf(int duration, int effective, int itemCount) {
  Add(Item{duration, effective, itemCount});
}

std::vector<InventoryItem*> Inventory::Rows() const {
  std::vector<InventoryItem*> rows;
  if (itemContent) itemContent->GetComponentsInChildren(rows, true);
  // A row whose last item was used has no stack but stays in the scene until the frame ends, so it
  // is left out.
  std::erase_if(rows, [](const InventoryItem* row) { return !row->item; });
  return rows;
}
