/*
 * Tests the SQLite preference store on real files: the kinds of values, unusual keys, restarts,
 * killed writers, files it must refuse and reads or writes that fail. Each test works in its own
 * temporary folder, which is removed afterwards. The crash tests fork a child that writes and ends
 * without clean-up, and the parent then reopens the same file. The fault tests use a raw sqlite3
 * connection or a spoiled file to play the other program or the bad disk.
 */
#include "platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "tests/support/LoggedErrors.h"

namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "prefs-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and the folder's name can
    // be read from the pattern only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    path = (dir / "preferences.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // ASSERT macros cannot be used in a function that returns a value, so this only records the
  // failure and may return null. Callers must check the result before they use it.
  std::unique_ptr<PreferenceStore> OpenOrFail() {
    std::string error;
    auto store = PreferenceStore::Open(path, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }

  // Runs body in a child process that ends without any clean-up, as a killed game would.
  static pid_t Child(const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
      body();
      // _exit skips destructors and exit handlers, and keeps the child from returning into the
      // test and running the remaining tests a second time.
      _exit(0);
    }
    return pid;
  }

  // Returns the raw wait status, not an exit code; callers take it apart with WIFEXITED,
  // WEXITSTATUS or WIFSIGNALED.
  static int WaitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  fs::path dir;
  std::string path;
};

TEST_F(PreferenceStoreTest, StringsAndIntsKeepTheirKind) {
  auto store = OpenOrFail();
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->SetInt("sesenta", 1));
  EXPECT_TRUE(store->SetString("data", "{\"cash\":12}"));

  EXPECT_EQ(store->GetInt("sesenta"), 1);
  EXPECT_EQ(store->GetString("sesenta", "none"), "none");  // an int is not a string
  EXPECT_EQ(store->GetString("data"), "{\"cash\":12}");
  EXPECT_EQ(store->GetInt("data", -7), -7);                 // nor a string an int
  // RawValue gives the text of either kind, and an empty optional when the key is missing.
  EXPECT_EQ(store->RawValue("sesenta"), "1");
  EXPECT_EQ(store->RawValue("data"), "{\"cash\":12}");

  EXPECT_FALSE(store->HasKey("missing"));
  EXPECT_EQ(store->GetInt("missing", 5), 5);
  EXPECT_EQ(store->GetString("missing", "x"), "x");
  EXPECT_EQ(store->RawValue("missing"), std::nullopt);

  // Overwriting with the other kind replaces the kind too.
  EXPECT_TRUE(store->SetString("sesenta", "text"));
  EXPECT_EQ(store->GetInt("sesenta", -1), -1);
  EXPECT_EQ(store->GetString("sesenta"), "text");
  // The smallest int is written this way because 2147483648 does not fit an int, so the minus sign
  // alone could not form it.
  EXPECT_TRUE(store->SetInt("data", -2147483647 - 1));
  EXPECT_EQ(store->GetInt("data"), -2147483647 - 1);

  EXPECT_TRUE(store->DeleteKey("data"));
  EXPECT_FALSE(store->HasKey("data"));
  EXPECT_TRUE(store->HasKey("sesenta"));
}

TEST_F(PreferenceStoreTest, KeysAndValuesAreDataNotSql) {
  auto store = OpenOrFail();
  ASSERT_TRUE(store);
  // Pasted into the text of a statement, this key would end it and drop the table; the later write
  // and read of 'other' show that the table is still there.
  const std::string key = "x'); DROP TABLE preferences; --";
  // The zero byte in the middle would cut the value short if it were handled as a C string. The
  // last three bytes are the euro sign in UTF-8.
  const std::string value = std::string("quote ' double \" nul ") + '\0' + " end \xE2\x82\xAC";
  EXPECT_TRUE(store->SetString(key, value));
  EXPECT_TRUE(store->SetString("", "empty key"));
  EXPECT_EQ(store->GetString(key), value);
  EXPECT_EQ(store->GetString(""), "empty key");
  EXPECT_TRUE(store->SetInt("other", 3));
  EXPECT_EQ(store->GetInt("other"), 3);
}

TEST_F(PreferenceStoreTest, ValuesSurviveARestartOfTheProcess) {
  const std::string record(300000, 'r');
  pid_t pid = Child([&] {
    std::string error;
    auto store = PreferenceStore::Open(path, &error);
    // A failed assertion in the child would not reach the parent's results, so the child reports
    // trouble through its exit code.
    if (!store || !store->SetString("data", record) || !store->SetInt("first_session", 1) ||
        !store->SetString("gone", "x") || !store->DeleteKey("gone"))
      _exit(2);
    store.release();  // no close: the process just ends
    _exit(0);
  });
  int status = WaitExit(pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  auto store = OpenOrFail();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetString("data"), record);
  EXPECT_EQ(store->GetInt("first_session"), 1);
  EXPECT_FALSE(store->HasKey("gone"));
}

// Length and letter both change with the round, so parts of two rounds cannot pass for one value.
// Round 1 of key 0 has 20000 + 7 * 1000 = 27000 times 'b'; round 2 has 14 % 13 = 1, so 21000 times
// 'c'.
std::string RoundValue(int round, int key) {
  return "round=" + std::to_string(round) + ";" +
         std::string(20000 + (round * 7 + key) % 13 * 1000, static_cast<char>('a' + round % 26)) + ";end";
}

// The round a value was written in, or -1 when it is not exactly a value the writer wrote.
int RoundOf(const std::string& value, int key) {
  if (value.rfind("round=", 0) != 0) return -1;
  // atoi starts after the 6 characters of "round=" and stops at the semicolon. The whole value is
  // then built again and compared, so a cut or mixed one gives -1.
  int round = std::atoi(value.c_str() + 6);
  return value == RoundValue(round, key) ? round : -1;
}

TEST_F(PreferenceStoreTest, KilledWriterLeavesEveryKeyOldOrNew) {
  constexpr int Keys = 8;
  for (int attempt = 0; attempt < 3; ++attempt) {
    fs::remove(path);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = Child([&] {
      close(ready[0]);
      std::string error;
      auto store = PreferenceStore::Open(path, &error);
      if (!store) _exit(2);
      // The loop has no end of its own: the writer runs until the parent kills it.
      for (int round = 1;; ++round) {
        for (int key = 0; key < Keys; ++key) store->SetString("k" + std::to_string(key), RoundValue(round, key));
        store->SetInt("rounds", round);
        // One byte tells the parent that two full rounds are stored, which is why 'rounds' must be
        // at least 2 after the kill.
        if (round == 2 && write(ready[1], "r", 1) != 1) _exit(3);
      }
    });
    // The parent must close its copy of the write end. Otherwise the read below would wait forever
    // if the child ended early, instead of returning 0.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // Delays of 0, 15 and 30 ms make the kill land at different points of the writer's work.
    usleep(static_cast<useconds_t>(attempt * 15000));
    kill(pid, SIGKILL);
    int status = WaitExit(pid);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = OpenOrFail();
    ASSERT_TRUE(store);
    int rounds = store->GetInt("rounds", -1);
    ASSERT_GE(rounds, 2);
    // The writer goes through the keys in order, so rounds never rise along the keys and
    // every key holds the last finished round or the one after.
    int previous = rounds + 1;
    // For example, with 'rounds' at 5 and a kill after k2 was stored, k0 to k2 hold round 6 and k3
    // to k7 hold round 5. A torn value gives -1 and fails the first check.
    for (int key = 0; key < Keys; ++key) {
      int round = RoundOf(store->GetString("k" + std::to_string(key)), key);
      EXPECT_TRUE(round == rounds || round == rounds + 1) << "key " << key << " round " << round;
      EXPECT_LE(round, previous) << "key " << key;
      previous = round;
    }
    EXPECT_TRUE(store->SetString("after", "ok"));
    EXPECT_EQ(store->GetString("after"), "ok");
  }
}

TEST_F(PreferenceStoreTest, AFileThatIsNotADatabaseIsRefused) {
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // store opens the file.
  std::ofstream(path) << "this is a text file, not a database, long enough to fill a header........";
  std::string error;
  EXPECT_EQ(PreferenceStore::Open(path, &error), nullptr);
  EXPECT_NE(error.find("not a database"), std::string::npos) << error;
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST_F(PreferenceStoreTest, ADatabaseWithAnotherTableShapeIsRefused) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // A valid database whose table has the expected name but only one column, so looking for the
  // table's name alone would not be enough to refuse it.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE preferences (name TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  std::string error;
  EXPECT_EQ(PreferenceStore::Open(path, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST_F(PreferenceStoreTest, AFolderThatCannotHoldTheFileIsRefused) {
  std::ofstream(dir / "plain-file") << "x";
  // In the first path a plain file stands where a folder is needed; in the second the folder does
  // not exist, and opening must not create it.
  for (fs::path bad : {dir / "plain-file" / "preferences.db", dir / "missing" / "preferences.db"}) {
    std::string error;
    EXPECT_EQ(PreferenceStore::Open(bad.string(), &error), nullptr) << bad;
    EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    EXPECT_NE(error.find("check that the data folder exists"), std::string::npos) << error;
  }
}

TEST_F(PreferenceStoreTest, AFailedWriteKeepsTheOldValueAndSaysWhy) {
  ExpectLoggedError("could not store key 'data'");
  auto store = OpenOrFail();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->SetString("data", "old"));

  // Another connection holds the write lock past the store's busy wait.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once and holds it until the rollback, so the store's
  // write has to give up.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  std::vector<std::string> errors;
  Log::SetQuiet(true);
  Log::SetSink([&](LogLevel level, const std::string& text) {
    if (level == LogLevel::Error) errors.push_back(text);
  });
  EXPECT_FALSE(store->SetString("data", "new"));
  // The sink holds a reference to the local vector, so it must be removed before the test ends.
  Log::SetSink({});
  Log::SetQuiet(false);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'data'"), std::string::npos) << errors[0];
  EXPECT_EQ(store->GetString("data"), "old");
  // The same store must be able to write again once the lock is gone.
  EXPECT_TRUE(store->SetString("data", "new"));
  EXPECT_EQ(store->GetString("data"), "new");
}

// Reads a whole file, to show that a refused one was left exactly as it was.
std::string Bytes(const std::string& path) {
  // A file that cannot be opened reads as an empty string, so the row with the missing folder
  // compares empty with empty.
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// A closed store of a few pages whose second page (the first of the table) is then overwritten,
// as a failing disk or a stray write would leave it; the header stays whole.
void WriteStoreWithDamagedPage(const std::string& path) {
  {
    // The inner block closes the store before the file is damaged from outside.
    std::string error;
    auto store = PreferenceStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    // Six values of 3000 bytes make 18000 bytes, more than four pages of 4096, so the table cannot
    // fit in one page.
    for (int key = 0; key < 6; ++key) ASSERT_TRUE(store->SetString("k" + std::to_string(key), std::string(3000, 'v')));
  }
  // Opening for both reading and writing keeps the existing content; for writing alone the file
  // would be emptied.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(4096);
  file << std::string(300, '\xA5');
}

struct OpenFailure {
  const char* name;
  const char* file;  // under the test's folder
  // May leave an open connection in holder, which keeps its lock until the test closes it after
  // the attempt to open.
  std::function<void(const std::string& path, sqlite3*& holder)> arrange;
  const char* reason;   // what the message must carry: sqlite's own words
  bool suggestsFolder;  // only faults of access point at the data folder
};

TEST_F(PreferenceStoreTest, AStoreThatCannotOpenSaysWhatTheDatabaseSays) {
  const OpenFailure failures[] = {
      {"damaged page", "preferences.db", [](const std::string& p, sqlite3*&) { WriteStoreWithDamagedPage(p); },
       "database disk image is malformed", false},
      {"not a database", "preferences.db", [](const std::string& p, sqlite3*&) { std::ofstream(p) << std::string(200, 'x'); },
       "file is not a database", false},
      {"held by another program", "preferences.db",
       [](const std::string& p, sqlite3*& holder) {
         ASSERT_EQ(sqlite3_open(p.c_str(), &holder), SQLITE_OK);
         // An exclusive lock keeps readers out too, so the store cannot even look at the table
         // while opening.
         ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       "database is locked", false},
      {"missing folder", "missing/preferences.db", [](const std::string&, sqlite3*&) {}, "unable to open database file", true},
  };
  for (const OpenFailure& failure : failures) {
    std::string target = (dir / failure.file).string();
    // Several rows use the same file name, so what the row before left behind is removed first.
    fs::remove(target);
    sqlite3* holder = nullptr;
    failure.arrange(target, holder);
    std::string before = Bytes(target);
    std::string error;
    EXPECT_EQ(PreferenceStore::Open(target, &error), nullptr) << failure.name;
    // Closing a null connection does nothing, so rows that set no holder need no check; for the
    // others it also ends the open transaction.
    sqlite3_close(holder);
    EXPECT_NE(error.find(failure.reason), std::string::npos) << failure.name << ": " << error;
    EXPECT_NE(error.find(target), std::string::npos) << failure.name << ": " << error;
    // Checked both ways: the hint must appear for the missing folder and must be absent for the
    // other faults.
    EXPECT_EQ(error.find("data folder") != std::string::npos, failure.suggestsFolder) << failure.name << ": " << error;
    EXPECT_EQ(Bytes(target), before) << failure.name << ": the refused file was changed";
  }
}

TEST_F(PreferenceStoreTest, AFailedReadIsNotAMissingKey) {
  ExpectLoggedError("could not read key");
  auto store = OpenOrFail();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->SetString("save", "{\"cash\":1}"));
  ASSERT_TRUE(store->SetInt("count", 7));
  using Status = PreferenceStore::Lookup::Status;
  EXPECT_EQ(store->Read("save").status, Status::Found);
  EXPECT_EQ(store->Read("save").value, "{\"cash\":1}");
  EXPECT_EQ(store->Read("count").value, "7");
  EXPECT_EQ(store->Read("absent").status, Status::Missing);

  // Another program takes the table away: every read now fails with the database's reason.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Renaming keeps the rows, so the table can be put back below with its values intact.
  ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE preferences RENAME TO elsewhere", nullptr, nullptr, nullptr), SQLITE_OK);
  Log::SetQuiet(true);
  PreferenceStore::Lookup failed = store->Read("save");
  PreferenceStore::Lookup absent = store->Read("absent");
  Log::SetQuiet(false);
  EXPECT_EQ(failed.status, Status::Failed);
  // Without the table the store cannot know whether the key exists, so it must not answer Missing.
  EXPECT_EQ(absent.status, Status::Failed);
  EXPECT_NE(failed.error.find("no such table"), std::string::npos) << failed.error;
  EXPECT_EQ(store->LastError(), failed.error);

  ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE elsewhere RENAME TO preferences", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // The store that failed is used again without being reopened, so a failed read must not leave it
  // unusable.
  EXPECT_EQ(store->Read("save").value, "{\"cash\":1}");
}

TEST_F(PreferenceStoreTest, CurrentStoreIsClearedWhenItCloses) {
  auto store = OpenOrFail();
  ASSERT_TRUE(store);
  PreferenceStore::SetCurrent(store.get());
  EXPECT_EQ(PreferenceStore::Current(), store.get());
  // Destroying the store must clear the static pointer, which would otherwise still point at freed
  // memory.
  store.reset();
  EXPECT_EQ(PreferenceStore::Current(), nullptr);
}

}  // namespace
