/*
 * Sells cash and boost items for diamonds. A purchase passes an index check, then CanPay, then a
 * confirmation dialog, and the diamonds are taken and the goods delivered only in the dialog's
 * callback. Cash products are priced in diamonds but valued in units of the current idle income,
 * so their labels are rewritten whenever the popup opens and the payout is worked out again on
 * confirmation. Update does no more than repaint the buy buttons while the popup is open.
 */
#include "expansion/ShopManager.h"

#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameProcess.h"
#include "core/GameUtilities.h"
#include "managers/Inventory.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "production/CoinItemPool.h"
#include "services/Notification.h"
#include "services/SoundManager.h"

namespace {

Database* Record() {
  DataManager* data = DataManager::Instance();
  return data ? &data->database : nullptr;
}

void PlaySound(const char* name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(name);
}

// A missing label becomes JSON null, which keeps it apart from a label whose text is empty.
Json LabelText(const Text* text) { return text ? Json(text->text) : Json(nullptr); }

}  // namespace

void ShopManager::Awake() { instance = this; }

void ShopManager::OnDestroy() {
  // Only the registered shop clears the pointer, so destroying another one leaves it intact.
  if (instance == this) instance = nullptr;
}

void ShopManager::Start() {
  LoadDefaultBoostProductPrice();
  LoadDefaultCoinProductPrice();
  // An assigned gameManager takes precedence over the global one; the purchase callbacks choose in
  // the same way.
  GameManager* game = gameManager ? gameManager : GameManager::Instance();
  if (game && game->tienda) game->tienda->interactable = true;
}

void ShopManager::Update(float) {
  Database* record = Record();
  // A closed shop costs one short test per frame.
  if (!record || !targetPopup || !targetPopup->activeSelf()) return;
  auto face = [&](Image* button, int price) {
    // A balance equal to the price counts as enough, as in CanPay.
    const std::string& sprite = price <= record->diamond ? affordableSprite : unaffordableSprite;
    // Compared first so that the sprite is assigned only when the face really changes, not on
    // every frame.
    if (button && button->sprite != sprite) button->sprite = sprite;
  };
  for (const CoinProduct& product : coinProduct) face(product.buttonImage, product.price);
  for (const BoostProduct& product : boostProduct) face(product.buttonImage, product.price);
}

void ShopManager::LoadDefaultCoinProductPrice() {
  // One unit serves the whole list, so the labels agree with each other. With a unit of 500, a
  // product of value 3 is labelled with 1500 in currency format.
  double unit = GetInstantCash();
  for (const CoinProduct& product : coinProduct) {
    GameUtilities::String::ToText(product.valueLabel, GameUtilities::Currencies::Convert(unit * product.value));
    GameUtilities::String::ToText(product.priceLabel, std::to_string(product.price));
  }
}

// Durations and prices do not depend on income, so filling these labels at Start is enough and
// ShowPopup leaves them alone.
void ShopManager::LoadDefaultBoostProductPrice() {
  for (const BoostProduct& product : boostProduct) {
    GameUtilities::String::ToText(product.valueLabel, "+" + GameUtilities::DateTime::Convert(product.time));
    GameUtilities::String::ToText(product.priceLabel, std::to_string(product.price));
  }
}

double ShopManager::GetInstantCash() const {
  // Stays 0 when there is no record or the target is outside the list; GameProcess still turns
  // that into a unit. Without a GameProcess the unit itself is 0.
  double idleCash = 0;
  if (Database* record = Record()) {
    int target = record->targetRestaurant;
    if (target >= 0 && target < static_cast<int>(record->restaurant.size()))
      idleCash = record->restaurant[target].idleCash;
  }
  GameProcess* process = GameProcess::Instance();
  return process ? process->GetInstantCash(idleCash) : 0;
}

// Refusing also warns the player and plays a sound, so this belongs to an actual attempt to buy;
// Update compares prices by itself for that reason. A missing record is refused like a low
// balance.
bool ShopManager::CanPay(int price) const {
  Database* record = Record();
  if (record && record->diamond >= price) return true;
  if (Notification::instance) Notification::instance->Warning("Not Enough Diamond");
  PlaySound("Notification");
  return false;
}

void ShopManager::BuyCoin(int index) {
  if (index < 0 || index >= static_cast<int>(coinProduct.size())) {
    Log::Warning("the shop has no cash product ", index, " (", coinProduct.size(), " on sale)");
    return;
  }
  // Price and value are copied because the callback runs later and should charge what the dialog
  // showed, whatever happens to the array.
  int price = coinProduct[index].price;
  int value = coinProduct[index].value;
  if (!CanPay(price)) return;
  if (!Notification::instance) {
    Log::Warning("the shop cannot ask for confirmation (no message dialog); nothing was bought");
    return;
  }
  // The dialog can outlive the shop; the callback then finds nothing behind the reference and
  // charges nothing.
  ComponentRef<ShopManager> self(this);
  Notification::instance->Confirm(
      [self, price, value] {
        ShopManager* shop = self.get();
        GameManager* game = shop ? (shop->gameManager ? shop->gameManager : GameManager::Instance()) : nullptr;
        if (!game) return;
        // SetDiamond is given the change, hence the minus sign.
        game->SetDiamond(-price);
        double cash = shop->GetInstantCash() * value;  // the unit of this moment, not of the label
        if (shop->coinItemPool) {
          shop->coinItemPool->Pool(shop->coinTargetLabel, cash);
        } else {
          Log::Warning("the shop has no coin pool; paying the bought cash directly");
          game->SetCash(cash);
        }
        PlaySound("Purchased");
      },
      "Do you want to buy this item or <color=#00B5FFFF>" + std::to_string(price) + "</color> diamond ?");
}

void ShopManager::BuyBoost(int index) {
  if (index < 0 || index >= static_cast<int>(boostProduct.size())) {
    Log::Warning("the shop has no boost product ", index, " (", boostProduct.size(), " on sale)");
    return;
  }
  // A copy, so the price and the item handed to the callback do not depend on the array later.
  BoostProduct product = boostProduct[index];
  if (!CanPay(product.price)) return;
  if (!Notification::instance) {
    Log::Warning("the shop cannot ask for confirmation (no message dialog); nothing was bought");
    return;
  }
  ComponentRef<ShopManager> self(this);
  int price = product.price;
  Item item{product.time, product.value, 1};
  Notification::instance->Confirm(
      [self, price, item] {
        ShopManager* shop = self.get();
        GameManager* game = shop ? (shop->gameManager ? shop->gameManager : GameManager::Instance()) : nullptr;
        // Looked up before the charge: with no inventory to receive the item, the callback returns
        // and the diamonds stay.
        Inventory* inventory = Inventory::Instance();
        if (!game || !inventory) return;
        game->SetDiamond(-price);
        inventory->Add(item);
        PlaySound("Purchased");
      },
      "Do you want to buy this item for <color=#00B5FFFF>" + std::to_string(price) + "</color> diamond ?");
}

void ShopManager::ShowPopup(bool value) {
  if (value) {
    PlaySound("Popup");
    LoadDefaultCoinProductPrice();  // the unit follows the idle income
  }
  if (targetPopup) targetPopup->SetActive(value);
}

void ShopManager::MoveToBoth(const RectTransform* rectTransform) {
  if (!shopRectransform || !rectTransform) return;
  // Only the vertical position moves. A section at y -800 puts the content at -(-800 + 120) = 680.
  shopRectransform->anchoredPosition = {shopRectransform->anchoredPosition.x,
                                        -(rectTransform->anchoredPosition.y + 120)};
}

void ShopManager::MoveToSection(std::string section) {
  GameObject* content = shopRectransform ? shopRectransform->gameObject() : nullptr;
  // The section is searched by object name inside the content. An unknown name, or an object
  // without a RectTransform, is logged and the scroll position stays.
  GameObject* found = content ? content->Find(section) : nullptr;
  const RectTransform* rect = found ? found->GetComponent<RectTransform>() : nullptr;
  if (!rect) {
    Log::Warning("the shop has no section '", section, "'");
    return;
  }
  MoveToBoth(rect);
}

// Gives the raw numbers next to the texts as displayed, so that a label which no longer matches
// its product can be noticed.
Json ShopManager::CoinProducts() const {
  Json list = Json::array();
  for (const CoinProduct& p : coinProduct)
    list.push_back({{"value", p.value}, {"price", p.price}, {"priceLabel", LabelText(p.priceLabel)},
                    {"valueLabel", LabelText(p.valueLabel)}});
  return list;
}

Json ShopManager::BoostProducts() const {
  Json list = Json::array();
  for (const BoostProduct& p : boostProduct)
    list.push_back({{"time", p.time}, {"value", p.value}, {"price", p.price},
                    {"priceLabel", LabelText(p.priceLabel)}, {"valueLabel", LabelText(p.valueLabel)}});
  return list;
}
