#pragma once
// The little rise-and-settle of a card when it is shown: it starts a few units low and springs
// to its place in a fraction of a second. Drawing only; nothing waits for it.

#include "platform/Component.h"

class RectTransform;

class PopupAppear : public Component {
 public:
  float duration = 0.22f;  // seconds
  float drop = 36;         // canvas units below its place at the start

  void Awake() override;
  void OnEnable() override;
  void Update(float dt) override;

 private:
  RectTransform* rect_ = nullptr;
  float restY_ = 0;
  float elapsed_ = 0;
};
