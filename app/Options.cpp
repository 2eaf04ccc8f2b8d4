#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

const char* UsageText() {
  return "usage: idle-restaurant [options]\n"
         "  --help               show this text\n"
         "  --headless           run without a window; read console commands on standard input\n"
         "  --scene NAME         start in the scene NAME (Loading, Game, Demo, Smoke; default Loading)\n"
         "  --data-dir DIR       keep preferences and the event log in DIR\n"
         "                       (default $XDG_DATA_HOME/idle-restaurant or ~/.local/share/idle-restaurant)\n"
         "  --assets DIR         the game's assets (default: share/idle-restaurant beside the program's bin/)\n"
         "  --config FILE        tuning values (default configuration.json in the assets)\n"
         "  --settings FILE      addresses and identifiers (default settings.json in the assets)\n"
         "  --seed N             seed the shared random generator\n"
         "  --culture NAME       number and date culture: en-US, en-GB, de-DE, fr-FR, ja-JP\n"
         "  --dt SECONDS         headless frame step (default 1/60)\n"
         "  --frames N           window: stop after N frames\n"
         "  --screenshot FILE    window: save the last frame as PNG before stopping\n"
         "\n"
         "Console commands (headless): tick S, call Target.Operation [args], get Target.field, record,\n"
         "pause, resume, quit, clock +S|-S, ads ready|unready|status, ads outcome finished|skipped|failed,\n"
         "events, sounds, prefs KEY, key NAME down|up, mouse X Y, mouse left|right down|up, help.\n";
}

// The whole of text as a number of type N; out of N's range counts as bad, never wraps or clamps.
template <class N>
static bool ParseWhole(const std::string& text, N& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      // An empty value would quietly fall back to the default (an empty --data-dir meant the home folder).
      if (out.empty()) {
        error = a + " needs a value, got an empty one";
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return false;
    } else if (a == "--config") {
      if (!value(o.configPath)) return false;
    } else if (a == "--settings") {
      if (!value(o.settingsPath)) return false;
    } else if (a == "--culture") {
      if (!value(o.culture)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      uint64_t n = 0;
      if (!ParseWhole(v, n)) {
        error = "--seed needs a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max()) +
                ", got '" + v + "'";
        return false;
      }
      o.seed = n;
    } else if (a == "--dt") {
      if (!value(v)) return false;
      char* end = nullptr;
      double d = std::strtod(v.c_str(), &end);
      if (v.empty() || *end || !std::isfinite(d) || d <= 0 || d > 1) {
        error = "--dt needs seconds between 0 and 1, got '" + v + "'";
        return false;
      }
      o.dt = d;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      int n = 0;
      if (!ParseWhole(v, n) || n < 0) {
        error = "--frames needs a whole number from 0 to " + std::to_string(std::numeric_limits<int>::max()) +
                ", got '" + v + "'";
        return false;
      }
      o.frames = n;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return false;
    }
  }
  return true;
}
