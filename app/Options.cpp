#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Culture.h"
#include "platform/Excerpt.h"

namespace {

const char* const kConsoleHelp =
    "Console commands (headless): tick S, call Target.Operation [args], get Target.field, record,\n"
    "pause, resume, quit, clock +S|-S, ads ready|unready|status, ads outcome finished|skipped|failed,\n"
    "events, sounds, prefs KEY, key NAME down|up, mouse X Y, mouse left|right down|up, help.\n";

// The whole of text as a number of type N; out of N's range counts as bad, never wraps or clamps.
template <class N>
bool ParseWhole(const std::string& text, N& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Each check answers the rest of the sentence that starts with the option's name, or "" when the
// value is good. An empty value would quietly fall back to the default (an empty --data-dir meant
// the home folder), so every value must have text.
CLI::Validator NotEmpty() {
  return CLI::Validator([](std::string& v) { return v.empty() ? std::string("needs a value, got an empty one") : ""; },
                        "");
}

template <class N>
CLI::Validator WholeNumber() {
  return CLI::Validator(
      [](std::string& v) {
        N n = 0;
        if (ParseWhole(v, n) && n >= 0) return std::string();
        return "needs a whole number from 0 to " + std::to_string(std::numeric_limits<N>::max()) + ", got '" + Excerpt(v) + "'";
      },
      "");
}

CLI::Validator FrameStep() {
  return CLI::Validator(
      [](std::string& v) {
        char* end = nullptr;
        double d = std::strtod(v.c_str(), &end);
        if (!v.empty() && !*end && std::isfinite(d) && d > 0 && d <= 1) return std::string();
        return "needs seconds between 0 and 1, got '" + Excerpt(v) + "'";
      },
      "");
}

// Every option in one place: parsing and --help are both made from these definitions.
struct CommandLine {
  CLI::App app{"Spoonscraper: grow a restaurant tower from the kitchen up.", "idle-restaurant"};
  uint64_t seed = 0;

  explicit CommandLine(Options& o) {
    app.set_help_flag();  // --help is an ordinary flag, so main decides what to print
    app.allow_extras();   // refused below with the game's own message
    app.footer(kConsoleHelp);
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);  // a later value wins
    app.add_flag("-h,--help", o.help, "show this text");
    app.add_flag("--headless", o.headless, "run without a window; read console commands on standard input");
    Text("--scene", o.scene, "NAME", "start in the scene NAME (Loading, Game, Demo, Smoke)")->capture_default_str();
    Text("--data-dir", o.dataDir, "DIR",
         "keep preferences and the event log in DIR (default $XDG_DATA_HOME/idle-restaurant)");
    Text("--assets", o.assetsDir, "DIR", "the game's assets (default share/idle-restaurant beside the program's bin/)");
    Text("--config", o.configPath, "FILE", "tuning values (default configuration.json in the assets)");
    Text("--settings", o.settingsPath, "FILE", "addresses and identifiers (default settings.json in the assets)");
    app.add_option("--seed", seed, "seed the shared random generator")->type_name("N")->check(WholeNumber<uint64_t>());
    Text("--culture", o.culture, "NAME", "number and date culture: " + CultureList());
    app.add_option("--dt", o.dt, "frame step; a window given it steps by it instead of the clock, for repeatable screenshots")->type_name("SECONDS")->default_str("1/60")->check(FrameStep());
    app.add_option("--frames", o.frames, "window: stop after N frames")->type_name("N")->check(WholeNumber<int>());
    Text("--screenshot", o.screenshot, "FILE", "window: save the last frame as PNG before stopping");
    app.add_flag("--stats", o.stats, "window: print frame-time percentiles, CPU and memory at exit (F3 shows them live)");
  }

  CLI::Option* Text(const char* name, std::string& value, const char* type, const std::string& help) {
    return app.add_option(name, value, help)->type_name(type)->check(NotEmpty());
  }
};

// CLI11 names the option before a colon; the game's messages read as one sentence.
std::string Sentence(const CLI::Error& e) {
  std::string text = e.what();
  size_t colon = text.find(": ");
  return colon == std::string::npos ? text : text.substr(0, colon) + " " + text.substr(colon + 2);
}

}  // namespace

std::string CultureList() {
  std::string list;
  for (const std::string& name : Culture::Names()) list += (list.empty() ? "" : ", ") + name;
  return list;
}

std::string UsageText() {
  Options unused;
  return CommandLine(unused).app.help();
}

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  CommandLine line(o);
  // CLI11 reads the arguments from the back.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    line.app.parse(reversed);
  } catch (const CLI::ArgumentMismatch& e) {
    std::string text = e.what();
    error = text.substr(0, text.find(':')) + " needs a value";
    return false;
  } catch (const CLI::ValidationError& e) {
    error = Sentence(e);
    return false;
  } catch (const CLI::ParseError& e) {
    error = Sentence(e) + " (see --help)";
    return false;
  }
  if (!line.app.remaining().empty()) {
    error = "unknown option '" + Excerpt(line.app.remaining().front()) + "' (see --help)";
    return false;
  }
  if (line.app.count("--seed")) o.seed = line.seed;
  o.dtGiven = line.app.count("--dt") > 0;
  return true;
}
