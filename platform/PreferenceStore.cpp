/*
 * Keeps typed key-value pairs in one SQLite table, reached through four statements that are
 * prepared once at opening and then reused. Open connects, and Prepare checks the file, sets up
 * the table and prepares the statements; a store is handed out only if all of that succeeds. A
 * call binds its key, steps its statement and resets it on leaving the scope, so column values
 * must be copied out before then. Writes run through Write and reads through Find, and both leave
 * the database's reason in lastError when they fail.
 */
#include "platform/PreferenceStore.h"

#include <sqlite3.h>

#include <vector>

#include "platform/Log.h"

namespace {

PreferenceStore* currentStore = nullptr;

// Resets the statement when the scope ends, so a prepared statement never holds a read lock.
struct StatementReset {
  sqlite3_stmt* statement;
  // SQLite refuses new bindings on a statement that was stepped and not reset. A reset keeps the
  // old bindings, so they are cleared as well; otherwise the last key and value would stay in
  // memory.
  ~StatementReset() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

// SQLITE_OK, or the result code with the reason in *error.
int Exec(sqlite3* db, const char* sql, std::string* error) {
  char* message = nullptr;
  int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  // A failure may come without a message, so the connection's own text stands in. The text is
  // copied into *error before sqlite3_free releases it.
  if (code != SQLITE_OK && error) *error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return code;
}

// Reads every page once. A damaged page found only later would look like a missing key (a new
// game written over the save) or fail every save; found here, nothing has been written yet.
int CheckIntact(sqlite3* db, std::string* error) {
  std::vector<std::string> rows;
  auto collect = [](void* out, int, char** values, char**) {
    if (values[0]) static_cast<std::vector<std::string>*>(out)->emplace_back(values[0]);
    return 0;
  };
  char* message = nullptr;
  int code = sqlite3_exec(db, "PRAGMA quick_check", collect, &rows, &message);
  std::string reason = message ? message : (code == SQLITE_OK ? "" : sqlite3_errmsg(db));
  sqlite3_free(message);
  // An intact file yields exactly one row, "ok". Damage is reported as rows while the call itself
  // still returns SQLITE_OK, so that case is turned into SQLITE_CORRUPT below; otherwise Prepare
  // would go on and write to the file.
  if (code == SQLITE_OK && rows.size() == 1 && rows[0] == "ok") return SQLITE_OK;
  if (code == SQLITE_OK) {
    code = SQLITE_CORRUPT;
    reason = sqlite3_errstr(SQLITE_CORRUPT);
  }
  // The first findings say where; the header line and a long tail say nothing more.
  std::string findings;
  int shown = 0;
  for (const std::string& row : rows) {
    if (row.rfind("*** ", 0) == 0 || row == "ok" || shown == 2) continue;
    // The separator depends on the count before the increment: rows "A", "B", "C" give "A; B", and
    // the third is skipped because shown is then 2.
    findings += (shown++ ? "; " : "") + row;
  }
  *error = findings.empty() ? reason : reason + " (" + findings + ")";
  return code;
}

// Only these faults point at the data folder; a damaged or locked file does not.
bool IsAccessFault(int code) {
  // Extended result codes carry the primary code in their low byte: SQLITE_CANTOPEN_ISDIR is 526,
  // and 526 & 0xff is 14, SQLITE_CANTOPEN.
  switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

}  // namespace

PreferenceStore* PreferenceStore::Current() { return currentStore; }

// Takes no ownership: the caller keeps the store alive, and null clears the pointer.
void PreferenceStore::SetCurrent(PreferenceStore* store) { currentStore = store; }

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path, std::string* error) {
  std::string reason;
  sqlite3* db = nullptr;
  // NOMUTEX leaves out the connection's own locking, so a store must never be used by two threads
  // at once.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (code != SQLITE_OK) {
    // A failed open usually still returns a handle. It holds the reason and has to be closed; it
    // is null only when SQLite could not allocate it.
    reason = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
  } else {
    // From here the store owns the connection, so a failed Prepare is cleaned up by the
    // destructor. The reason is already copied out by then.
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(db, path));
    code = store->Prepare(&reason);
    if (code == SQLITE_OK) return store;
  }
  if (error) {
    *error = "cannot open the preference database '" + path + "': " + reason;
    if (IsAccessFault(code)) *error += " (check that the data folder exists and is writable)";
  }
  return nullptr;
}

PreferenceStore::PreferenceStore(sqlite3* db, std::string path) : db(db), path(std::move(path)) {}

PreferenceStore::~PreferenceStore() {
  // Keeps Current from returning a destroyed store.
  if (currentStore == this) currentStore = nullptr;
  // Statements go before the connection, since sqlite3_close_v2 would otherwise keep it half alive
  // until the last one is finalized. Finalizing null does nothing, so a store whose Prepare
  // stopped early can be destroyed too.
  for (sqlite3_stmt* statement : {upsertString, upsertInt, remove, select})
    sqlite3_finalize(statement);
  sqlite3_close_v2(db);
}

int PreferenceStore::Prepare(std::string* error) {
  // Waits up to 2000 ms for a lock held by another connection, such as PreferenceWriter's, before
  // a call fails as busy.
  sqlite3_busy_timeout(db, 2000);
  // SQLite may open a write-protected file read-only even when asked for read-write, and still
  // report success, so this has to be asked separately.
  if (sqlite3_db_readonly(db, "main") == 1) {
    *error = "the file is read-only";
    return SQLITE_READONLY;
  }
  int code = CheckIntact(db, error);
  if (code != SQLITE_OK) return code;
  // Setting user_version writes the header, so a folder or file we cannot write fails here
  // rather than at the first save.
  code = Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", error);
  if (code == SQLITE_OK)
    code = Exec(db,
                "BEGIN IMMEDIATE;"
                "CREATE TABLE IF NOT EXISTS preferences ("
                " key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                "PRAGMA user_version=1;"
                "COMMIT;",
                error);
  if (code != SQLITE_OK) {
    // A failure between BEGIN and COMMIT can leave the transaction open. If none is open the
    // rollback itself fails, and passing nullptr keeps that from replacing the first reason in
    // *error.
    Exec(db, "ROLLBACK;", nullptr);
    return code;
  }
  // Writing an existing key replaces its kind along with its value, so a key may change from
  // string to int. The value column has no declared type, so each value keeps the type it was
  // bound with.
  const char* upsert =
      "INSERT INTO preferences(key, kind, value) VALUES(?1, ?2, ?3)"
      " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
  struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&upsertString, upsert},
      {&upsertInt, upsert},
      {&remove, "DELETE FROM preferences WHERE key = ?1"},
      {&select, "SELECT kind, value FROM preferences WHERE key = ?1"},
  };
  for (auto& [statement, sql] : statements) {
    code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (code != SQLITE_OK) {
      *error = sqlite3_errmsg(db);
      return code;
    }
  }
  return SQLITE_OK;
}

// The key must already be bound. The reset runs on return, after the error text has been copied.
bool PreferenceStore::Write(const std::string& key, sqlite3_stmt* statement, const char* action) {
  StatementReset reset{statement};
  // One statement in autocommit mode is one transaction: the row is wholly old or wholly new.
  int result = sqlite3_step(statement);
  if (result == SQLITE_DONE) return true;
  lastError = sqlite3_errmsg(db);
  Log::Error("Preferences: could not ", action, " key '", key, "' in ", path, ": ", lastError,
             " (the previous value is kept)");
  return false;
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on the caller's
  // string.
  sqlite3_bind_text(upsertString, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(upsertString, 2, static_cast<int>(Kind::String));
  sqlite3_bind_text64(upsertString, 3, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return Write(key, upsertString, "store");
}

bool PreferenceStore::SetInt(const std::string& key, int value) {
  sqlite3_bind_text(upsertInt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(upsertInt, 2, static_cast<int>(Kind::Int));
  sqlite3_bind_int(upsertInt, 3, value);
  return Write(key, upsertInt, "store");
}

// Deleting a missing key also returns true, because the statement finishes normally with no row to
// remove.
bool PreferenceStore::DeleteKey(const std::string& key) {
  sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return Write(key, remove, "delete");
}

// Leaves the statement on its row for the caller to read, so the caller must already hold a
// StatementReset on select.
int PreferenceStore::Find(const std::string& key) const {
  sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int result = sqlite3_step(select);
  if (result != SQLITE_ROW && result != SQLITE_DONE) {
    lastError = sqlite3_errmsg(db);
    Log::Error("Preferences: could not read key '", key, "' from ", path, ": ", lastError);
  }
  return result;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  StatementReset reset{select};
  // A failed read gives the fallback as well; a caller that must tell it from a missing key uses
  // Read.
  if (Find(key) != SQLITE_ROW || sqlite3_column_int(select, 0) != static_cast<int>(Kind::String))
    return fallback;
  // The text is fetched before its length, so that sqlite3_column_bytes measures this UTF-8 form.
  // The pointer dies with the reset, hence the copy.
  const unsigned char* text = sqlite3_column_text(select, 1);
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(select, 1))
              : std::string();
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  StatementReset reset{select};
  if (Find(key) != SQLITE_ROW || sqlite3_column_int(select, 0) != static_cast<int>(Kind::Int))
    return fallback;
  return sqlite3_column_int(select, 1);
}

// True for a key of either kind; false also when the read failed.
bool PreferenceStore::HasKey(const std::string& key) const {
  StatementReset reset{select};
  return Find(key) == SQLITE_ROW;
}

std::optional<std::string> PreferenceStore::RawValue(const std::string& key) const {
  Lookup found = Read(key);
  if (found.status != Lookup::Status::Found) return std::nullopt;
  return std::move(found.value);
}

// Ignores the stored kind: SQLite converts an int on request, so 42 reads as "42". A NULL value
// counts as Found with empty text.
PreferenceStore::Lookup PreferenceStore::Read(const std::string& key) const {
  StatementReset reset{select};
  Lookup found;
  int result = Find(key);
  if (result == SQLITE_DONE) return found;
  if (result != SQLITE_ROW) {
    found.status = Lookup::Status::Failed;
    found.error = lastError;
    return found;
  }
  found.status = Lookup::Status::Found;
  if (const unsigned char* text = sqlite3_column_text(select, 1))
    found.value.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(select, 1));
  return found;
}
