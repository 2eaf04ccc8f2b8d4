/*
 * Runs two clocks side by side: a coroutine counts whole seconds and decides the ending, while
 * Update only animates from the frame time. Countdown, Skip and OnDestroy all meet in End, where
 * ended_ lets the first one through and turns the others away.
 */
#include "services/VideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/GameUtilities.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
constexpr float kBobHeight = 10;    // canvas units
constexpr float kBobPeriod = 1.6f;  // seconds

// Warm tints the "video" screen moves through, one per second.
constexpr Color kScreenTints[] = {Color::FromHex(0xFFB347FF), Color::FromHex(0xFF7F50FF),
                                  Color::FromHex(0xFFD36BFF), Color::FromHex(0xF2785CFF)};
}  // namespace

void VideoOverlay::Start() {
  // Taken before Update moves the art, so the bob swings around its laid-out height.
  if (animatedArt) artBaseY_ = animatedArt->anchoredPosition.y;
  // Rounds up, with a little slack for float error: 4.2 gives 5, 5.0000005 still gives 5, and 0
  // gives 1.
  remaining = std::max(1, static_cast<int>(std::ceil(seconds - 1e-6)));
  if (skipNotice) GameUtilities::String::ToText(skipNotice, kSkipNotice);
  ShowRemaining();
  StartCoroutine(Countdown(remaining));
}

Routine VideoOverlay::Countdown(int wholeSeconds) {
  for (int left = wholeSeconds; left > 0; --left) {
    co_await WaitForSeconds(1);
    remaining = left - 1;
    ShowRemaining();
  }
  End(endResult);
}

void VideoOverlay::ShowRemaining() {
  if (countdownText) GameUtilities::String::ToText(countdownText, "Reward in " + std::to_string(remaining));
}

void VideoOverlay::Update(float dt) {
  elapsed_ += dt;
  // Same rounding as in Start, so the bar fills over the length the countdown runs.
  float length = static_cast<float>(std::max(1, static_cast<int>(std::ceil(seconds - 1e-6))));
  if (progressFill) progressFill->fillAmount = std::clamp(elapsed_ / length, 0.f, 1.f);
  if (animatedArt) animatedArt->anchoredPosition.y = artBaseY_ + kBobHeight * std::sin(elapsed_ * 6.2831853f / kBobPeriod);
  if (screenGlow) {
    size_t count = std::size(kScreenTints);
    // At 3.25 s this picks the fourth tint and blends a quarter of the way to the first.
    size_t i = static_cast<size_t>(elapsed_) % count;
    Color a = kScreenTints[i], b = kScreenTints[(i + 1) % count];
    float t = elapsed_ - std::floor(elapsed_);
    screenGlow->color = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
  }
}

void VideoOverlay::Skip() { End(ShowResult::Skipped); }

void VideoOverlay::OnDestroy() {
  // The scene ended under the video: the caller still hears once that it did not play.
  if (!ended_) End(ShowResult::Failed);
}

void VideoOverlay::End(ShowResult result) {
  if (ended_) return;
  // Set before Destroy and the report, so a nested call to End returns at once.
  ended_ = true;
  // Moved to a local because the overlay's members are not touched after Destroy.
  std::function<void(ShowResult)> report = std::move(onEnd);
  onEnd = nullptr;
  if (Scene* s = scene()) s->Destroy(gameObject());
  if (report) report(result);
}
