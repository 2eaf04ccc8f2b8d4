#pragma once
// The addresses and identifiers of the outside services, read from assets/settings.json at
// start. Every member must be present with the right type; a bad value stops start-up with a
// message that names the member. Members this game does not know are reported and ignored.

#include <optional>
#include <string>
#include <string_view>

struct Settings {
  std::string adsGameId = "idle-restaurant-android";  // the game under which ads are initialised
  std::string adsGameIdIos = "idle-restaurant-ios";   // kept for the iOS build; nothing reads it
  std::string adsPlacement = "rewardedVideo";         // placement of rewarded videos
  std::string storePageUrl = "https://play.google.com/store/apps/details?id=com.spoonscraper.game";
  std::string socialPageUrl = "https://www.facebook.com/spoonscraper";
  std::string analyticsCollectorUrl;                  // empty: events stay in the local log
  std::string timeServiceHost = "127.0.0.1:8765";     // host[:port] of the time endpoint

  // The settings in force; the defaults above until a file was loaded.
  static const Settings& Current();
  static void SetCurrent(const Settings& settings);

  // nullopt, with the file's member named in error, when the text is not acceptable.
  static std::optional<Settings> Parse(std::string_view text, std::string& error);
  static std::optional<Settings> LoadFile(const std::string& path, std::string& error);

  // "example.org", "127.0.0.1:8765": letters, digits, '.', '-', and an optional port 1-65535.
  static bool IsHostAndPort(std::string_view host);
};
