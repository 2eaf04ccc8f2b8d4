#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/DataManager.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "tests/support/TestPreferences.h"

namespace {

class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = test_support::OpenTestPreferences("datamanager", path);
    ASSERT_TRUE(store);
    Culture::SetCurrent("en-US");
    Configuration configuration;
    configuration.general.dataName = "TestSave";
    configuration.general.startCash = 100;
    configuration.general.startDiamond = 20;
    configuration.kitchen.barrierStep = 5;
    Configuration::SetLoaded(configuration);
    Scene::SetCurrent(&scene);
  }
  void TearDown() override {
    Scene::SetCurrent(nullptr);
    test_support::CloseTestPreferences(store, path);
    Configuration::SetLoaded(Configuration{});
    Clock::Reset();
  }
  // A data manager made the way the game makes it; it loads when created.
  DataManager* Create() { return scene.CreateGameObject("DataManager")->AddComponent<DataManager>(); }

  std::filesystem::path path;
  std::unique_ptr<PreferenceStore> store;
  Scene scene{"Game"};
};

TEST_F(DataManagerTest, FirstRunStoresANewRecordAndReadsItBack) {
  DataManager* data = Create();
  ASSERT_TRUE(store->HasKey("TestSave"));
  EXPECT_EQ(store->GetString("TestSave"), ToJsonText(data->database));
  EXPECT_TRUE(data->loadProblem.empty());
  const Database& d = data->database;
  EXPECT_EQ(d.cash, 100);
  EXPECT_EQ(d.diamond, 20);
  ASSERT_EQ(d.restaurant.size(), 1u);
  EXPECT_TRUE(d.restaurant[0].kitchen.empty());
  EXPECT_EQ(d.restaurant[0].elevator.level, 1);
  EXPECT_EQ(d.restaurant[0].restaurant.level, 1);
  EXPECT_EQ(d.restaurant[0].barrier.nextBarrierFloor, 5);
  EXPECT_FALSE(d.soundSetting.sound || d.soundSetting.music);
  EXPECT_TRUE(d.freeCashData.free);
}

TEST_F(DataManagerTest, AStoredRecordIsLoadedAsItWasSaved) {
  Database saved;
  saved.cash = 98765.4321;
  saved.restaurant.resize(1);
  saved.restaurant[0].kitchen = {{12, 0, 3.5}};
  saved.tutorialCompleted = {1, 2};
  store->SetString("TestSave", ToJsonText(saved));
  EXPECT_EQ(Create()->database, saved);
}

TEST_F(DataManagerTest, AnUnreadableRecordIsKeptAndANewGameStarts) {
  store->SetString("TestSave", "{\"cash\": oops");
  DataManager* data = Create();
  EXPECT_FALSE(data->loadProblem.empty());
  EXPECT_EQ(store->GetString("TestSave.backup"), "{\"cash\": oops");
  EXPECT_EQ(data->database.cash, 100);
  EXPECT_EQ(store->GetString("TestSave"), ToJsonText(data->database));

  // A second damaged record does not overwrite the first backup.
  store->SetString("TestSave", "[]");
  data->LoadDatabase();
  EXPECT_EQ(store->GetString("TestSave.backup"), "{\"cash\": oops");
  EXPECT_EQ(store->GetString("TestSave.backup2"), "[]");
}

TEST_F(DataManagerTest, PauseStampsAndSavesResumeDoesNotQuitDoes) {
  DataManager* data = Create();
  Clock::SetFixed(Clock::TimePoint(std::chrono::seconds(1'800'000'000)));
  std::string pausedAt = Culture::Current().FormatDateTime(Clock::LocalNow());
  data->database.cash = 555;
  scene.BroadcastApplicationPause(true);
  DatabaseParse stored = ParseDatabase(store->GetString("TestSave"));
  ASSERT_TRUE(stored.database);
  EXPECT_EQ(stored.database->cash, 555);
  EXPECT_EQ(stored.database->restaurant[0].dateTime, pausedAt);

  Clock::Advance(100);
  data->database.cash = 777;
  scene.BroadcastApplicationPause(false);
  EXPECT_EQ(data->database.restaurant[0].dateTime, pausedAt);
  EXPECT_EQ(ParseDatabase(store->GetString("TestSave")).database->cash, 555);

  scene.BroadcastApplicationQuit();
  stored = ParseDatabase(store->GetString("TestSave"));
  EXPECT_EQ(stored.database->cash, 777);
  EXPECT_EQ(stored.database->restaurant[0].dateTime,
            Culture::Current().FormatDateTime(Clock::LocalNow()));
}

}  // namespace
