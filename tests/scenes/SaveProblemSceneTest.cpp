// The Game scene as the game builds it tells the player when the save could not be read and when
// progress could not be saved.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "core/DataManager.h"
#include "platform/Log.h"
#include "platform/ui/Text.h"
#include "services/Notification.h"
#include "tests/scenes/GameSceneFixture.h"
#include "tests/support/LoggedErrors.h"

namespace {

class SaveProblemSceneTest : public scenes_test::GameSceneTest {
 protected:
  static bool WarningShown() {
    Notification* n = Notification::instance;
    return n && n->warningPopup && n->warningPopup->activeInHierarchy();
  }
  static std::string WarningText() { return Notification::instance->warning->text; }
};

TEST_F(SaveProblemSceneTest, ADamagedSaveIsShownWhenTheGameStarts) {
  prefs->SetString(Key(), "{\"cash\": 1e999}");
  Log::SetQuiet(true);
  StartGame();
  Log::SetQuiet(false);
  ASSERT_TRUE(WarningShown());
  EXPECT_EQ(WarningText(),
            "Your saved game could not be read, so a new game was started. The old save has been kept.");
  EXPECT_EQ(prefs->GetString(Key() + ".backup"), "{\"cash\": 1e999}");
}

TEST_F(SaveProblemSceneTest, AFailedSaveOnPauseIsShown) {
  ExpectLoggedError("could not store key");
  StartGame();
  ASSERT_FALSE(WarningShown());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dataDir / "preferences.sqlite").string().c_str(), &other), SQLITE_OK);
  sqlite3_busy_timeout(other, 5000);  // an autosave of the running game may be committing
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Log::SetQuiet(true);
  Application::SetPaused(true);
  Log::SetQuiet(false);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(DataManager::Instance()->saveProblem, "database is locked");
  ASSERT_TRUE(WarningShown());
  EXPECT_EQ(WarningText(), "Your progress could not be saved: database is locked");
}

}  // namespace
