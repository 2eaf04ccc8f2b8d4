#pragma once
// The game's thin layer over the rewarded-video network: initialises it once, answers whether a
// video can be shown, plays one and tells the caller how it went, and opens the social and store
// pages. Every reward bought with a video goes through GetRewardAvailable and
// PlayDelegateRewardVideo. No interstitial video is ever shown; the banner operations do nothing.

#include <functional>
#include <string>

#include "platform/Component.h"
#include "services/RewardedVideoService.h"

class AdsControl : public Component {
 public:
  struct ShowOptions {
    RewardedVideoService::ResultHandler resultCallback;
  };

  ShowOptions options;        // used by ShowRewardVideo; its handler does nothing
  std::string AdsID_Android;  // game identifier of the network; empty: from settings
  std::string AdsID_IOS;      // kept with the scene; nothing reads it
  std::string AdsZoneID;      // placement of rewarded videos; empty: from settings

  // The single instance; nullptr when the scene has none.
  static AdsControl* Instance();

  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // Whether the network has a video ready on its default placement.
  bool GetRewardAvailable();
  // onVideoPlayed runs exactly once: true when the video was watched to the end, false when it
  // was skipped, failed, or no video was ready (then at once).
  void PlayDelegateRewardVideo(std::function<void(bool)> onVideoPlayed);
  // Shows a video with _action as the outcome handler, without asking for readiness.
  void PlayCallbackRewardVideo(RewardedVideoService::ResultHandler _action);
  void ShowRewardVideo();
  void ShowFB();
  void RateMyGame();

  void showAds() {}
  void RequestBanner() {}
  void ShowBanner() {}
  void HideBanner() {}
  void HandleShowResult(ShowResult /*result*/) {}

  template <class B>
  static void Bind(B& b) {
    b.Method("GetRewardAvailable", &AdsControl::GetRewardAvailable);
    b.Method("ShowRewardVideo", &AdsControl::ShowRewardVideo);
    b.Method("ShowFB", &AdsControl::ShowFB);
    b.Method("RateMyGame", &AdsControl::RateMyGame);
    b.Method("showAds", &AdsControl::showAds);
    b.Method("RequestBanner", &AdsControl::RequestBanner);
    b.Method("ShowBanner", &AdsControl::ShowBanner);
    b.Method("HideBanner", &AdsControl::HideBanner);
    b.Field("AdsID_Android", &AdsControl::AdsID_Android);
    b.Field("AdsID_IOS", &AdsControl::AdsID_IOS);
    b.Field("AdsZoneID", &AdsControl::AdsZoneID);
  }

 private:
  static inline ComponentRef<AdsControl> _instance;
};
