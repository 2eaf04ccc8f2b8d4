/*
 * Decides whether the slot offers the free claim or a video, pays diamonds for both and keeps the
 * outcome in the saved record. Start and resume launch a coroutine that waits for the time
 * service, applies a usable answer to the claim flag and the video count, and redraws whether or
 * not one came. Claims and watched videos update the record first, then pay and redraw through the
 * same validation step. Once the video limit is reached, that step starts a local countdown, which
 * resets the count when it ends.
 */
#include "expansion/GetFreeCoin.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "platform/Check.h"
#include "platform/Culture.h"
#include "platform/GameObject.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/ui/Text.h"
#include "services/AdsControl.h"
#include "services/Notification.h"
#include "services/Settings.h"
#include "services/SoundManager.h"
#include "services/Tracking.h"

namespace {

// Shared by a request's callback and the routine waiting for it: the callback may arrive after
// the routine was stopped.
struct TimeReply {
  // Ends the wait on failure too; seconds is filled only by a usable answer.
  bool done = false;
  std::optional<double> seconds;
};

// The last moment the calendar of the device knows: 9999-12-31 23:59:59 UTC.
constexpr double kLastSecond = 253402300799.0;

void PlaySound(const char* name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(name);
}

std::optional<LocalDateTime> ParseMoment(const std::string& text) { return Culture::Current().ParseDateTime(text); }

// Whole seconds from `from` to `to`, truncated toward zero.
long long SecondsBetween(const LocalDateTime& from, const LocalDateTime& to) {
  return static_cast<long long>(std::trunc(to.ToCivilSeconds() - from.ToCivilSeconds()));
}

// A reply shown in a log line: short and printable.
std::string Excerpt(const std::string& body) {
  std::string out;
  for (char c : body.substr(0, 40)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  return body.size() > 40 ? out + "..." : out;
}

}  // namespace

void GetFreeCoin::Awake() {
  if (DataManager* data = DataManager::Instance()) freeCoinData = &data->database.freeCashData;
  REQUIRE_OR_RETURN(freeCoinData && config,
                    "GetFreeCoin has no saved record or configuration; free diamonds are off");
  StartInitialize();
}

void GetFreeCoin::OnDisable() {
  // Deactivation stops the countdown routine; the flag follows so a later validation restarts it.
  cooldown = false;
}

void GetFreeCoin::OnApplicationPause(bool paused) {
  if (paused) {
    if (cooldown) {
      // A routine stopped from outside does not reach its own reset of the flag, so it is cleared
      // here. After resume the countdown starts anew from the saved moment, which makes the time
      // away count.
      cooldown = false;
      StopCoroutine(cooldowing);
    }
    return;
  }
  StartInitialize();
}

void GetFreeCoin::StartInitialize() {
  if (freeCoinData && config) StartCoroutine(Initialize());
}

Routine GetFreeCoin::Initialize() {
  auto reply = std::make_shared<TimeReply>();
  std::string url = TimeUrl();
  HttpClient::Shared().Get(url, [reply, url](const HttpResult& result) {
    reply->done = true;
    if (!result.ok) {
      Log::Warning("the time service at ", url, " did not answer (", result.error,
                   "); free diamonds keep their saved state");
      return;
    }
    reply->seconds = ParseTimeReply(result.body);
    if (!reply->seconds)
      Log::Warning("the time service at ", url, " answered '", Excerpt(result.body),
                   "', which is not a time in seconds; treated as no answer");
  });
  while (!reply->done) co_await NextFrame();
  // Without a usable time the saved flag and count stay as they are, but the validation below
  // still runs so that the buttons match them.
  if (reply->seconds) {
    using namespace std::chrono;
    auto sinceEpoch = duration_cast<system_clock::duration>(duration<double>(*reply->seconds));
    ApplyNetworkTime(Clock::ToLocal(Clock::TimePoint(sinceEpoch)));
  }
  FreeCashValidate();
}

void GetFreeCoin::ApplyNetworkTime(const LocalDateTime& now) {
  currentTime = now;
  // Must be taken together with currentTime, because ClaimMoment adds the monotonic time passed
  // since this reading.
  currentTimeFetched_ = Clock::SteadySeconds();
  std::optional<LocalDateTime> lastFree = ParseMoment(freeCoinData->lastTimeGetFree);
  if (!lastFree && !freeCoinData->lastTimeGetFree.empty())
    Log::Warning("the moment of the last free claim '", freeCoinData->lastTimeGetFree,
                 "' cannot be read; counting it as another day");
  // The flag is only raised here and is cleared by GetFreeCash, so an unclaimed offer stays open
  // but does not add up over several days.
  if (!lastFree || IsNewDay(*lastFree, now)) freeCoinData->free = true;

  if (freeCoinData->watchAds == Tuning().watchAdLimited) {
    // An unreadable moment counts as long ago, so the videos cannot stay locked for good.
    std::optional<LocalDateTime> lastAd = ParseMoment(freeCoinData->lastTimeWatchAd);
    // With a cooldown of 600 seconds, a gap of 600 resets the count and a gap of 599 does not.
    if (!lastAd || Tuning().cooldownPerAds <= SecondsBetween(*lastAd, now)) freeCoinData->watchAds = 0;
  }
}

LocalDateTime GetFreeCoin::ClaimMoment() const {
  if (!currentTime) return Clock::LocalNow();
  // The monotonic clock runs on however the device clock is set.
  double since = std::max(0.0, Clock::SteadySeconds() - currentTimeFetched_);
  // An answer of 12:00:00 fetched 90 seconds ago gives 12:01:30.
  return LocalDateTime::FromCivilSeconds(currentTime->ToCivilSeconds() + since);
}

void GetFreeCoin::FreeCashValidate() {
  if (!freeCoinData || !config) return;
  // The free claim takes precedence: the video button appears only once the claim is used.
  bool free = freeCoinData->free;
  Show(freeCashButton, free);
  Show(watchAdsButton, !free);
  for (GameObject* marker : notification) Show(marker, free);
  bool limitReached = freeCoinData->watchAds == Tuning().watchAdLimited;
  Show(watchAdsLabel, !limitReached);
  if (watchAdsRemaining) Show(watchAdsRemaining->gameObject(), limitReached);
  // The flag keeps repeated validations from starting a second countdown beside the running one.
  if (limitReached && !cooldown) cooldowing = StartCoroutine(Cooldown());
}

Routine GetFreeCoin::Cooldown() {
  cooldown = true;
  long long length = std::max(0, Tuning().cooldownPerAds);
  std::optional<LocalDateTime> lastAd = ParseMoment(freeCoinData->lastTimeWatchAd);
  // With a length of 600 and the last video 200 seconds ago, 400 seconds are left. An unreadable
  // moment counts as fully elapsed, so the loop is skipped. A device clock set back makes elapsed
  // negative, and the clamp then limits the wait to the full length.
  long long elapsed = lastAd ? SecondsBetween(*lastAd, Clock::LocalNow()) : length;
  long long left = std::clamp(length - elapsed, 0LL, length);
  while (left >= 1) {
    GameUtilities::String::ToText(watchAdsRemaining, GameUtilities::DateTime::Convert(static_cast<int>(left)));
    co_await waitForSeconds;
    left -= 1;
  }
  cooldown = false;
  Show(watchAdsLabel, true);
  if (watchAdsRemaining) Show(watchAdsRemaining->gameObject(), false);
  // The videos open again here without another request to the time service.
  freeCoinData->watchAds = 0;
}

void GetFreeCoin::GetFreeCash() {
  if (!freeCoinData || !config) return;
  freeCoinData->free = false;
  // Stamped with the network's time when one is known, so a device clock moved ahead cannot
  // make the claim look a day old at the next start.
  freeCoinData->lastTimeGetFree = Culture::Current().FormatDateTime(ClaimMoment());
  Reward();
  FreeCashValidate();
}

void GetFreeCoin::WatchAdsFreeCash() {
  AdsControl* ads = AdsControl::Instance();
  if (!ads || !ads->GetRewardAvailable()) {
    if (Notification::instance) Notification::instance->Warning("No available video at the moment.");
    PlaySound("Notification");
    return;
  }
  // The video may end after this component is gone; the reference then yields null and nothing is
  // paid.
  ComponentRef<GetFreeCoin> self(this);
  ads->PlayDelegateRewardVideo([self](bool watched) {
    if (!watched) return;  // a skipped or failed video pays nothing and uses up no video
    if (GetFreeCoin* freeCoin = self.get()) freeCoin->RewardVideo();
  });
}

void GetFreeCoin::RewardVideo() {
  if (!freeCoinData || !config) return;
  int limit = Tuning().watchAdLimited;
  if (freeCoinData->watchAds == limit) return;  // a late video after the limit pays nothing
  ++freeCoinData->watchAds;
  // Only the video that reaches the limit is stamped: with a limit of 3, the first two leave the
  // moment alone. The stamp must precede FreeCashValidate, whose countdown reads it.
  if (freeCoinData->watchAds == limit) freeCoinData->lastTimeWatchAd = GameUtilities::DateTime::Now();
  Reward();
  FreeCashValidate();
  if (Tracking::instance) Tracking::instance->Ads_Impress("reward", "GetFreeDiamond");
}

void GetFreeCoin::Reward() {
  int bonus = Tuning().diamondBonus;
  if (GameManager* game = GameManager::Instance()) game->SetDiamond(bonus);
  if (Notification::instance)
    Notification::instance->Warning("Received <color=#00FFDFFF>" + std::to_string(bonus) + "</color> diamond");
  PlaySound("Rewarded");
}

std::string GetFreeCoin::TimeUrl() { return "http://" + Settings::Current().timeServiceHost + kTimePath; }

std::optional<double> GetFreeCoin::ParseTimeReply(std::string_view body) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!body.empty() && isSpace(body.front())) body.remove_prefix(1);
  while (!body.empty() && isSpace(body.back())) body.remove_suffix(1);
  std::optional<double> seconds = Culture::Current().ParseNumber(body);
  // NaN would pass both range comparisons, so finiteness is tested separately. The bounds keep the
  // later calendar conversion within its range: 86400 is accepted as the start of 2 January 1970,
  // and -5 is rejected.
  if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds > kLastSecond) return std::nullopt;
  return seconds;
}

// Calendar dates decide, not elapsed hours: a claim at 23:59 is from another day two minutes
// later, while one at 00:01 still blocks at 23:59 that evening.
bool GetFreeCoin::IsNewDay(const LocalDateTime& lastClaim, const LocalDateTime& now) {
  return lastClaim.day != now.day || lastClaim.month != now.month;
}

std::string GetFreeCoin::CurrentTimeText() const {
  return currentTime ? Culture::Current().FormatDateTime(*currentTime) : std::string();
}
