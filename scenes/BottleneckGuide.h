#pragma once
// Keeps pointing the way once the tutorial is over: a hand points at the level badge of the
// stage that limits income (GameManager::FindBottleneck) whenever the balance buys a level of
// it, since that is the purchase that raises income. For the kitchens it is the lowest affordable
// floor. Nothing is pointed at while the purchase is out of reach.

#include "platform/Component.h"

class GameManager;
class GameObject;

class BottleneckGuide : public Component {
 public:
  GameManager* game = nullptr;  // borrowed
  GameObject* hand = nullptr;  // borrowed; moved under the badge it points at
  float refreshSeconds = 0.5f;

  void Update(float dt) override;
  // Points the hand now; returns the badge pointed at, or nullptr.
  GameObject* Refresh();

  template <class B>
  static void Bind(B& b) {
    b.Method("Refresh", &BottleneckGuide::Refresh);
    b.Field("hand", &BottleneckGuide::hand);
  }

 private:
  float sinceRefresh_ = 0;
};
