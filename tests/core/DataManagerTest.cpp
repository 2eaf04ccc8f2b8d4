/*
 * Runs a data manager on a real SQLite preference file and checks what it loads, repairs, backs up
 * and writes. The base fixture opens the store, loads a configuration and makes the scene current
 * before a test creates the manager, because creating it already loads the record. Storage
 * failures are provoked through a second connection to the same file, which renames the table or
 * holds the write lock. The derived fixture holds the clocks, so an autosave falls due only when a
 * test advances them, while the write itself is waited for in real time.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "core/DataManager.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"
#include "services/Notification.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/TestPreferences.h"

namespace {

class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path is empty until this call fills it in; OtherProgram later opens the same file
    // through it.
    store = test_support::OpenTestPreferences("datamanager", path);
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(store);
    Culture::SetCurrent("en-US");
    Configuration configuration;
    configuration.general.dataName = "TestSave";
    configuration.general.startCash = 100;
    configuration.general.startDiamond = 20;
    configuration.kitchen.barrierStep = 5;
    // Must come before Create(), since the manager takes the save's key and the starting amounts
    // from the loaded configuration. A test that needs other limits replaces it before creating
    // its manager.
    Configuration::SetLoaded(configuration);
    Scene::SetCurrent(&scene);
  }
  void TearDown() override {
    // Closing the connection also rolls back a transaction left open, so a test that stops between
    // BEGIN and ROLLBACK does not keep the file locked.
    if (other) sqlite3_close(other);
    // These settings are global to the process, and a fatal assertion can leave a test before it
    // restores them, so they are reset here for the next test.
    Log::SetQuiet(false);
    Application::CancelQuit();
    Application::SetExitCode(0);
    Application::SetPaused(false);
    Scene::SetCurrent(nullptr);
    test_support::CloseTestPreferences(store, path);
    Configuration::SetLoaded(Configuration{});
    Clock::Reset();
  }
  // A data manager made the way the game makes it; it loads when created.
  DataManager* Create() { return scene.CreateGameObject("DataManager")->AddComponent<DataManager>(); }

  // The message dialog with a warning face, hidden as the game builds it.
  Notification* CreateNotification() {
    auto* notification = scene.CreateGameObject("Notification")->AddComponent<Notification>();
    notification->warningPopup = scene.CreateGameObject("WarningPopup", notification->gameObject());
    notification->warning = notification->warningPopup->AddComponent<Text>();
    // Hidden last, so a later true from Shown means that something opened the popup after it was
    // built.
    notification->warningPopup->SetActive(false);
    return notification;
  }
  static bool Shown(const Notification* notification) { return notification->warningPopup->activeSelf(); }

  // Another program on the same file, as a second copy of the game or a tool would be.
  void OtherProgram(const char* sql) {
    // Opened on first use and kept for the rest of the test, so a BEGIN in one call and a ROLLBACK
    // in a later one act on the same transaction.
    if (!other) {
      ASSERT_EQ(sqlite3_open(path.string().c_str(), &other), SQLITE_OK);
      sqlite3_busy_timeout(other, 5000);  // the game's own autosave may be committing
    }
    // A fatal assertion in a helper returns from the helper only; the calling test carries on,
    // already marked as failed.
    ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  // While the table is renamed, the store's statements fail with "no such table", which is a
  // different outcome from a missing key. The rows survive under the other name, and kShowTable
  // brings them back unchanged.
  static constexpr const char* kHideTable = "ALTER TABLE preferences RENAME TO hidden";
  static constexpr const char* kShowTable = "ALTER TABLE hidden RENAME TO preferences";

  sqlite3* other = nullptr;

  std::filesystem::path path;
  std::unique_ptr<PreferenceStore> store;
  Scene scene{"Game"};
};

TEST_F(DataManagerTest, FirstRunStoresANewRecordAndReadsItBack) {
  DataManager* data = Create();
  ASSERT_TRUE(store->HasKey("TestSave"));
  // The stored text must equal the live record, which shows that a first run writes its new record
  // at once instead of waiting for a later save.
  EXPECT_EQ(store->GetString("TestSave"), ToJsonText(data->database));
  EXPECT_TRUE(data->loadProblem.empty());
  const Database& d = data->database;
  EXPECT_EQ(d.cash, 100);
  EXPECT_EQ(d.diamond, 20);
  ASSERT_EQ(d.restaurant.size(), 1u);
  EXPECT_TRUE(d.restaurant[0].kitchen.empty());
  EXPECT_EQ(d.restaurant[0].elevator.level, 1);
  EXPECT_EQ(d.restaurant[0].restaurant.level, 1);
  // Follows from the barrierStep of 5 set in SetUp; the cash and diamonds above come from the same
  // configuration.
  EXPECT_EQ(d.restaurant[0].barrier.nextBarrierFloor, 5);
  EXPECT_FALSE(d.soundSetting.sound || d.soundSetting.music);
  EXPECT_TRUE(d.freeCashData.free);
}

TEST_F(DataManagerTest, AStoredRecordIsLoadedAsItWasSaved) {
  Database saved;
  // The fraction has to survive the trip through text exactly, because the whole records are
  // compared for equality.
  saved.cash = 98765.4321;
  saved.restaurant.resize(1);
  saved.restaurant[0].kitchen = {{12, 0, 3.5}};
  saved.restaurant[0].barrier.nextBarrierFloor = 5;  // the first barrier, as a new record has it
  saved.tutorialCompleted = {1, 2};
  store->SetString("TestSave", ToJsonText(saved));
  EXPECT_EQ(Create()->database, saved);
}

TEST_F(DataManagerTest, UnreachableValuesAreReadInRangeAndThePlayerKeepsTheGame) {
  // Starting from a copy of the loaded configuration keeps the save's key and the barrier step of
  // 5 that the expectations below rely on.
  Configuration configuration = Configuration::Loaded();
  configuration.kitchen.maxLevel = 400;
  configuration.boost.boostIncomeMaxDuration = 14400;
  Configuration::SetLoaded(configuration);
  Database saved;
  saved.cash = 5000;
  saved.restaurant.resize(1);
  // Level 401 is one past the maximum of 400 and is read as 400, while level 7 is left alone. With
  // the barrier at -1 read as 5 and the boost of 2,000,000,000 read as 14400, that makes three
  // repairs and so three warnings.
  saved.restaurant[0].kitchen = {{401, 0, 0}, {7, 1, 0}};
  saved.restaurant[0].barrier.nextBarrierFloor = -1;
  saved.restaurant[0].boost.boostRemaining = 2'000'000'000;
  store->SetString("TestSave", ToJsonText(saved));
  std::vector<std::string> warnings;
  Log::SetQuiet(true);
  // The sink still receives lines while the log is quiet. It holds a reference to a local vector,
  // so it is removed as soon as the load is done.
  Log::SetSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Warning) warnings.push_back(line);
  });

  DataManager* data = Create();
  Log::SetSink({});

  EXPECT_TRUE(data->loadProblem.empty()) << data->loadProblem;
  // A repaired value is not damage: no problem is reported and no backup is made.
  EXPECT_FALSE(store->HasKey("TestSave.backup"));
  EXPECT_EQ(data->database.cash, 5000);
  EXPECT_EQ(data->database.restaurant[0].kitchen[0].level, 400);
  EXPECT_EQ(data->database.restaurant[0].kitchen[1].level, 7);
  EXPECT_EQ(data->database.restaurant[0].barrier.nextBarrierFloor, 5);
  EXPECT_EQ(data->database.restaurant[0].boost.boostRemaining, 14400);
  ASSERT_EQ(warnings.size(), 3u);
  // Each field is searched for in all the warnings, so their order does not matter.
  for (const char* field : {"restaurant[0].kitchen[0].level", "restaurant[0].barrier.nextBarrierFloor",
                            "restaurant[0].boost.boostRemaining"}) {
    bool named = false;
    for (const std::string& line : warnings) named = named || line.find(field) != std::string::npos;
    EXPECT_TRUE(named) << field;
  }
}

TEST_F(DataManagerTest, AnUnreadableRecordIsKeptAndANewGameStarts) {
  // The text breaks off inside the object. It must be kept character for character under the
  // backup key before the new game's record takes its place.
  store->SetString("TestSave", "{\"cash\": oops");
  DataManager* data = Create();
  EXPECT_FALSE(data->loadProblem.empty());
  EXPECT_EQ(store->GetString("TestSave.backup"), "{\"cash\": oops");
  EXPECT_EQ(data->database.cash, 100);
  EXPECT_EQ(store->GetString("TestSave"), ToJsonText(data->database));

  // A second damaged record does not overwrite the first backup.
  store->SetString("TestSave", "[]");
  // Loads again with the same manager. "[]" is valid JSON but not an object, so it is refused too,
  // and because the first backup key is taken it goes to the second.
  data->LoadDatabase();
  EXPECT_EQ(store->GetString("TestSave.backup"), "{\"cash\": oops");
  EXPECT_EQ(store->GetString("TestSave.backup2"), "[]");
}

TEST_F(DataManagerTest, ANumberTheParserRefusesIsADamagedSaveNotACrash) {
  // A double ends near 1.8e308, so all three numbers overflow. They sit at the top level, inside a
  // restaurant and inside an array, so the failure has to be caught at each depth.
  const char* texts[] = {"{\"cash\": 1e999}", "{\"cash\": 1, \"restaurant\": [{\"idleCash\": -1e999}]}",
                         "{\"tutorialCompleted\": [1, 2e400]}"};
  for (const char* text : texts) {
    // Without this the second text would be stored as TestSave.backup2, and the check below would
    // still find the first one.
    store->DeleteKey("TestSave.backup");
    store->SetString("TestSave", text);
    DataManager* data = Create();
    EXPECT_FALSE(data->loadProblem.empty()) << text;
    EXPECT_EQ(store->GetString("TestSave.backup"), text);
    EXPECT_EQ(data->database.cash, 100) << text;
    // The old manager is destroyed and the scene stepped, with no time passing, before the next
    // text gets a manager of its own.
    scene.Destroy(data->gameObject());
    scene.Step(0);
  }
}

TEST_F(DataManagerTest, EverySaveTheGameWritesLoadsAgain) {
  DataManager* data = Create();
  // JSON has no way to write infinity or NaN, so saving must replace them: positive infinity
  // becomes the largest double, NaN becomes 0 and negative infinity the lowest double. The level
  // of 100000 stays, since this configuration sets no maximum level.
  data->database.cash = std::numeric_limits<double>::infinity();
  data->database.restaurant[0].idleCash = std::nan("");
  data->database.restaurant[0].kitchen.push_back({100000, 0, -std::numeric_limits<double>::infinity()});
  Log::SetQuiet(true);  // the one warning about the clamped numbers
  ASSERT_TRUE(data->SaveDatabase());
  Log::SetQuiet(false);

  data->LoadDatabase();
  EXPECT_EQ(data->loadProblem, "");
  EXPECT_EQ(data->database.cash, std::numeric_limits<double>::max());
  EXPECT_EQ(data->database.restaurant[0].idleCash, 0);
  EXPECT_EQ(data->database.restaurant[0].kitchen[0].cash, -std::numeric_limits<double>::max());
  EXPECT_EQ(data->database.restaurant[0].kitchen[0].level, 100000);
}

TEST_F(DataManagerTest, ASaveThatCannotBeReadStopsTheGameAndIsNeverWrittenOver) {
  ExpectLoggedError("so it is not written over");
  ExpectLoggedError("cannot be read from");
  ExpectLoggedError("could not read key 'TestSave'");
  Database saved;
  saved.cash = 99999;
  saved.restaurant.resize(1);
  const std::string text = ToJsonText(saved);
  store->SetString("TestSave", text);
  OtherProgram(kHideTable);  // the store's reads now fail, unlike a key that is not there

  Log::SetQuiet(true);
  DataManager* data = Create();
  EXPECT_NE(data->loadProblem.find("no such table"), std::string::npos) << data->loadProblem;
  // A failed read does not start a new game as a damaged record does; the game is asked to quit
  // with a failing exit code.
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(Application::exitCode(), 1);

  // Even once the file could be written again, the record the game has is not the player's.
  OtherProgram(kShowTable);
  // The table is back and the write would succeed, so the refusal comes from the earlier failed
  // load, not from the store.
  EXPECT_FALSE(data->SaveDatabase());
  EXPECT_FALSE(data->saveProblem.empty());
  // Quitting normally saves, so this path has to hold back as well. The stored text below must
  // still be the player's, and no backup exists because the text was never read.
  scene.BroadcastApplicationQuit();
  Log::SetQuiet(false);
  EXPECT_EQ(store->GetString("TestSave"), text);
  EXPECT_FALSE(store->HasKey("TestSave.backup"));
}

TEST_F(DataManagerTest, ADamagedSaveIsShownToThePlayerOnTheFirstFrame) {
  Notification* notification = CreateNotification();
  store->SetString("TestSave", "{\"cash\": 1e999}");
  DataManager* data = Create();
  EXPECT_FALSE(Shown(notification));  // nothing is shown before the scene's first frame
  // The problem is found while the manager is created, but it reaches the dialog only when the
  // scene runs a frame.
  scene.Step(1.0 / 60);
  EXPECT_TRUE(Shown(notification));
  EXPECT_EQ(notification->warning->text,
            "Your saved game could not be read, so a new game was started. The old save has been kept.");
  EXPECT_EQ(notification->warning->text, data->loadProblem);
}

TEST_F(DataManagerTest, AReadableSaveShowsNothing) {
  Notification* notification = CreateNotification();
  // Nothing was stored beforehand, so this is a first run, whose load leaves no problem to show.
  Create();
  scene.Step(1.0 / 60);
  EXPECT_FALSE(Shown(notification));
}

TEST_F(DataManagerTest, AFailedSaveIsReportedAndThePlayerToldOncePerReason) {
  ExpectLoggedError("could not store key 'TestSave'");
  Notification* notification = CreateNotification();
  DataManager* data = Create();
  // This frame hands over an autosave that may still be committing when the lock is requested
  // below; the busy timeout of the other connection lets it finish first.
  scene.Step(1.0 / 60);
  data->database.cash = 99999;
  Log::SetQuiet(true);

  OtherProgram("BEGIN IMMEDIATE");  // holds the write lock past the store's wait
  // SaveDatabase waits for the outcome, unlike the autosave, so the reason and the exit code can
  // be checked right after it returns.
  EXPECT_FALSE(data->SaveDatabase());
  OtherProgram("ROLLBACK");
  EXPECT_EQ(data->saveProblem, "database is locked");
  EXPECT_EQ(Application::exitCode(), 1);  // a run ending now ends in failure
  EXPECT_TRUE(Shown(notification));
  EXPECT_EQ(notification->warning->text, "Your progress could not be saved: database is locked");

  // Hidden again so that the next check can tell a new message from the one still open.
  notification->HideWarning();
  OtherProgram(kHideTable);
  EXPECT_FALSE(data->SaveDatabase());  // another reason: told again
  EXPECT_NE(data->saveProblem.find("no such table"), std::string::npos) << data->saveProblem;
  EXPECT_TRUE(Shown(notification));
  EXPECT_EQ(notification->warning->text, "Your progress could not be saved: " + data->saveProblem);

  notification->HideWarning();
  // Pausing saves too, and that save fails for the same missing table, so the problem stays set
  // while the dialog stays closed.
  scene.BroadcastApplicationPause(true);  // the same reason: not told at every save
  EXPECT_FALSE(data->saveProblem.empty());
  EXPECT_FALSE(Shown(notification));

  OtherProgram(kShowTable);
  Log::SetQuiet(false);
  // One successful save clears both the problem and the failing exit code, and the cash changed
  // before the failures is stored with it.
  EXPECT_TRUE(data->SaveDatabase());
  EXPECT_EQ(data->saveProblem, "");
  EXPECT_EQ(Application::exitCode(), 0);
  EXPECT_EQ(ParseDatabase(store->GetString("TestSave")).database->cash, 99999);
}

TEST_F(DataManagerTest, PauseStampsAndSavesResumeDoesNotQuitDoes) {
  DataManager* data = Create();
  // With the clock fixed, the text formatted here equals the stamp that the pause writes.
  Clock::SetFixed(Clock::TimePoint(std::chrono::seconds(1'800'000'000)));
  std::string pausedAt = Culture::Current().FormatDateTime(Clock::LocalNow());
  data->database.cash = 555;
  scene.BroadcastApplicationPause(true);
  DatabaseParse stored = ParseDatabase(store->GetString("TestSave"));
  ASSERT_TRUE(stored.database);
  EXPECT_EQ(stored.database->cash, 555);
  EXPECT_EQ(stored.database->restaurant[0].dateTime, pausedAt);

  // Moves the time on by 100 seconds, so a stamp made on resuming would differ from pausedAt, and
  // cash of 777 in the store would reveal a save on resuming.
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

// The autosave's two seconds are wall-clock time, held here so frames can be stepped freely.
class AutosaveTest : public DataManagerTest {
 protected:
  void SetUp() override {
    DataManagerTest::SetUp();
    // Two clocks are held apart: the steady one decides when an autosave is due, and the fixed one
    // supplies the time stamped into the record.
    Clock::HoldSteady(true);
    Clock::SetFixed(Clock::TimePoint(std::chrono::seconds(1'800'000'000)));
  }
  // One frame, then the write it handed over (if any) finished and its outcome taken in.
  void FrameAndSettle(DataManager* data) {
    scene.Step(1.0 / 60);
    // Polls for up to 2000 times 5 ms, ten seconds of real time, because the write runs on while
    // the held clocks stand still.
    for (int i = 0; i < 2000 && data->AutosaveInFlight(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(data->AutosaveInFlight()) << "the write never finished";
    scene.Step(1.0 / 60);
  }
  Database Stored() {
    DatabaseParse parsed = ParseDatabase(store->GetString("TestSave"));
    EXPECT_TRUE(parsed.database) << parsed.error;
    // A record that does not parse has already failed the test; the default record lets the caller
    // go on comparing without reading an empty optional.
    return parsed.database ? *parsed.database : Database{};
  }
  static std::string Now() { return Culture::Current().FormatDateTime(Clock::LocalNow()); }
};

TEST_F(AutosaveTest, ChangesReachTheStoreWithinTwoWallClockSecondsStampedWithTheWrite) {
  DataManager* data = Create();
  FrameAndSettle(data);  // the first frame writes at once
  EXPECT_EQ(Stored().restaurant[0].dateTime, Now());

  struct Step {
    const char* what;
    double wallSeconds;  // wall-clock time passing before the frame
    double cash;         // set on the live record before the frame
    bool written;
  };
  // The rows share one manager and run in order. Time since the last write adds up to 0.5, 1.9 and
  // then 2.0 seconds, which writes 30; from there it is 1.9 and 2.0, which writes 50. The values
  // 10, 20 and 40 are never stored.
  const Step steps[] = {
      {"a purchase just after a write waits", 0.5, 10, false},
      {"a second change in the same two seconds merges", 1.4, 20, false},
      {"two seconds after the last write, both are in", 0.1, 30, true},
      {"nothing is written again before two more seconds", 1.9, 40, false},
      {"then it is", 0.1, 50, true},
  };
  double storedCash = Stored().cash;
  std::string storedAt = Stored().restaurant[0].dateTime;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Clock::AdvanceSteady(step.wallSeconds);
    Clock::Advance(step.wallSeconds);
    data->database.cash = step.cash;
    FrameAndSettle(data);
    // On a row that writes nothing, the store must still hold the earlier cash together with the
    // earlier stamp.
    if (step.written) {
      storedCash = step.cash;
      storedAt = Now();
    }
    Database stored = Stored();
    EXPECT_EQ(stored.cash, storedCash);
    EXPECT_EQ(stored.restaurant[0].dateTime, storedAt);
  }
}

TEST_F(AutosaveTest, WhilePausedNothingIsStampedSoTimeAwayCountsFromThePause) {
  DataManager* data = Create();
  FrameAndSettle(data);
  // Only the stamping clock moves, so no autosave is due and the write below comes from the pause
  // itself.
  Clock::Advance(30);
  Application::SetPaused(true);  // saves at once, stamped with the pause
  std::string pausedAt = Now();
  EXPECT_EQ(Stored().restaurant[0].dateTime, pausedAt);

  // Frames can still run while paused (the console's tick); none of them writes.
  Clock::Advance(3600);
  // Sixty seconds is far past the two an autosave waits for, so only the pause can be holding it
  // back.
  Clock::AdvanceSteady(60);
  data->database.cash = 123;
  FrameAndSettle(data);
  EXPECT_FALSE(data->AutoSave());
  EXPECT_EQ(Stored().restaurant[0].dateTime, pausedAt);
  EXPECT_EQ(data->database.restaurant[0].dateTime, pausedAt) << "the live record is not stamped either";

  Application::SetPaused(false);
  EXPECT_EQ(data->database.restaurant[0].dateTime, pausedAt) << "resuming leaves the moment to the catch-ups";
  Clock::AdvanceSteady(2);
  FrameAndSettle(data);
  EXPECT_EQ(Stored().restaurant[0].dateTime, Now());
  EXPECT_EQ(Stored().cash, 123);
}

TEST_F(AutosaveTest, AWriteInFlightStallsNoFrameAndNoSecondWriteStartsUntilItEnds) {
  ExpectLoggedError("could not store key 'TestSave'");
  Notification* notification = CreateNotification();
  DataManager* data = Create();
  FrameAndSettle(data);
  double before = Stored().cash;

  OtherProgram("BEGIN IMMEDIATE");  // the disk is busy for longer than the writer waits
  data->database.cash = 4242;
  Clock::AdvanceSteady(2);
  Log::SetQuiet(true);
  scene.Step(1.0 / 60);  // hands the write over and returns while the lock still holds it back
  ASSERT_TRUE(data->AutosaveInFlight());
  // The other connection's transaction blocks writers but not readers, so the old record can still
  // be read.
  EXPECT_EQ(Stored().cash, before);
  EXPECT_EQ(data->saveProblem, "") << "the frame did not wait for the outcome";
  Clock::AdvanceSteady(2);
  // Two more seconds have passed and another save would be due; only the unfinished write prevents
  // it.
  EXPECT_FALSE(data->AutoSave()) << "one write at a time";

  // The write gives up on the lock; its failure reaches the player like any failed save.
  FrameAndSettle(data);
  Log::SetQuiet(false);
  EXPECT_EQ(data->saveProblem, "database is locked");
  EXPECT_EQ(Application::exitCode(), 1);
  EXPECT_TRUE(Shown(notification));
  OtherProgram("ROLLBACK");

  // The next autosave carries what the failed one could not.
  Clock::AdvanceSteady(2);
  // The cash is not set again: it is still in the live record, which is written whole once the
  // lock is gone.
  FrameAndSettle(data);
  EXPECT_EQ(data->saveProblem, "");
  EXPECT_EQ(Application::exitCode(), 0);
  EXPECT_EQ(Stored().cash, 4242);
}

}  // namespace
