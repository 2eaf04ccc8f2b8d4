#pragma once
// The game's own rewarded-video provider: after a short load a video is ready; showing it opens
// a full-screen overlay (VideoOverlay) with a countdown and a skip control in the current scene.
// Watching to the end reports Finished, skipping reports Skipped, and a show without a ready
// video reports Failed. Readiness and the outcome at the end of the countdown can be scripted
// (console "ads ready|unready|outcome …"), which is how headless runs drive it.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Json.h"
#include "platform/Prefab.h"
#include "services/RewardedVideoService.h"

class LocalVideoProvider : public RewardedVideoService {
 public:
  float loadSeconds = 1;   // game time from initialisation, or from the end of a video, to ready
  float videoSeconds = 5;  // whole seconds of countdown in a video

  // The overlay's look, authored with the scene content; it must carry a VideoOverlay. When
  // empty, a bare VideoOverlay without pictures is used.
  static inline Prefab overlayPrefab;

  LocalVideoProvider();
  ~LocalVideoProvider() override;

  bool IsSupported() const override { return true; }
  void Initialize(const std::string& gameId) override;
  bool IsReady(const std::string& placement = "") const override;
  void Show(const std::string& placement, ResultHandler onResult) override;
  void Update(double dt) override;

  // true: a video is ready now. false: none is, and none loads until SetReady(true).
  void SetReady(bool ready);
  // What a video reports when its countdown ends (Finished when unset). Failed makes every show
  // fail at once without opening the overlay. Kept until changed.
  void SetScriptedOutcome(std::optional<ShowResult> outcome) { scripted_ = outcome; }
  std::optional<ShowResult> scriptedOutcome() const { return scripted_; }
  bool initialized() const { return initialized_; }
  bool showing() const { return showing_; }
  const std::string& gameId() const { return gameId_; }
  Json Status() const;

  // "ads ready", "ads unready", "ads outcome finished|skipped|failed", "ads status".
  static void AddConsoleCommand();

 private:
  void Fail(ResultHandler onResult);
  void VideoClosed();

  std::string gameId_;
  bool initialized_ = false;
  bool ready_ = false;
  bool held_ = false;  // unready on purpose: no loading until SetReady(true)
  bool showing_ = false;
  double loadLeft_ = 0;
  std::optional<ShowResult> scripted_;
  std::vector<ResultHandler> failed_;  // reported at the next Update
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
