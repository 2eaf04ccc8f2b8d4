/*
 * Turns one line of text into one engine command and its outcome into one line of JSON. Handle
 * repairs the UTF-8, Tokenize splits the line, Run dispatches on the first word, and Handle packs
 * the value or the error. Failure travels in the error string: once it is non-empty, the returned
 * value is ignored. Tokenize marks a quoted word with a leading \x01 byte, which Plain strips and
 * ToArgument takes to mean a text. Commands from AddCommand sit in one map shared by all consoles
 * and are looked up after the built-in names.
 */
#include "platform/Console.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Excerpt.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"
#include "platform/Registry.h"
#include "platform/Resolved.h"
#include "platform/Scene.h"

namespace {
struct Extra {
  std::string usage;
  Console::Handler handler;
};
// Built on first use, so AddCommand works even from the static initialisers of other source files.
std::map<std::string, Extra, std::less<>>& Extras() {
  static std::map<std::string, Extra, std::less<>> extras;
  return extras;
}

std::optional<double> ParseNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The whole word must be consumed, so "12abc" is refused. The finite test turns away "inf",
  // "nan" and overflowing input such as "1e999", which strtod would let through.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 for a stray or broken byte.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range; it excludes overlongs and surrogates
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;
    // F4 90 and above would lie past U+10FFFF, the last code point.
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as broken.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
  }
  return n;
}

// JSON texts must be UTF-8: a broken byte in a command becomes U+FFFD before it reaches the game,
// so neither an answer nor anything the game later saves can fail on it.
std::string ValidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t n = Utf8SequenceLength(s, i);
    if (n == 0) {
      // One bad byte is replaced at a time and scanning resumes right after it, so a good
      // character behind a broken lead byte survives: C3 41 becomes U+FFFD and "A".
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

// Returns a reference even without a scene, so the caller must test error before using it; the
// placeholder only gives the reference something to bind to. error has to be empty on entry for
// that test to mean anything.
Scene& RequireScene(std::string& error) {
  static Scene none("<none>");
  Scene* s = Scene::Current();
  if (!s) error = "no scene is loaded";
  return s ? *s : none;
}

constexpr size_t kLongestError = 600;

const char* kHelp =
    "tick S | call Target.Operation [args] | get Target.field | pause | resume | quit | clock +S|-S | "
    "prefs KEY | key NAME down|up | mouse X Y | mouse left|right down|up | help";
}  // namespace

// Zero, negative and NaN steps fall back to 1/60, which keeps the division in tick meaningful.
Console::Console(double dt) : dt_(dt > 0 ? dt : 1.0 / 60.0) {}

// Adding a name again replaces its earlier entry. A name that Run handles itself is not reached
// here, because the map is searched last.
void Console::AddCommand(const std::string& name, std::string usage, Handler handler) {
  Extras()[name] = {std::move(usage), std::move(handler)};
}

// A quote opens a quoted word just at the start of a word; inside a bare word it is an ordinary
// character. A closing quote ends the word at once, so "a"b gives two words. On failure, out still
// holds the words read before the unclosed quote.
bool Console::Tokenize(std::string_view line, std::vector<std::string>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size()) {
          word += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          word += c;
        }
      }
      if (!closed) {
        error = "unclosed quote";
        return false;
      }
      // Quoted words stay texts even when they look like numbers.
      out.push_back("\x01" + word);
      continue;
    }
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    out.push_back(word);
  }
  return true;
}

static std::string Plain(const std::string& word) { return !word.empty() && word[0] == '\x01' ? word.substr(1) : word; }

// The order of the tests decides the type: quoted text, booleans, signed whole number, unsigned
// whole number, floating point, then plain text. 12 becomes a number while "12" in quotes stays a
// text.
Json Console::ToArgument(const std::string& word) {
  if (!word.empty() && word[0] == '\x01') return Json(word.substr(1));
  if (word == "true") return true;
  if (word == "false") return false;
  // Whole numbers stay exact to the last digit so that the receiving type can refuse one it cannot hold.
  const char* first = word.data();
  const char* last = first + word.size();
  long long whole = 0;
  // 9223372036854775808 overflows here and is caught by the unsigned attempt below;
  // 18446744073709551616 overflows both and becomes a double. from_chars takes no leading plus, so
  // +5 also ends up as a double.
  if (auto [end, ec] = std::from_chars(first, last, whole); ec == std::errc() && end == last) return Json(whole);
  unsigned long long big = 0;
  if (auto [end, ec] = std::from_chars(first, last, big); ec == std::errc() && end == last) return Json(big);
  if (auto v = ParseNumber(word)) return Json(*v);
  return Json(word);
}

std::string Console::Handle(std::string_view line) {
  std::vector<std::string> words;
  std::string error;
  Json value;
  if (Tokenize(ValidUtf8(line), words, error)) {
    if (words.empty()) {
      error = "empty command (try help)";
    } else {
      // A failing command answers like any other bad command instead of ending the game unsaved.
      try {
        value = Run(words, error);
      } catch (const std::exception& e) {
        error = std::string("the command failed: ") + e.what();
      }
    }
  }
  // Every error quotes its input through Excerpt; this bounds any text that slipped past.
  if (error.size() > kLongestError) error = Excerpt(error, kLongestError);
  Json answer = error.empty() ? Json{{"ok", true}, {"value", value}} : Json{{"ok", false}, {"error", error}};
  // Texts from handlers or exceptions may still hold broken UTF-8. The replace handler substitutes
  // it, where the default would throw outside the try block above.
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Console::Run(const std::vector<std::string>& w, std::string& error) {
  const std::string cmd = Plain(w[0]);
  // Counts the command word itself, so a command with one argument needs 2.
  auto need = [&](size_t n, const char* usage) {
    if (w.size() == n) return true;
    error = std::string("usage: ") + usage;
    return false;
  };
  if (cmd == "help") {
    std::string all = kHelp;
    for (const auto& [name, extra] : Extras()) all += " | " + extra.usage;
    return all;
  }
  // Runs whole frames and drops the rest: 0.04 s at 1/60 is 2.4 frames, so two run. The 1e-9 added
  // before the floor keeps a quotient that lands just under a whole number from losing a frame.
  if (cmd == "tick") {
    if (!need(2, "tick SECONDS")) return nullptr;
    auto s = ParseNumber(Plain(w[1]));
    if (!s || *s < 0 || *s > 1e7) {
      error = "tick needs a number of seconds between 0 and 10000000, got '" + Excerpt(Plain(w[1])) + "'";
      return nullptr;
    }
    // A whole number of frames; 1 second at 1/60 is exactly 60 frames.
    auto frames = static_cast<long long>(std::floor(*s / dt_ + 1e-9));
    // A quit (a signal, or the game itself) ends a long tick early so the runner can save and stop.
    long long done = 0;
    while (done < frames && !Application::quitRequested()) {
      Engine::Frame(dt_);
      ++done;
    }
    // The frames already run are not undone; the error tells how many there were.
    if (done < frames) {
      error = "tick stopped after " + std::to_string(done) + " of " + std::to_string(frames) +
              " frames: the game is quitting";
      return nullptr;
    }
    return frames;
  }
  if (cmd == "call") {
    if (w.size() < 2) {
      error = "usage: call Target.Operation [args…]";
      return nullptr;
    }
    std::vector<Json> args;
    for (size_t i = 2; i < w.size(); ++i) args.push_back(ToArgument(w[i]));
    Scene& scene = RequireScene(error);
    if (!error.empty()) return nullptr;
    return Registry::Instance().Call(scene, Plain(w[1]), args, error);
  }
  if (cmd == "get") {
    if (!need(2, "get Target.field")) return nullptr;
    Scene& scene = RequireScene(error);
    if (!error.empty()) return nullptr;
    Resolved r = Registry::Instance().Get(scene, Plain(w[1]), error);
    // The error is tested first, so a failed lookup is not converted.
    return error.empty() ? Registry::ToJson(r) : Json(nullptr);
  }
  if (cmd == "pause" || cmd == "resume") {
    if (!need(1, cmd.c_str())) return nullptr;
    Application::SetPaused(cmd == "pause");
    return nullptr;
  }
  if (cmd == "quit") {
    if (!need(1, "quit")) return nullptr;
    Application::NotifyQuit();
    quit_ = true;
    return nullptr;
  }
  if (cmd == "clock") {
    if (!need(2, "clock +SECONDS|-SECONDS")) return nullptr;
    std::string a = Plain(w[1]);
    // The sign is required: a bare 3600 is refused, and so is a lone + or -.
    auto s = (a.size() > 1 && (a[0] == '+' || a[0] == '-')) ? ParseNumber(a) : std::nullopt;
    if (!s) {
      error = "clock needs a signed number of seconds such as +3600 or -60, got '" + Excerpt(a) + "'";
      return nullptr;
    }
    if (!Clock::Advance(*s)) {
      error = "clock cannot move by " + Excerpt(a) + " seconds: the device clock would leave 1970-01-01 to 2200-01-01 UTC";
      return nullptr;
    }
    return Clock::UnixSeconds();
  }
  if (cmd == "prefs") {
    if (!need(2, "prefs KEY")) return nullptr;
    PreferenceStore* store = PreferenceStore::Current();
    if (!store) {
      error = "no preference store is open";
      return nullptr;
    }
    auto raw = store->RawValue(Plain(w[1]));
    // A key without a value answers ok with null, not with an error.
    return raw ? Json(*raw) : Json(nullptr);
  }
  if (cmd == "key") {
    if (!need(3, "key NAME down|up")) return nullptr;
    auto key = EnumFromName<KeyCode>(Plain(w[1]));
    std::string state = Plain(w[2]);
    if (!key) {
      error = "unknown key '" + Excerpt(Plain(w[1])) + "' (names like A, Space, LeftShift, LeftArrow, Alpha1)";
      return nullptr;
    }
    if (state != "down" && state != "up") {
      error = "key state must be down or up, got '" + Excerpt(state) + "'";
      return nullptr;
    }
    Input::SetKey(*key, state == "down");
    return nullptr;
  }
  if (cmd == "mouse") {
    // Both forms have three words, so the button names are tried before the coordinates. Words
    // that fit neither form fall through to the usage error.
    if (w.size() == 3 && (Plain(w[1]) == "left" || Plain(w[1]) == "right")) {
      std::string state = Plain(w[2]);
      if (state != "down" && state != "up") {
        error = "mouse button state must be down or up, got '" + Excerpt(state) + "'";
        return nullptr;
      }
      Input::SetMouseButton(Plain(w[1]) == "left" ? 0 : 1, state == "down");
      return nullptr;
    }
    if (w.size() == 3) {
      auto x = ParseNumber(Plain(w[1])), y = ParseNumber(Plain(w[2]));
      if (x && y) {
        Input::SetMousePosition({static_cast<float>(*x), static_cast<float>(*y)});
        return nullptr;
      }
    }
    error = "usage: mouse X Y | mouse left|right down|up (X, Y in canvas pixels, y down)";
    return nullptr;
  }
  if (auto it = Extras().find(cmd); it != Extras().end()) {
    std::vector<std::string> args;
    // Handlers get the words without the quote mark, so they cannot tell "5" in quotes from 5.
    for (size_t i = 1; i < w.size(); ++i) args.push_back(Plain(w[i]));
    return it->second.handler(args, error);
  }
  error = "unknown command '" + Excerpt(cmd) + "' (try help)";
  return nullptr;
}
