#pragma once
// The full-screen "video" of the local ads provider: an animated card with a countdown of a few
// seconds and a skip control. The end of the countdown reports `endResult`, the skip control
// reports Skipped, and an overlay torn down before either (the scene ended) reports Failed; the
// outcome is reported exactly once and the overlay then removes itself.

#include <functional>

#include "platform/Component.h"
#include "services/RewardedVideoService.h"

class Image;
class RectTransform;
class Text;

class VideoOverlay : public Component {
 public:
  float seconds = 5;  // countdown length, whole seconds (at least one)
  ShowResult endResult = ShowResult::Finished;
  std::function<void(ShowResult)> onEnd;

  // Scene references, set by the overlay's builder; all optional.
  Text* countdownText = nullptr;
  Text* skipNotice = nullptr;  // says, before the player skips, that skipping pays nothing
  Image* progressFill = nullptr;   // fills over the video's length
  RectTransform* animatedArt = nullptr;  // bobs while the video plays
  Image* screenGlow = nullptr;           // cycles through warm colours

  int remaining = 0;  // whole seconds left

  // Every reward bought with a video is paid only for a video watched to the end.
  static constexpr const char* kSkipNotice = "Skip now and you get no reward";

  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // The skip control: ends the video now without a reward.
  void Skip();

  template <class B>
  static void Bind(B& b) {
    b.Method("Skip", &VideoOverlay::Skip);
    b.Field("remaining", &VideoOverlay::remaining);
    b.Field("endResult", &VideoOverlay::endResult);
    b.Field("countdownText", &VideoOverlay::countdownText);
    b.Field("skipNotice", &VideoOverlay::skipNotice);
  }

 private:
  Routine Countdown(int wholeSeconds);
  void ShowRemaining();
  void End(ShowResult result);

  bool ended_ = false;
  float elapsed_ = 0;
  float artBaseY_ = 0;
};
