/*
 * Turns amounts and durations into short text, measures the seconds since a stored moment, and
 * writes text elements. Numbers and dates both go through the current culture, so a moment written
 * by Now can be read back by Offline only under a culture that understands that form. Unreadable
 * input ends in a plain result instead of an error. Text writes share one static string, which has
 * to be empty between calls.
 */
#include "core/GameUtilities.h"

#include <climits>
#include <cmath>

#include "core/Rounding.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Excerpt.h"
#include "platform/Log.h"
#include "platform/ui/Text.h"

const std::array<std::string_view, 30> GameUtilities::Currencies::format = {
    "K",  "M",  "B",  "T",  "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak",
    "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw", "ax", "ay", "az"};

std::string GameUtilities::Currencies::Convert(double input) {
  const Culture& culture = Culture::Current();
  if (std::isnan(input)) input = 0;  // a broken amount shows as nothing rather than "NaN"
  if (input < 1000) return culture.FormatNumber(RoundToEven(input));
  for (size_t i = 0; i < format.size(); ++i) {
    // Tries each unit from the smallest: 1234567 gives 1234.567 for K, which is too large, then
    // 1.234567 for M, shown as 1.2M.
    double amount = input / std::pow(1000.0, static_cast<double>(i + 1));
    // Compared before rounding, so 999999 shows as 1000K.
    if (amount < 1000) {
      // The limit of 100 is also tested before rounding, so 99.96 takes the one-decimal branch and
      // becomes 100.
      amount = amount < 100 ? RoundToEven(amount, 1) : RoundToEven(amount);
      return culture.FormatNumber(amount) + std::string(format[i]);
    }
  }
  return culture.FormatNumber(input / std::pow(1000.0, static_cast<double>(format.size())));
}

std::string GameUtilities::DateTime::Convert(int second) {
  const Culture& culture = Culture::Current();
  auto number = [&culture](int value) { return culture.FormatNumber(value); };
  int days = second / 86400;
  int hours = second % 86400 / 3600;
  int minutes = second % 3600 / 60;
  int seconds = second % 60;
  // The first unit that applies ends the search, and a zero second unit is dropped: 86700 seconds
  // is one day and five minutes but shows as 1d.
  if (second >= 86400) return number(days) + "d" + (hours >= 1 ? number(hours) + "h" : "");
  if (second % 86400 >= 3600) return number(hours) + "h" + (minutes >= 1 ? number(minutes) + "m" : "");
  if (second % 3600 >= 60) return number(minutes) + "m" + (seconds >= 1 ? number(seconds) + "s" : "");
  return number(seconds) + "s";
}

int GameUtilities::DateTime::Offline(const std::string& dateTime) {
  if (dateTime.empty()) return 0;
  std::optional<LocalDateTime> moment = Culture::Current().ParseDateTime(dateTime);
  if (!moment) {
    Log::Warning("stored time '", Excerpt(dateTime), "' is not a date and time of culture ",
                 Culture::Current().Name(), "; counting no time away");
    return 0;
  }
  // Both sides are local wall-clock readings, so a clock change between them counts as time
  // passed.
  double away = RoundToEven(Clock::LocalNow().ToCivilSeconds() - moment->ToCivilSeconds());
  // Limited while still a double, because converting a double outside the range of int is
  // undefined behaviour.
  if (away >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (away <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(away);
}

std::string GameUtilities::DateTime::Now() {
  return Culture::Current().FormatDateTime(Clock::LocalNow());
}

std::string& GameUtilities::String::Builder() {
  static std::string stringBuilder;
  return stringBuilder;
}

void GameUtilities::String::ToText(Text* text, const std::string& content) {
  if (!text) {
    Log::Warning("text written to a missing text element: '", content, "'");
    return;
  }
  // Appending works only because the previous call left the builder empty; otherwise the old text
  // would come first.
  std::string& builder = Builder();
  builder.append(content);
  text->text.assign(builder);
  builder.clear();  // emptied after every call; its capacity is kept for the next
}
