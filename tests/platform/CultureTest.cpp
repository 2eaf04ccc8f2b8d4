/*
 * Checks how cultures write and read dates and numbers as text, and how one of them becomes the
 * current culture. Tables pair a culture name with a value and its text, and the tests look the
 * culture up through one shared helper before they format, parse or do both. Formatting is held to
 * one exact spelling, while parsing is checked for the variants it accepts and for those it
 * refuses. The last tests change process-wide state, namely the current culture and two
 * environment variables, so they run in a fixture that sets the culture back.
 */
#include "platform/Culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// An unknown name records a failure without ending the test, so the current culture stands in to
// give the caller a valid reference instead of a dereferenced null.
const Culture& Get(const char* name) {
  const Culture* culture = Culture::Find(name);
  EXPECT_NE(culture, nullptr) << name;
  return culture ? *culture : Culture::Current();
}

// Used in both directions: text is the exact output for moment, and parsing text must give moment
// back.
struct DateCase {
  const char* culture;
  LocalDateTime moment;
  const char* text;
};

// Midnight and noon are the edges of the 12-hour clock: hour 0 is written as 12 AM and hour 12 as
// 12 PM, while 13:05:09 becomes 1:05:09 PM. Cultures differ in padding as well as in order and
// separators: 5 January is 1/5 in en-US, 05/01 in en-GB, and 01/05 in ja-JP, where the hour still
// stays unpadded. Years are padded to four digits, so 987 gives 0987.
const DateCase dateCases[] = {
    {"en-US", {2026, 12, 18, 9, 10, 15}, "12/18/2026 9:10:15 AM"},
    {"en-US", {2026, 1, 5, 0, 0, 0}, "1/5/2026 12:00:00 AM"},
    {"en-US", {2026, 1, 5, 12, 0, 0}, "1/5/2026 12:00:00 PM"},
    {"en-US", {2026, 7, 4, 23, 59, 59}, "7/4/2026 11:59:59 PM"},
    {"en-US", {2026, 7, 4, 13, 5, 9}, "7/4/2026 1:05:09 PM"},
    {"en-GB", {2026, 12, 18, 9, 10, 15}, "18/12/2026 09:10:15"},
    {"en-GB", {2026, 1, 5, 0, 0, 0}, "05/01/2026 00:00:00"},
    {"de-DE", {2026, 12, 18, 9, 10, 15}, "18.12.2026 09:10:15"},
    {"de-DE", {2024, 2, 29, 23, 0, 1}, "29.02.2024 23:00:01"},
    {"fr-FR", {2026, 12, 18, 9, 10, 15}, "18/12/2026 09:10:15"},
    {"ja-JP", {2026, 12, 18, 9, 10, 15}, "2026/12/18 9:10:15"},
    {"ja-JP", {2026, 1, 5, 0, 0, 0}, "2026/01/05 0:00:00"},
    {"es-ES", {2026, 12, 18, 9, 10, 15}, "18/12/2026 9:10:15"},
    {"zh-CN", {2026, 1, 5, 9, 10, 15}, "2026/1/5 9:10:15"},
    {"en-US", {987, 3, 4, 5, 6, 7}, "3/4/0987 5:06:07 AM"},
};

TEST(CultureTest, DateTimeTextRoundTrips) {
  for (const DateCase& c : dateCases) {
    const Culture& culture = Get(c.culture);
    EXPECT_EQ(culture.FormatDateTime(c.moment), c.text) << c.culture;
    auto parsed = culture.ParseDateTime(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.culture << " " << c.text;
    EXPECT_EQ(*parsed, c.moment) << c.culture << " " << c.text;
  }
}

// Needs no expected text, so a culture added to Names() is covered without a new table row. Three
// of the four days lie above 12, so a day and month swapped in one direction cannot pass for a
// valid date.
TEST(CultureTest, EveryCultureReadsItsOwnTextBack) {
  const LocalDateTime moments[] = {{2026, 12, 18, 9, 10, 15}, {2027, 1, 1, 0, 0, 0},
                                   {2026, 6, 30, 12, 30, 0}, {1999, 12, 31, 23, 59, 59}};
  for (const std::string& name : Culture::Names()) {
    const Culture& culture = Get(name.c_str());
    for (const LocalDateTime& m : moments) {
      auto parsed = culture.ParseDateTime(culture.FormatDateTime(m));
      ASSERT_TRUE(parsed.has_value()) << name << " " << culture.FormatDateTime(m);
      EXPECT_EQ(*parsed, m) << name;
    }
  }
}

// Padding may be missing or extra, the designator may be lower case, and blanks around the whole
// text are ignored. The 12-hour value is still converted: 9:10:15 pm gives hour 21.
TEST(CultureTest, DateTimeParseIsLenientAboutLeadingZeros) {
  struct Case { const char* culture; const char* text; LocalDateTime moment; } cases[] = {
      {"en-US", "01/05/2026 09:10:15 AM", {2026, 1, 5, 9, 10, 15}},
      {"en-US", "12/18/2026 9:10:15 pm", {2026, 12, 18, 21, 10, 15}},
      {"de-DE", "5.1.2026 9:0:5", {2026, 1, 5, 9, 0, 5}},
      {"ja-JP", "2026/1/5 09:10:15", {2026, 1, 5, 9, 10, 15}},
      {"en-GB", " 18/12/2026 09:10:15 ", {2026, 12, 18, 9, 10, 15}},
  };
  for (const auto& c : cases) {
    auto parsed = Get(c.culture).ParseDateTime(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.culture << " " << c.text;
    EXPECT_EQ(*parsed, c.moment) << c.text;
  }
}

// Leniency ends at the structure: separators, field count, the four-digit year and single inner
// spaces must match, and a sign is no digit. Ranges follow the calendar, so 31 April fails just as
// 29 February 2026 does.
TEST(CultureTest, BadDateTimeTextsAreRejected) {
  struct Case { const char* culture; const char* text; } cases[] = {
      {"en-US", ""},
      {"en-US", "12/18/2026 9:10:15"},          // designator missing
      {"en-US", "12/18/2026 9:10:15 AMX"},      // trailing junk
      {"en-US", "12/18/2026 9:10:15 AM x"},
      {"en-US", "13/18/2026 9:10:15 AM"},       // month 13
      {"en-US", "2/29/2026 9:10:15 AM"},        // not a leap year
      {"en-US", "12/18/2026 0:10:15 AM"},       // 12-hour clock has no 0
      {"en-US", "12/18/2026 13:10:15 PM"},
      {"en-US", "12/18/2026 9:60:15 AM"},
      {"en-US", "12/18/2026 9:10:61 AM"},
      {"en-US", "12/18/20266 9:10:15 AM"},
      {"en-US", "12-18-2026 9:10:15 AM"},
      {"en-US", "18/12/2026 09:10:15"},         // another culture's form
      {"en-GB", "12/18/2026 9:10:15 AM"},
      {"de-DE", "18/12/2026 09:10:15"},
      {"de-DE", "18.12.2026 24:00:00"},
      {"de-DE", "31.04.2026 10:00:00"},
      {"ja-JP", "2026/12/18 9:10"},
      {"ja-JP", "2026/12/18 9:10:15.5"},
      {"fr-FR", "00/12/2026 09:10:15"},
      {"fr-FR", "18/12/0000 09:10:15"},
      {"fr-FR", "18/12/2026  09:10:15"},
      {"fr-FR", "+8/12/2026 09:10:15"},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(Get(c.culture).ParseDateTime(c.text).has_value()) << c.culture << " '" << c.text << "'";
}

// Shared by the formatting and parsing tables; text is the expected output in the first and the
// input in the second.
struct NumberCase {
  const char* culture;
  double value;
  const char* text;
};

// At most 15 significant digits are written: 0.1 + 0.2, which is not exactly 0.3 in binary, still
// gives 0.3, and 2/3 ends in a rounded 7. Exponent form begins at 1e15, while 999999999999999 is
// written out; at the small end 0.0001 stays plain and 0.00001 becomes 1E-05. Negative zero loses
// its sign.
TEST(CultureTest, NumbersInTheGeneralForm) {
  const NumberCase cases[] = {
      {"en-US", 12.0, "12"},
      {"en-US", 1.5, "1.5"},
      {"de-DE", 1.5, "1,5"},
      {"fr-FR", -0.25, "-0,25"},
      {"en-US", 0.1 + 0.2, "0.3"},
      {"en-US", -1500, "-1500"},
      {"de-DE", -1500, "-1500"},
      {"en-US", 0, "0"},
      {"en-US", -0.0, "0"},
      {"en-US", 1234567.125, "1234567.125"},
      {"en-US", 999999999999999, "999999999999999"},
      {"en-US", 1e15, "1E+15"},
      {"en-US", 1e20, "1E+20"},
      {"de-DE", 2.5e20, "2,5E+20"},
      {"en-US", 1.0 / 3.0, "0.333333333333333"},
      {"en-US", 2.0 / 3.0, "0.666666666666667"},
      {"en-US", 0.0001, "0.0001"},
      {"en-US", 0.00001, "1E-05"},
      {"en-US", 1766049015.25, "1766049015.25"},
      {"en-US", 123456789012345678.0, "1.23456789012346E+17"},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(Get(c.culture).FormatNumber(c.value), c.text) << c.culture << " " << c.value;
}

// These names go one way only: ParseNumber refuses NaN and Infinity, so such values do not
// round-trip.
TEST(CultureTest, NonFiniteNumbersHaveNames) {
  const Culture& us = Get("en-US");
  EXPECT_EQ(us.FormatNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(us.FormatNumber(std::numeric_limits<double>::infinity()), "Infinity");
  EXPECT_EQ(us.FormatNumber(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(CultureTest, NumbersParseBack) {
  const NumberCase cases[] = {
      {"en-US", 12, "12"},         {"en-US", 1.5, "1.5"},        {"de-DE", 1.5, "1,5"},
      {"en-US", -1500, "-1500"},   {"en-US", 7, "+7"},           {"en-US", 0.5, ".5"},
      {"en-US", 3, "3."},          {"en-US", 1e20, "1E+20"},     {"de-DE", 2.5e-5, "2,5e-05"},
      {"en-US", 1766049015.123, " 1766049015.123\n"},
  };
  for (const NumberCase& c : cases) {
    auto parsed = Get(c.culture).ParseNumber(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.culture << " '" << c.text << "'";
    EXPECT_DOUBLE_EQ(*parsed, c.value) << c.text;
  }
  // Text with 15 digits can lose the last bits of a double, so equality would be too strict. The
  // tolerance scales with v: 0.1 + 0.2 comes back as 0.3, off by about 5.6e-17, where 3e-15 is
  // allowed.
  for (double v : {0.1 + 0.2, -1500.0, 1e-7, 123456.789, 4.5e200}) {
    for (const char* name : {"en-US", "de-DE"}) {
      auto parsed = Get(name).ParseNumber(Get(name).FormatNumber(v));
      ASSERT_TRUE(parsed.has_value());
      EXPECT_NEAR(*parsed, v, std::abs(v) * 1e-14) << name;
    }
  }
}

// A group separator is refused, not skipped, so 1,000 in en-US is neither 1000 nor 1. Spellings
// that strtod would take, such as inf and 0x10, fail too, and 1e999 is an error because it exceeds
// the range of double.
TEST(CultureTest, BadNumberTextsAreRejected) {
  struct Case { const char* culture; const char* text; } cases[] = {
      {"en-US", ""},      {"en-US", " "},       {"en-US", "-"},       {"en-US", "."},
      {"en-US", "1,5"},   {"en-US", "1,000"},   {"de-DE", "1.5"},     {"de-DE", "1.000,5"},
      {"en-US", "12abc"}, {"en-US", "1e"},      {"en-US", "1e+"},     {"en-US", "--1"},
      {"en-US", "NaN"},   {"en-US", "inf"},     {"en-US", "Infinity"}, {"en-US", "0x10"},
      {"en-US", "1e999"}, {"en-US", "1 2"},     {"en-US", "1.5.2"},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(Get(c.culture).ParseNumber(c.text).has_value()) << c.culture << " '" << c.text << "'";
}

// TearDown also runs after a failed assertion, so a culture chosen here does not leak into later
// tests.
class CultureChoice : public ::testing::Test {
 protected:
  void TearDown() override { Culture::SetCurrent("en-US"); }
};

TEST_F(CultureChoice, SetCurrentKnownAndUnknownNames) {
  EXPECT_TRUE(Culture::SetCurrent("de-DE"));
  EXPECT_EQ(Culture::Current().Name(), "de-DE");
  EXPECT_EQ(Culture::Current().FormatNumber(1.5), "1,5");
  EXPECT_FALSE(Culture::SetCurrent("xx-YY"));
  EXPECT_EQ(Culture::Current().Name(), "de-DE");  // unchanged
  // Case and the underscore do not matter when looking a name up, but Name() reports the culture's
  // own spelling.
  EXPECT_TRUE(Culture::SetCurrent("ja_jp"));
  EXPECT_EQ(Culture::Current().Name(), "ja-JP");
}

// The encoding after the dot and the modifier after the @ are ignored. A region without a culture
// of its own falls back to its language, so fr_CA gives fr-FR and en_AU gives en-US; null means
// that nothing matched.
TEST_F(CultureChoice, LocaleNamesMapToCultures) {
  struct Case { const char* locale; const char* culture; } cases[] = {
      {"de_DE.UTF-8", "de-DE"}, {"en_GB.utf8", "en-GB"}, {"fr_CA.UTF-8", "fr-FR"},
      {"ja_JP", "ja-JP"},       {"de_AT@euro", "de-DE"}, {"en_AU.UTF-8", "en-US"},
      {"en", "en-US"},          {"C", nullptr},          {"POSIX", nullptr},
      {"C.UTF-8", nullptr},     {"xx_YY.UTF-8", nullptr}, {"", nullptr},
  };
  for (const auto& c : cases) {
    const Culture* found = Culture::FromLocaleName(c.locale);
    if (c.culture) {
      ASSERT_NE(found, nullptr) << c.locale;
      EXPECT_EQ(found->Name(), c.culture) << c.locale;
    } else {
      EXPECT_EQ(found, nullptr) << c.locale;
    }
  }
}

TEST_F(CultureChoice, EnvironmentPicksTheCulture) {
  // Copies the value, since a later setenv may invalidate the pointer from getenv, and keeps unset
  // apart from empty so that restore can unset the variable again.
  auto save = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) setenv(name, v->c_str(), 1); else unsetenv(name);
  };
  auto all = save("LC_ALL"), lang = save("LANG");

  // An LC_ALL inherited from the shell would override LANG and hide what this step checks.
  unsetenv("LC_ALL");
  setenv("LANG", "fr_FR.UTF-8", 1);
  Culture::InitFromEnvironment();
  EXPECT_EQ(Culture::Current().Name(), "fr-FR");

  setenv("LC_ALL", "de_DE.UTF-8", 1);  // LC_ALL overrides LANG
  Culture::InitFromEnvironment();
  EXPECT_EQ(Culture::Current().Name(), "de-DE");

  // LANG still names French here, so en-US shows that C in LC_ALL neither falls through to LANG
  // nor keeps the earlier de-DE.
  setenv("LC_ALL", "C", 1);
  Culture::InitFromEnvironment();
  EXPECT_EQ(Culture::Current().Name(), "en-US");

  // The checks above are EXPECT, which do not return early, so the variables are put back even
  // after a mismatch.
  restore("LC_ALL", all);
  restore("LANG", lang);
}

}  // namespace
