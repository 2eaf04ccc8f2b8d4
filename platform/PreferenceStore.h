#pragma once

#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// Key-value preferences of strings and integers in a SQLite database file. Each write is one
// transaction, so after a crash a key holds either its old or its new value. Main thread only.
class PreferenceStore {
 public:
  // nullptr and a message in *error when the file cannot be opened for writing, is not a
  // preference database, or is damaged (every page is checked before anything is written, so a
  // damaged file is left exactly as it was).
  static std::unique_ptr<PreferenceStore> Open(const std::string& path, std::string* error);

  // The store the game uses; the application sets it and clears it before destroying the store.
  static PreferenceStore* Current();
  static void SetCurrent(PreferenceStore* store);

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // False, with the reason logged, when the value could not be stored.
  bool SetString(const std::string& key, const std::string& value);
  bool SetInt(const std::string& key, int value);
  // The fallback when the key is missing or holds the other kind.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  bool HasKey(const std::string& key) const;
  bool DeleteKey(const std::string& key);
  // The stored text of a key of either kind (an int reads as its decimal text).
  std::optional<std::string> RawValue(const std::string& key) const;

  // What reading a key found. A read the database fails (a damaged or locked file) is told apart
  // from a missing key, so a caller never takes an unreadable save for a first run.
  struct Lookup {
    enum class Status { Found, Missing, Failed };
    Status status = Status::Missing;
    std::string value;  // the stored text when found (an int reads as its decimal text)
    std::string error;  // the database's reason when the read failed
  };
  Lookup Read(const std::string& key) const;

  // The database's reason for the last read or write that failed ("database is locked").
  const std::string& LastError() const { return lastError; }

  const std::string& Path() const { return path; }

 private:
  enum class Kind { String = 0, Int = 1 };

  PreferenceStore(sqlite3* db, std::string path);
  // SQLITE_OK, or the failing result code with its reason in *error.
  int Prepare(std::string* error);
  bool Write(const std::string& key, sqlite3_stmt* statement, const char* action);
  // Steps the select for key: SQLITE_ROW with the statement on the row when the key exists,
  // SQLITE_DONE when it does not, else the error code (logged, and kept in lastError).
  int Find(const std::string& key) const;

  sqlite3* db;
  std::string path;
  sqlite3_stmt* upsertString = nullptr;
  sqlite3_stmt* upsertInt = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* select = nullptr;
  mutable std::string lastError;
};
