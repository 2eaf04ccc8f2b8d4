/*
 * Turns moments of the game into named analytics events, each a flat set of string parameters
 * handed to the current AnalyticsService. Awake claims the static instance, and Start works out
 * from the preference store whether this is the first launch. Only UI_Interaction sends that
 * answer along, so an interaction logged before Start carries "0".
 */
#include "services/Tracking.h"

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "services/AnalyticsService.h"

void Tracking::Awake() {
  // A second Tracking removes its whole game object and leaves the instance to the earlier one.
  if (instance && instance != this) {
    scene()->Destroy(gameObject());
    return;
  }
  instance = this;
}

void Tracking::Start() {
  PreferenceStore* prefs = PreferenceStore::Current();
  if (!prefs) {
    Log::Warning("analytics: no preference store; the first launch cannot be told apart");
    // With no store to ask, the session counts as a returning one.
    first = false;
    return;
  }
  // The key must be looked up before it is written, or no launch would ever count as first. Its
  // presence alone matters; the stored 1 is not read here.
  first = !prefs->HasKey(kFirstSessionKey);
  if (first) prefs->SetInt(kFirstSessionKey, 1);
}

void Tracking::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the one still in use.
  if (instance == this) instance = nullptr;
}

// Shares the event name "tutorial" with Tutorial_Done; a start is told apart by action_type "game"
// and an empty value.
void Tracking::Tutorial_Start(std::string step) {
  AnalyticsService::Current().LogEvent(
      "tutorial", Json{{"action_name", step}, {"action_type", "game"}, {"value", ""}});
}

void Tracking::Tutorial_Done(std::string step) {
  AnalyticsService::Current().LogEvent(
      "tutorial", Json{{"action_name", step}, {"action_type", "user"}, {"value", "completed"}});
}

void Tracking::UI_Interaction(std::string position, std::string action) {
  AnalyticsService::Current().LogEvent("ui_interaction", Json{{"action_name", position},
                                                              {"action_type", "user"},
                                                              {"value", action},
                                                              {"status_user_first_session", first ? "1" : "0"}});
}

void Tracking::Ads_Impress(std::string adsTYPE, std::string position) {
  AnalyticsService::Current().LogEvent("ads_impress", Json{{"action_name", adsTYPE},
                                                           {"action_type", "game"},
                                                           {"value", ""},
                                                           {"status_game_Ad_position", position}});
}

// Here the caller's action becomes action_type, and there is no "value" entry.
void Tracking::Ads_Status(std::string adsTYPE, std::string action, std::string position, std::string status) {
  AnalyticsService::Current().LogEvent("ads_status", Json{{"action_name", adsTYPE},
                                                          {"action_type", action},
                                                          {"status_game_Ad_position", position},
                                                          {"status_ads", status}});
}

void Tracking::Rate_Show() {
  AnalyticsService::Current().LogEvent("rate", Json{{"action_name", "show"}, {"action_type", "game"}, {"value", ""}});
}

void Tracking::Restaurant_Travel(std::string from, std::string to, bool opened) {
  // The destination goes into action_name and the origin into value: a move from A to B logs
  // action_name B, value A.
  AnalyticsService::Current().LogEvent("restaurant_travel", Json{{"action_name", to},
                                                                {"action_type", "user"},
                                                                {"value", from},
                                                                {"status_restaurant_opened", opened ? "1" : "0"}});
}

void Tracking::Rate_Action(std::string action) {
  // action_name stays "show" as in Rate_Show; action_type "user" and the value mark this as the
  // player's answer.
  AnalyticsService::Current().LogEvent("rate",
                                       Json{{"action_name", "show"}, {"action_type", "user"}, {"value", action}});
}
