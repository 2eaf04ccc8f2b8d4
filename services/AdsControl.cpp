/*
 * Puts one scene component between the game and the process-wide rewarded-video service. Awake
 * settles which instance serves and fills empty identifiers from the settings before it
 * initialises the service; from then on Update passes frame time to the service from that instance
 * alone. The play methods hand over a placement and an outcome handler, and the outcome comes back
 * through that handler, not as a return value.
 */
#include "services/AdsControl.h"

#include <memory>
#include <utility>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "services/AnalyticsVexa.h"
#include "services/Settings.h"

AdsControl* AdsControl::Instance() {
  // The scene search covers callers that run before this component's Awake has set the reference.
  if (AdsControl* live = _instance.get()) return live;
  Scene* scene = Scene::Current();
  return scene ? scene->FindObjectOfType<AdsControl>() : nullptr;
}

void AdsControl::Awake() {
  // The first one created serves; any later one removes itself.
  if (AdsControl* other = _instance.get(); other && other != this) {
    scene()->Destroy(gameObject());
    return;
  }
  _instance = this;
  const Settings& settings = Settings::Current();
  if (AdsID_Android.empty()) AdsID_Android = settings.adsGameId;
  if (AdsID_IOS.empty()) AdsID_IOS = settings.adsGameIdIos;
  if (AdsZoneID.empty()) AdsZoneID = settings.adsPlacement;
  RewardedVideoService& ads = RewardedVideoService::Current();
  if (ads.IsSupported()) ads.Initialize(AdsID_Android);
  options.resultCallback = [](ShowResult) {};
  // One instance per launch: a video showing or loading goes on through a scene change.
  scene()->DontDestroyOnLoad(gameObject());
}

void AdsControl::Update(float dt) {
  if (_instance.get() == this) RewardedVideoService::Current().Update(dt);
}

void AdsControl::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the instance that serves.
  if (_instance.get() == this) _instance = ComponentRef<AdsControl>();
}

bool AdsControl::GetRewardAvailable() { return RewardedVideoService::Current().IsReady(); }

void AdsControl::PlayDelegateRewardVideo(std::function<void(bool)> onVideoPlayed) {
  RewardedVideoService& ads = RewardedVideoService::Current();
  // Readiness is checked for the placement about to be shown, whereas GetRewardAvailable names
  // none, so the two answers can differ.
  if (!ads.IsReady(AdsZoneID)) {
    if (onVideoPlayed) onVideoPlayed(false);
    return;
  }
  // Guards the once-per-request promise even against a network that reports twice.
  struct Request {
    std::function<void(bool)> handler;
    bool reported = false;
  };
  // Shared, so that every copy of the callback sees the same reported flag.
  auto request = std::make_shared<Request>(Request{std::move(onVideoPlayed)});
  ads.Show(AdsZoneID, [request](ShowResult result) {
    if (request->reported) return;
    // The flag is set and the handler moved out before it runs, so a report arriving from inside
    // the handler finds nothing left to call.
    request->reported = true;
    std::function<void(bool)> handler = std::move(request->handler);
    switch (result) {
      case ShowResult::Finished:
        if (handler) handler(true);
        AnalyticsVexa::VideoVisto();
        break;
      case ShowResult::Skipped:
      case ShowResult::Failed:
        if (handler) handler(false);
        break;
    }
  });
}

void AdsControl::PlayCallbackRewardVideo(RewardedVideoService::ResultHandler _action) {
  RewardedVideoService::Current().Show(AdsZoneID, std::move(_action));
}

void AdsControl::ShowRewardVideo() { RewardedVideoService::Current().Show(AdsZoneID, options.resultCallback); }

void AdsControl::ShowFB() { Application::OpenURL(Settings::Current().socialPageUrl); }

void AdsControl::RateMyGame() { Application::OpenURL(Settings::Current().storePageUrl); }
