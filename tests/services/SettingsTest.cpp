/*
 * Covers reading the settings text, from single members up to start-up. Most tests start from one
 * valid object, change a member and check both the refusal and the error message. Those tests need
 * no fixture because parsing takes text and returns a result or an error. The start-up tests do
 * need it: they write a file to the temporary data folder and change the process-wide current
 * settings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Json.h"
#include "services/Settings.h"
#include "ServicesTestSupport.h"

namespace services_test {
namespace {

// The baseline must itself be accepted. Otherwise the bad cases below would be refused for a
// reason other than the member they change.
Json ValidSettings() {
  return Json{{"adsGameId", "game-1"},
              {"adsGameIdIos", "game-1-ios"},
              {"adsPlacement", "rewardedVideo"},
              {"storePageUrl", "https://store.example/app"},
              {"socialPageUrl", "https://social.example/page"},
              {"analyticsCollectorUrl", ""},
              {"timeServiceHost", "127.0.0.1:8765"}};
}

TEST(SettingsTest, TheShippedFileIsValid) {
  std::string error;
  auto s = Settings::LoadFile(IDLE_ASSETS_DIR "/settings.json", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->timeServiceHost, "127.0.0.1:8765");
  EXPECT_TRUE(s->analyticsCollectorUrl.empty()) << "the shipped game sends nothing anywhere";
  EXPECT_FALSE(s->adsPlacement.empty());
}

TEST(SettingsTest, ReadsEveryMember) {
  Json j = ValidSettings();
  j["analyticsCollectorUrl"] = "http://127.0.0.1:9000/collect";
  std::string error;
  auto s = Settings::Parse(j.dump(), error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->adsGameId, "game-1");
  EXPECT_EQ(s->adsGameIdIos, "game-1-ios");
  EXPECT_EQ(s->storePageUrl, "https://store.example/app");
  EXPECT_EQ(s->socialPageUrl, "https://social.example/page");
  EXPECT_EQ(s->analyticsCollectorUrl, "http://127.0.0.1:9000/collect");
}

struct BadCase {
  const char* member;
  Json value;  // null: the member is left out
};

// Each case spoils one member of an otherwise valid object, and the message must contain that
// member's name. The cases cover wrong types, an empty string, schemes other than http and https,
// a space in a URL, malformed hosts and missing members.
TEST(SettingsTest, ABadMemberIsNamedInTheError) {
  const BadCase cases[] = {
      {"adsGameId", 5},
      {"adsGameId", ""},
      {"adsPlacement", Json::array()},
      {"storePageUrl", "ftp://store.example/app"},
      {"storePageUrl", "store.example/app"},
      {"socialPageUrl", "javascript:alert(1)"},
      {"socialPageUrl", "https://social.example/a b"},
      {"analyticsCollectorUrl", "file:///etc/passwd"},
      {"timeServiceHost", "http://127.0.0.1:8765"},
      {"timeServiceHost", "127.0.0.1:99999"},
      {"timeServiceHost", "host;rm -rf"},
      {"adsGameIdIos", nullptr},
      {"socialPageUrl", nullptr},
  };
  for (const BadCase& c : cases) {
    Json j = ValidSettings();
    // A JSON null marks a member to leave out, so this table cannot also express a member that is
    // present with the value null.
    if (c.value.is_null())
      j.erase(c.member);
    else
      j[c.member] = c.value;
    std::string error;
    EXPECT_FALSE(Settings::Parse(j.dump(), error)) << c.member << " = " << c.value.dump();
    EXPECT_NE(error.find(c.member), std::string::npos) << error;
  }
}

TEST(SettingsTest, TextThatIsNotAnObjectIsRefused) {
  // The last text is a well-formed object, but 1e999 is beyond the range of a double, so it has to
  // be refused while the number is read.
  for (const char* text : {"", "not json", "[1,2]", "\"text\"", "{\"timeServiceHost\": 1e999}"}) {
    std::string error;
    EXPECT_FALSE(Settings::Parse(text, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

TEST(SettingsTest, DeepOrHugeTextIsRefusedWithAShortMessage) {
  // The four texts are deep nesting, an unclosed string, a long bare word and a number of 100001
  // digits. Each is far longer than the 400 characters allowed for the message, so a parser error
  // that echoes its input must be shortened before it is returned.
  const std::string huge(1'000'000, 'x');
  const std::string texts[] = {std::string(1'000'000, '['), "{\"timeServiceHost\": \"" + huge,
                               "{\"timeServiceHost\": " + huge + "}", "{\"timeServiceHost\": 1" + std::string(100000, '0') + "}"};
  for (const std::string& text : texts) {
    std::string error;
    EXPECT_FALSE(Settings::Parse(text, error)) << text.substr(0, 40);
    EXPECT_LT(error.size(), 400u) << error.substr(0, 200);
    EXPECT_EQ(error.rfind("settings: not valid JSON (", 0), 0u) << error.substr(0, 200);
  }
}

TEST(SettingsTest, HostAndPort) {
  // The port is optional, but when given it must be a whole number from 1 to 65535: both ends are
  // accepted, while 0, 65536 and 80a are refused. A colon needs text on both sides.
  const std::pair<const char*, bool> cases[] = {
      {"127.0.0.1:8765", true}, {"time.example.org", true}, {"localhost:1", true}, {"a-b.example:65535", true},
      {"", false},              {":8765", false},           {"host:", false},     {"host:0", false},
      {"host:65536", false},    {"host:80a", false},        {"ho st", false},     {"host/path", false},
      {"-host", false},
  };
  for (const auto& [text, ok] : cases) EXPECT_EQ(Settings::IsHostAndPort(text), ok) << text;
}

class SettingsStartUpTest : public ServicesTest {};

TEST_F(SettingsStartUpTest, ABadFileStopsStartUpNamingTheMemberAndFile) {
  Json j = ValidSettings();
  j["storePageUrl"] = "market://details";
  std::string path = (dataDir / "settings.json").string();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before RegisterServices opens it.
  std::ofstream(path) << j.dump();
  LaunchOptions options;
  options.settingsPath = path;
  std::string error;
  EXPECT_FALSE(RegisterServices(options, error));
  EXPECT_NE(error.find("storePageUrl"), std::string::npos) << error;
  EXPECT_NE(error.find(path), std::string::npos) << error;
  // Compared with a default-built Settings, which is what the fixture's SetUp made current.
  EXPECT_EQ(Settings::Current().storePageUrl, Settings{}.storePageUrl) << "nothing half-applied";
}

TEST_F(SettingsStartUpTest, AGoodFileBecomesTheCurrentSettings) {
  Json j = ValidSettings();
  std::string path = (dataDir / "settings.json").string();
  std::ofstream(path) << j.dump();
  LaunchOptions options;
  options.settingsPath = path;
  std::string error;
  ASSERT_TRUE(RegisterServices(options, error)) << error;
  EXPECT_EQ(Settings::Current().adsGameId, "game-1");
  // The baseline has an empty collector URL, and an empty URL creates no uploader.
  EXPECT_EQ(EventLog::Shared().uploader(), nullptr) << "no collector set";
}

}  // namespace
}  // namespace services_test
