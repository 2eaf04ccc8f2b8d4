#pragma once
// The prompt that asks the player to rate the game and opens its store page.

#include <string>

#include "platform/Component.h"

class GameObject;

class Rating : public Component {
 public:
  GameObject* popup = nullptr;
  std::string marketURL;  // the store page; empty: the store page of the settings

  void Awake() override;

  void Show(bool value);
  void Rate();
  void Close();

  template <class B>
  static void Bind(B& b) {
    b.Method("Show", &Rating::Show);
    b.Method("Rate", &Rating::Rate).WhileShown(&Rating::popup);
    b.Method("Close", &Rating::Close);
    b.Field("popup", &Rating::popup);
    b.Field("marketURL", &Rating::marketURL);
  }
};
