/*
 * Reports play milestones and game events to the analytics service, and watched videos to the
 * attribution service as well. Awake picks one component to serve the launch and starts a timed
 * coroutine for each milestone not yet marked as sent; Start then checks the service's
 * prerequisites and logs the login from the answer. The static senders look up the current service
 * at each call, so they work with no component alive.
 */
#include "services/AnalyticsVexa.h"

#include <nlohmann/json.hpp>

#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "services/AnalyticsService.h"
#include "services/AttributionService.h"

namespace {

// With no preference store this reads 0, meaning not sent, so the milestones are sent again on
// such a launch.
int StoredInt(const char* key) {
  PreferenceStore* prefs = PreferenceStore::Current();
  return prefs ? prefs->GetInt(key, 0) : 0;
}

void StoreOne(const char* key) {
  if (PreferenceStore* prefs = PreferenceStore::Current()) prefs->SetInt(key, 1);
}

}  // namespace

void AnalyticsVexa::Awake() {
  if (AnalyticsVexa* other = instance_.get(); other && other != this) {
    scene()->Destroy(gameObject());
    return;
  }
  instance_ = this;
  // Start tests this flag, so a duplicate that still gets its Start sends no second login.
  serving_ = true;
  // The waits below are game time of the whole launch, not of one scene.
  scene()->DontDestroyOnLoad(gameObject());
  // A launch that ends before a wait is over sends nothing; the wait starts again next launch.
  if (StoredInt(kSixtyKey) <= 0) StartCoroutine(SendAfter(60, &AnalyticsVexa::Sixty_secs_ingame, kSixtyKey));
  // Both waits start together and run side by side, so this event comes 180 seconds after Awake,
  // not 180 seconds after the first one.
  if (StoredInt(kOneHundredEightyKey) <= 0)
    StartCoroutine(SendAfter(180, &AnalyticsVexa::oneHundredAndAighty_secs_ingame, kOneHundredEightyKey));
}

Routine AnalyticsVexa::SendAfter(double seconds, void (*send)(), const char* sentKey) {
  co_await WaitForSeconds(seconds);
  send();
  // Marked only after sending, so an interruption between the two steps repeats the event instead
  // of losing it.
  StoreOne(sentKey);
}

void AnalyticsVexa::OnDestroy() {
  if (instance_.get() == this) instance_ = ComponentRef<AnalyticsVexa>();
}

void AnalyticsVexa::Start() {
  if (!serving_) return;
  // Read on the main thread: the device identifier lives in the preference store, and the
  // answer below may come on another thread.
  std::string deviceId = Device::UniqueIdentifier();
  // The callback captures only the string, not this, so it may run after the component is gone.
  AnalyticsService::Current().CheckDependencies([deviceId](DependencyStatus status) {
    AnalyticsService& analytics = AnalyticsService::Current();
    if (status != DependencyStatus::Available) {
      Log::Warning("analytics: the service's prerequisites are not available (", EnumName(status),
                   "); no login is sent this launch");
      return;
    }
    analytics.SetCollectionEnabled(true);
    analytics.SetUserProperty(AnalyticsService::kUserPropertySignUpMethod, deviceId);
    AnalyticsLogin();
  });
}

void AnalyticsVexa::VideoVisto() {
  AnalyticsService::Current().LogEvent("VIDEO_VISTO");
  AttributionService::Current().TrackEvent("video_reward", {{"reward_type", "Boost"}});
}

void AnalyticsVexa::Sixty_secs_ingame() { AnalyticsService::Current().LogEvent("Onboarding_60_secs_ingame"); }

void AnalyticsVexa::oneHundredAndAighty_secs_ingame() {
  AnalyticsService::Current().LogEvent("Onboarding_180_secs_ingame");
}

void AnalyticsVexa::AnalyticsLogin() { AnalyticsService::Current().LogEvent(AnalyticsService::kEventLogin); }

void AnalyticsVexa::GanaGemas(int cantidad) {
  AnalyticsService::Current().LogEvent(AnalyticsService::kEventEarnVirtualCurrency,
                                       Json{{AnalyticsService::kParameterValue, cantidad},
                                            {AnalyticsService::kParameterVirtualCurrencyName, "Gemas"}});
}

void AnalyticsVexa::LogScreen(std::string screen) { AnalyticsService::Current().LogEvent(screen); }
