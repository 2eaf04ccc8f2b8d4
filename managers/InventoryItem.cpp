#include "managers/InventoryItem.h"

#include <string>

#include "core/GameUtilities.h"
#include "managers/BoostManager.h"
#include "managers/Inventory.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "services/Tracking.h"

void InventoryItem::Init(Item* stack) {
  item = stack;
  onChange = [this] { UpdateItemCount(); };
  owner = Inventory::Instance();
  if (Inventory* inventory = owner.get()) inventory->AddOnChange(this, onChange);
  Display();
}

void InventoryItem::Display() {
  if (!item) return;
  GameUtilities::String::ToText(itemValue, GameUtilities::DateTime::Convert(item->duration));
  if (itemIcon) {
    Inventory* inventory = owner.get();
    std::string sprite = inventory ? inventory->GetItemSprite(item->effective) : std::string();
    // An image without a picture would draw a plain square, so a missing icon is switched off.
    // The icon keeps the size authored with the row: the pictures are vector art.
    itemIcon->sprite = sprite;
    itemIcon->SetEnabled(!sprite.empty());
  }
  UpdateItemCount();
}

void InventoryItem::UpdateItemCount() {
  if (item) GameUtilities::String::ToText(itemCount, "Left: " + std::to_string(item->itemCount));
}

void InventoryItem::Use() {
  if (!item) return;  // the last item of this row was used; the row goes at the end of the frame
  BoostManager* boosts = BoostManager::instance;
  if (!boosts || !boosts->boostData) {
    // Spending the item now would lose it: nothing would run it.
    Log::Warning("a boost item was used before the boosts were ready; the item is kept");
    return;
  }
  boosts->AddBoostItem(Boost{item->duration, item->effective, item->duration});
  if (item->itemCount <= 1) {
    Inventory* inventory = owner.get();
    if (inventory) {
      inventory->RemoveOnChange(this);
      inventory->Remove(item);
    }
    item = nullptr;
    // Hidden at once so the list closes up this frame; the row itself goes at the frame's end.
    gameObject()->SetActive(false);
    scene()->Destroy(gameObject());
  } else {
    --item->itemCount;
  }
  UpdateItemCount();
  if (Tracking::instance) Tracking::instance->UI_Interaction("InventoryPopup", "UseBoostItem");
}

void InventoryItem::OnDestroy() {
  if (Inventory* inventory = owner.get()) inventory->RemoveOnChange(this);
}
