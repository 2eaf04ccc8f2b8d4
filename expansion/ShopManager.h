#pragma once
// The shop: cash (multiples of the instant-cash unit, paid out as flying coins) and boost items
// (added to the inventory), both bought with diamonds after a confirmation. A product is named
// to the buy operations by its index in its array.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Json.h"

class CoinItemPool;
class GameManager;
class GameObject;
class RectTransform;
class Image;
class Text;
class Transform;

class ShopManager : public Component {
 public:
  struct CoinProduct {
    int value = 0;  // instant-cash units
    int price = 0;  // diamonds
    Text* priceLabel = nullptr;
    Text* valueLabel = nullptr;
    Image* buttonImage = nullptr;  // its buy button's face: grey while the diamonds fall short
  };
  struct BoostProduct {
    int time = 0;  // boost duration, seconds
    int value = 0;  // boost multiplier
    int price = 0;  // diamonds
    Text* priceLabel = nullptr;
    Text* valueLabel = nullptr;
    Image* buttonImage = nullptr;  // its buy button's face: grey while the diamonds fall short
  };

  // The live shop; nullptr when the scene has none.
  static inline ShopManager* instance = nullptr;

  std::vector<CoinProduct> coinProduct;
  std::vector<BoostProduct> boostProduct;
  RectTransform* shopRectransform = nullptr;  // the scrolling content of the shop
  GameObject* targetPopup = nullptr;
  GameManager* gameManager = nullptr;
  CoinItemPool* coinItemPool = nullptr;
  Transform* coinTargetLabel = nullptr;  // where bought cash flies to
  // Buy buttons stay pressable when the diamonds fall short (the press says "Not Enough
  // Diamond"); only their face tells.
  std::string affordableSprite = "ui/button_green";
  std::string unaffordableSprite = "ui/button_grey";

  void Awake() override;
  // Fills the labels, then lets the main screen's shop button open the shop.
  void Start() override;
  void OnDestroy() override;
  // While open, the buy buttons' faces follow the diamond balance.
  void Update(float dt) override;

  void LoadDefaultCoinProductPrice();
  void LoadDefaultBoostProductPrice();
  // The instant-cash unit of the current idle income, computed afresh.
  double GetInstantCash() const;
  void BuyCoin(int index);
  void BuyBoost(int index);
  void ShowPopup(bool value);
  // Scrolls the shop so that the section comes to the top of the view.
  void MoveToBoth(const RectTransform* rectTransform);
  // The same for the section named `section` inside the shop's content (what section buttons bind).
  void MoveToSection(std::string section);

  template <class B>
  static void Bind(B& b) {
    b.Method("LoadDefaultCoinProductPrice", &ShopManager::LoadDefaultCoinProductPrice);
    b.Method("LoadDefaultBoostProductPrice", &ShopManager::LoadDefaultBoostProductPrice);
    b.Method("GetInstantCash", &ShopManager::GetInstantCash);
    b.Method("BuyCoin", &ShopManager::BuyCoin).WhileShown(&ShopManager::targetPopup);
    b.Method("BuyBoost", &ShopManager::BuyBoost).WhileShown(&ShopManager::targetPopup);
    b.Method("ShowPopup", &ShopManager::ShowPopup);
    b.Method("MoveToBoth", &ShopManager::MoveToSection);
    b.Property("coinProduct", [](const ShopManager& s) { return s.CoinProducts(); });
    b.Property("boostProduct", [](const ShopManager& s) { return s.BoostProducts(); });
    b.Field("targetPopup", &ShopManager::targetPopup);
  }

 private:
  Json CoinProducts() const;
  Json BoostProducts() const;
  bool CanPay(int price) const;
};
