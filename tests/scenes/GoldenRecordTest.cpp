// The whole game on the maximal tower, seeded and on a frozen clock, leaves exactly the saved
// record kept in golden/. The record is the sum of every delivery, upgrade price, skill timer
// and boost countdown, so a change meant only to make the game faster must leave it byte for
// byte as it was. The tuning is a copy frozen beside the record, so retuning the shipped
// configuration does not move it.
//
// A change that alters play on purpose regenerates the record and says why in its commit:
//   IDLE_UPDATE_GOLDEN=1 build/tests/scenes_tests --gtest_filter='GoldenRecordTest.*'

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/DataManager.h"
#include "managers/ManagerController.h"
#include "platform/Random.h"
#include "platform/anim/SkeletonLibrary.h"
#include "tests/scenes/GameSceneFixture.h"
#include "tests/support/MaximalTower.h"

namespace scenes_test {
namespace {

const fs::path kGolden = fs::path(IDLE_ASSETS_DIR) / ".." / "tests" / "scenes" / "golden";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class GoldenRecordTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    ConfigurationLoad frozen = LoadConfiguration((kGolden / "configuration.json").string());
    ASSERT_TRUE(frozen.configuration) << frozen.error;
    Configuration::SetLoaded(*frozen.configuration);
    // The figures run as in the headless game, so their clocks are part of what is kept.
    ASSERT_EQ(SkeletonLibrary::Shared().Load(IDLE_ASSETS_DIR "/animations.json"), "");
  }
  void TearDown() override {
    GameSceneTest::TearDown();
    SkeletonLibrary::Shared().Clear();
    Configuration::SetLoaded(*LoadConfiguration(IDLE_ASSETS_DIR "/configuration.json").configuration);
  }
};

TEST_F(GoldenRecordTest, TheMaximalTowerSavesTheSameRecordAfterTenMinutes) {
  Random::Seed(20261225);
  ASSERT_TRUE(prefs->SetString(Key(), ToJsonText(test_support::MaximalRecord(Configuration::Loaded()))));
  ASSERT_NE(StartGame(), nullptr);
  // Skills go off after a minute, so the boosting and cooldown timers are in the record too.
  Frames(60 * 60);
  for (ManagerController* post : Scene::Current()->FindObjectsOfType<ManagerController>())
    if (post->hasManager) post->ManagerActivate();
  Frames(9 * 60 * 60);
  ASSERT_TRUE(DataManager::Instance()->SaveDatabase());
  std::string record = prefs->GetString(Key());

  const fs::path golden = kGolden / "maximal-tower-record.json";
  if (const char* update = std::getenv("IDLE_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(golden, std::ios::binary) << record;
    GTEST_SKIP() << "wrote " << golden;
  }
  std::string expected = ReadFile(golden);
  ASSERT_FALSE(expected.empty()) << golden << " is missing; see the top of this file";
  // Compared whole: a difference anywhere is a change of play.
  EXPECT_EQ(record, expected);
}

}  // namespace
}  // namespace scenes_test
