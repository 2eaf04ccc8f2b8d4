#pragma once
// The short texts the game shows for amounts and durations, the seconds since a stored moment,
// and the one way a text element is written. Called as GameUtilities::Currencies::Convert(...).

#include <array>
#include <string>
#include <string_view>

class Text;

struct GameUtilities {
  struct Currencies {
    // Entry i stands for 1000^(i + 1): "K" 10^3 ... "T" 10^12, "aa" 10^15 ... "az" 10^90.
    static const std::array<std::string_view, 30> format;

    // Money text: below 1000 the whole amount (negative amounts are never shortened), above it
    // one decimal under 100 of a unit and none from 100 ("1.2K", "123K", "4.5M", "7aa").
    static std::string Convert(double input);
  };

  struct DateTime {
    // Duration text in at most two units without spaces ("45s", "1m1s", "1h5m", "2d7h").
    static std::string Convert(int second);
    // Whole seconds from a stored local date-time text to now (ties to even); 0 for an empty or
    // unreadable text, negative for a moment in the future.
    static int Offline(const std::string& dateTime);
    // The present local date and time as stored text, in the current culture's general form.
    static std::string Now();
  };

  struct String {
    // Every write of a text element goes through here, through one reused builder.
    static void ToText(Text* text, const std::string& content);

   private:
    static std::string& Builder();
  };
};

// A write to a readout a scene may leave out (a location built without its timer text): an unset
// one is skipped quietly, where String::ToText warns.
inline void Write(Text* text, const std::string& content) {
  if (text) GameUtilities::String::ToText(text, content);
}
