/*
 * Turns JSON text into a Settings value and holds the one currently in use. A table ties each JSON
 * name to its field and its check; Parse walks it, stops at the first fault with a message in
 * error, and merely warns of names it does not know. LoadFile reads a file and hands its text to
 * Parse. Neither installs the result: the caller does that with SetCurrent.
 */
#include "services/Settings.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Application.h"
#include "platform/Excerpt.h"
#include "platform/Json.h"
#include "platform/JsonText.h"
#include "platform/Log.h"

namespace {

Settings& Live() {
  static Settings settings;
  return settings;
}

enum class Check { NonEmpty, WebAddress, WebAddressOrEmpty, Host };

struct Member {
  const char* name;
  std::string Settings::*field;
  Check check;
};

// A row here makes its member required in every settings text and also known to the warning loop
// in Parse, so adding one makes texts without it fail.
constexpr Member kMembers[] = {
    {"adsGameId", &Settings::adsGameId, Check::NonEmpty},
    {"adsGameIdIos", &Settings::adsGameIdIos, Check::NonEmpty},
    {"adsPlacement", &Settings::adsPlacement, Check::NonEmpty},
    {"storePageUrl", &Settings::storePageUrl, Check::WebAddress},
    {"socialPageUrl", &Settings::socialPageUrl, Check::WebAddress},
    {"analyticsCollectorUrl", &Settings::analyticsCollectorUrl, Check::WebAddressOrEmpty},
    {"timeServiceHost", &Settings::timeServiceHost, Check::Host},
};

// Empty when the value passes; otherwise what is wrong with it.
std::string Verify(const std::string& value, Check check) {
  switch (check) {
    case Check::NonEmpty:
      return value.empty() ? "must not be empty" : "";
    case Check::WebAddress:
      return Application::IsWebAddress(value) ? "" : "must be an http:// or https:// address";
    case Check::WebAddressOrEmpty:
      return value.empty() || Application::IsWebAddress(value)
                 ? ""
                 : "must be an http:// or https:// address, or empty to send nothing";
    case Check::Host:
      return Settings::IsHostAndPort(value) ? "" : "must be a host with an optional port, such as 127.0.0.1:8765";
  }
  // Reached only by a value outside the enumeration, as each listed check returns above.
  return "";
}

}  // namespace

const Settings& Settings::Current() { return Live(); }

// Assigns into the same object, so references from Current() stay valid and see the new values.
void Settings::SetCurrent(const Settings& settings) { Live() = settings; }

std::optional<Settings> Settings::Parse(std::string_view text, std::string& error) {
  std::string reason;
  std::optional<Json> parsed = JsonText::Parse(text, reason);
  if (!parsed) {  // the reason names the position, the nesting, or the number too large
    error = "settings: not valid JSON (" + reason + ")";
    return std::nullopt;
  }
  Json root = std::move(*parsed);
  if (!root.is_object()) {
    error = "settings: not a JSON object";
    return std::nullopt;
  }
  // Defaults never stand in for a missing member: each field in the table is either overwritten
  // below or the whole parse fails.
  Settings out;
  for (const Member& m : kMembers) {
    auto it = root.find(m.name);
    if (it == root.end()) {
      error = std::string("settings: ") + m.name + " is missing";
      return std::nullopt;
    }
    // Other JSON types are refused, not converted, so a bare 5 fails where "5" would go on to its
    // check.
    if (!it->is_string()) {
      error = std::string("settings: ") + m.name + " must be a text, got " + Excerpt(it->dump());
      return std::nullopt;
    }
    std::string value = it->get<std::string>();
    if (std::string problem = Verify(value, m.check); !problem.empty()) {
      error = std::string("settings: ") + m.name + " " + problem + ", got \"" + Excerpt(value) + "\"";
      return std::nullopt;
    }
    out.*m.field = std::move(value);
  }
  // Unknown names do not fail the parse, but the warning makes a misspelt extra member visible in
  // the log.
  for (const auto& [key, value] : root.items()) {
    bool known = false;
    for (const Member& m : kMembers) known = known || key == m.name;
    if (!known) Log::Warning("settings: unknown member ", Excerpt(key), " is ignored");
  }
  return out;
}

std::optional<Settings> Settings::LoadFile(const std::string& path, std::string& error) {
  // Binary mode keeps line endings as they are in the file, so what Parse sees is the exact bytes.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "settings: cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto settings = Parse(text.str(), error);
  // Parse does not know the source, so the path is added here, as in "settings: not a JSON object
  // (in <path>)".
  if (!settings) error += " (in " + path + ")";
  return settings;
}

bool Settings::IsHostAndPort(std::string_view host) {
  size_t colon = host.find(':');
  // Without a colon the position is npos, and substr then takes the whole text as the name.
  std::string_view name = host.substr(0, colon);
  if (name.empty() || name.size() > 253 || name.front() == '.' || name.front() == '-') return false;
  // The cast matters because isalnum is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  if (colon == std::string_view::npos) return true;
  std::string_view port = host.substr(colon + 1);
  // Five digits at most keep the sum within 99999, so it cannot overflow a long; 65536 gets past
  // this line and is refused by the range at the end, as is 0, while "00080" passes as 80.
  if (port.empty() || port.size() > 5) return false;
  long value = 0;
  for (char c : port) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}
