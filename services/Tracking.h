#pragma once
// The game's own event scheme for the analytics service: tutorial steps, interface actions,
// rewarded videos and the rating prompt. Keeps no game state; `first` tells whether this is the
// very first launch of the game on the device.

#include <string>

#include "platform/Component.h"

class Tracking : public Component {
 public:
  // The single instance; nullptr when the scene has none.
  static inline Tracking* instance = nullptr;
  bool first = false;

  static constexpr const char* kFirstSessionKey = "first_session";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Tutorial_Start(std::string step);
  void Tutorial_Done(std::string step);
  void UI_Interaction(std::string position, std::string action);
  void Ads_Impress(std::string adsTYPE, std::string position);
  void Ads_Status(std::string adsTYPE, std::string action, std::string position, std::string status);
  void Rate_Show();
  void Rate_Action(std::string action);
  // The player moved to another restaurant (both by their configured names); opened says it was
  // just bought.
  void Restaurant_Travel(std::string from, std::string to, bool opened);

  template <class B>
  static void Bind(B& b) {
    b.Field("first", &Tracking::first);
    b.Method("Tutorial_Start", &Tracking::Tutorial_Start);
    b.Method("Tutorial_Done", &Tracking::Tutorial_Done);
    b.Method("UI_Interaction", &Tracking::UI_Interaction);
    b.Method("Ads_Impress", &Tracking::Ads_Impress);
    b.Method("Ads_Status", &Tracking::Ads_Status);
    b.Method("Rate_Show", &Tracking::Rate_Show);
    b.Method("Rate_Action", &Tracking::Rate_Action);
    b.Method("Restaurant_Travel", &Tracking::Restaurant_Travel);
  }
};
