#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"

// A device culture: how numbers and the general date-time text are written and read.
// Cultures are fixed tables; the current one is chosen at start-up and by tests.
class Culture {
 public:
  // dateTimePattern letters: d dd M MM yyyy (date), h hh (12-hour), H HH (24-hour), mm, ss,
  // tt (AM/PM designator); anything else is written as it stands.
  Culture(std::string name, char decimalSeparator, std::string dateTimePattern,
          std::string amDesignator = "AM", std::string pmDesignator = "PM");

  static const Culture& Current();
  // False (and the current culture unchanged) for an unknown name. Accepts "de-DE" and "de_DE".
  static bool SetCurrent(const std::string& name);
  static const Culture* Find(const std::string& name);
  static std::vector<std::string> Names();
  // Picks the culture of LC_ALL or LANG ("de_DE.UTF-8"), matching the language alone when the
  // region is unknown; en-US when neither names a known culture.
  static void InitFromEnvironment();
  // The culture a locale name like "fr_CA.UTF-8" maps to, or nullptr.
  static const Culture* FromLocaleName(std::string_view locale);

  const std::string& Name() const { return name; }
  char DecimalSeparator() const { return decimalSeparator; }

  // General numeric form: up to 15 significant digits, no group separators, no trailing zeros,
  // exponent form ("1E+20") from 10^15 up and below 10^-5.
  std::string FormatNumber(double value) const;
  // Reads what FormatNumber writes (optional sign, exponent, surrounding spaces); rejects group
  // separators, other text and values out of the double range.
  std::optional<double> ParseNumber(std::string_view text) const;

  // The general date and time text ("12/18/2026 9:10:15 AM" in en-US).
  std::string FormatDateTime(const LocalDateTime& moment) const;
  // Reads exactly the FormatDateTime form (leading zeros optional); rejects anything else.
  std::optional<LocalDateTime> ParseDateTime(std::string_view text) const;

 private:
  std::string name;
  char decimalSeparator;
  std::string dateTimePattern;
  std::string amDesignator;
  std::string pmDesignator;
};
