/*
 * Formats and parses numbers and date-times by the conventions of a fixed table of cultures. An
 * atomic pointer into that table is the current culture; SetCurrent and InitFromEnvironment move
 * it, and Current falls back to the first row while it is unset. Numbers go through to_chars and
 * from_chars, which ignore the C locale, with the decimal separator swapped on the way.
 * FormatDateTime and ParseDateTime walk the same pattern with TokenLength, so they agree on where
 * a field begins and ends.
 */
#include "platform/Culture.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// The order of the rows matters: the first is the default, and a bare language takes its first
// match, so "en" means en-US. The table is not changed after it is built, which keeps pointers to
// its rows valid.
const std::vector<Culture>& Table() {
  static const std::vector<Culture> cultures = {
      {"en-US", '.', "M/d/yyyy h:mm:ss tt"},
      {"en-GB", '.', "dd/MM/yyyy HH:mm:ss"},
      {"de-DE", ',', "dd.MM.yyyy HH:mm:ss"},
      {"fr-FR", ',', "dd/MM/yyyy HH:mm:ss"},
      {"es-ES", ',', "dd/MM/yyyy H:mm:ss"},
      {"it-IT", ',', "dd/MM/yyyy HH:mm:ss"},
      {"pt-BR", ',', "dd/MM/yyyy HH:mm:ss"},
      {"ru-RU", ',', "dd.MM.yyyy H:mm:ss"},
      {"ja-JP", '.', "yyyy/MM/dd H:mm:ss"},
      {"zh-CN", '.', "yyyy/M/d H:mm:ss"},
  };
  return cultures;
}

std::atomic<const Culture*> current{nullptr};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Ignores case and treats _ and - alike, so "de_de" equals "de-DE".
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] == '_' ? '-' : a[i];
    char y = b[i] == '_' ? '-' : b[i];
    if (std::tolower(static_cast<unsigned char>(x)) != std::tolower(static_cast<unsigned char>(y)))
      return false;
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the pattern token at i: a run of the same letter for the known letters, else 1.
size_t TokenLength(const std::string& pattern, size_t i) {
  char c = pattern[i];
  // Separators count one by one even when repeated. "yyyy/MM" splits into tokens of 4, 1 and 2
  // characters.
  if (std::string_view("dMyhHmst").find(c) == std::string_view::npos) return 1;
  size_t j = i;
  while (j < pattern.size() && pattern[j] == c) ++j;
  return j - i;
}

// The width is a minimum: 5 at width 2 gives 05, while 2024 at width 1 is written in full.
void AppendNumber(std::string& out, int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// Reads 1 to maxDigits digits at pos; leading zeros are optional whatever the pattern says.
std::optional<int> ReadNumber(std::string_view text, size_t& pos, size_t maxDigits) {
  size_t start = pos;
  int value = 0;
  // The digit limit, 4 at most from ParseDateTime, also keeps value within an int.
  while (pos < text.size() && IsDigit(text[pos]) && pos - start < maxDigits) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  if (pos == start) return std::nullopt;
  if (pos < text.size() && IsDigit(text[pos])) return std::nullopt;  // too many digits
  return value;
}

bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view word) {
  // pos must not exceed the text's length, or the unsigned subtraction wraps. ParseDateTime keeps
  // to this by advancing pos just over matched text.
  if (word.empty() || text.size() - pos < word.size()) return false;
  return Lower(text.substr(pos, word.size())) == Lower(word);
}

}  // namespace

Culture::Culture(std::string name, char decimalSeparator, std::string dateTimePattern,
                 std::string amDesignator, std::string pmDesignator)
    : name(std::move(name)),
      decimalSeparator(decimalSeparator),
      dateTimePattern(std::move(dateTimePattern)),
      amDesignator(std::move(amDesignator)),
      pmDesignator(std::move(pmDesignator)) {}

const Culture& Culture::Current() {
  const Culture* culture = current.load();
  return culture ? *culture : Table().front();
}

const Culture* Culture::Find(const std::string& name) {
  for (const Culture& culture : Table())
    if (SameName(culture.Name(), name)) return &culture;
  return nullptr;
}

// An unknown name returns false and leaves the current culture as it was.
bool Culture::SetCurrent(const std::string& name) {
  const Culture* culture = Find(name);
  if (!culture) return false;
  current = culture;
  return true;
}

std::vector<std::string> Culture::Names() {
  std::vector<std::string> names;
  for (const Culture& culture : Table()) names.push_back(culture.Name());
  return names;
}

// Cuts the encoding and modifier, then tries the full name and after it the language alone.
// "de_AT" has no row of its own and gets de-DE; "en_AU" gets en-US.
const Culture* Culture::FromLocaleName(std::string_view locale) {
  // "de_DE.UTF-8@euro" -> "de_DE"
  locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
  if (locale.empty()) return nullptr;
  if (const Culture* exact = Find(std::string(locale))) return exact;
  std::string_view language = locale.substr(0, locale.find_first_of("_-"));
  if (language.size() < 2) return nullptr;  // "C" and "POSIX" name no language
  for (const Culture& culture : Table()) {
    std::string_view own = culture.Name();
    if (SameName(own.substr(0, own.find('-')), language)) return &culture;
  }
  return nullptr;
}

void Culture::InitFromEnvironment() {
  const Culture* chosen = nullptr;
  for (const char* variable : {"LC_ALL", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, so an empty LC_ALL leaves the choice to LANG.
    if (value && *value) {
      chosen = FromLocaleName(value);
      break;  // a set variable decides, even when it names no known culture
    }
  }
  current = chosen ? chosen : &Table().front();
}

std::string Culture::FormatNumber(double value) const {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Without this, negative zero would print as "-0".
  if (value == 0) return "0";  // also -0
  char buffer[64];
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3. The general
  // format turns to an exponent for large values, so 1e15 comes out as 1E+15 after the loop below.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::general, 15);
  if (error != std::errc()) return "0";
  std::string text(buffer, end);
  for (char& c : text) {
    if (c == '.') c = decimalSeparator;
    if (c == 'e') c = 'E';
  }
  return text;
}

// Rebuilds the text in the form from_chars reads, checking the grammar on the way. There are no
// group separators: under de-DE "1234,5" is 1234.5, but "1.234,5" stops at the dot and is refused.
std::optional<double> Culture::ParseNumber(std::string_view text) const {
  text = Trim(text);
  std::string plain;  // the same number with '.' as separator, for from_chars
  size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    // A leading plus is dropped because from_chars does not accept one.
    if (text[pos] == '-') plain += '-';
    ++pos;
  }
  size_t digits = 0;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) plain += text[pos];
  if (pos < text.size() && text[pos] == decimalSeparator) {
    plain += '.';
    for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) plain += text[pos];
  }
  // Digits on both sides of the separator are counted together, so ".5" and "5." pass while a lone
  // separator fails.
  if (digits == 0) return std::nullopt;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    plain += 'e';
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) plain += text[pos++];
    size_t exponentDigits = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++exponentDigits) plain += text[pos];
    if (exponentDigits == 0) return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;

  double value = 0;
  auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string Culture::FormatDateTime(const LocalDateTime& moment) const {
  std::string out;
  for (size_t i = 0; i < dateTimePattern.size();) {
    char letter = dateTimePattern[i];
    int width = static_cast<int>(TokenLength(dateTimePattern, i));
    i += width;
    switch (letter) {
      case 'd': AppendNumber(out, moment.day, width); break;
      case 'M': AppendNumber(out, moment.month, width); break;
      case 'y': AppendNumber(out, moment.year, width); break;
      // The 12-hour clock has no zero: hours 0 and 12 both show 12, and 13 shows 1.
      case 'h': AppendNumber(out, moment.hour % 12 == 0 ? 12 : moment.hour % 12, width); break;
      case 'H': AppendNumber(out, moment.hour, width); break;
      case 'm': AppendNumber(out, moment.minute, width); break;
      case 's': AppendNumber(out, moment.second, width); break;
      case 't': out += moment.hour < 12 ? amDesignator : pmDesignator; break;
      default: out.append(width, letter); break;
    }
  }
  return out;
}

// Walks the pattern and the text side by side. Fields the pattern lacks, such as milliseconds,
// keep the defaults of LocalDateTime, and text left over at the end makes the parse fail.
std::optional<LocalDateTime> Culture::ParseDateTime(std::string_view text) const {
  text = Trim(text);
  LocalDateTime moment;
  // Kept apart from moment.hour because the pattern may put the hour before the designator; the
  // two are joined after the loop.
  int hour12 = -1;
  std::optional<bool> afternoon;
  size_t pos = 0;
  for (size_t i = 0; i < dateTimePattern.size();) {
    char letter = dateTimePattern[i];
    size_t width = TokenLength(dateTimePattern, i);
    i += width;
    if (letter == 't') {
      if (StartsWithNoCase(text, pos, amDesignator)) {
        afternoon = false;
        pos += amDesignator.size();
      } else if (StartsWithNoCase(text, pos, pmDesignator)) {
        afternoon = true;
        pos += pmDesignator.size();
      } else {
        return std::nullopt;
      }
      continue;
    }
    if (std::string_view("dMyhHms").find(letter) == std::string_view::npos) {
      if (text.substr(pos, width) != std::string_view(dateTimePattern).substr(i - width, width))
        return std::nullopt;
      pos += width;
      continue;
    }
    // A short year is taken literally: "24" is the year 24, with no century added.
    auto number = ReadNumber(text, pos, letter == 'y' ? 4 : 2);
    if (!number) return std::nullopt;
    switch (letter) {
      case 'd': moment.day = *number; break;
      case 'M': moment.month = *number; break;
      case 'y': moment.year = *number; break;
      case 'h': hour12 = *number; break;
      case 'H': moment.hour = *number; break;
      case 'm': moment.minute = *number; break;
      case 's': moment.second = *number; break;
    }
  }
  if (pos != text.size()) return std::nullopt;
  if (hour12 >= 0) {
    if (hour12 < 1 || hour12 > 12) return std::nullopt;
    // The remainder maps 12 to 0 before the afternoon adds 12: 12 in the morning is hour 0, 12 in
    // the afternoon is 12, and 3 in the afternoon is 15.
    moment.hour = hour12 % 12 + (afternoon.value_or(false) ? 12 : 0);
  }
  // The loop limits digit counts, not ranges, so 31 April or hour 25 is turned away here.
  if (!moment.IsValid()) return std::nullopt;
  return moment;
}
