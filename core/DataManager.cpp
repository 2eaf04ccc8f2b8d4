#include "core/DataManager.h"

#include "core/GameUtilities.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

void DataManager::OnApplicationPause(bool paused) {
  if (paused) SaveDatabase();  // resuming changes nothing
}

void DataManager::StartNewRecord() {
  database = Database(*configuration);
}

void DataManager::LoadDatabase() {
  loadProblem.clear();
  PreferenceStore* store = PreferenceStore::Current();
  if (!store) {
    Log::Error("no preference store is open; the game runs on a new record that cannot be saved");
    StartNewRecord();
    return;
  }
  if (!store->HasKey(Key())) {
    // First run: the record is stored first and then read back like any other.
    StartNewRecord();
    if (!store->SetString(Key(), ToJsonText(database))) return;  // the store logged why
  }
  std::string text = store->RawValue(Key()).value_or("");
  DatabaseParse parsed = ParseDatabase(text);
  if (parsed.database) {
    database = std::move(*parsed.database);
    return;
  }
  // A record the game cannot run with: keep the text for support, start again, tell the player.
  std::string backupKey = FreeBackupKey(Key());
  bool kept = store->SetString(backupKey, text);
  Log::Warning("saved game under '", Key(), "' cannot be read (", parsed.error, "); ",
               kept ? "kept it under '" + backupKey + "'" : "could not keep a copy",
               " and started a new game");
  loadProblem = kept ? "Your saved game could not be read, so a new game was started. "
                       "The old save has been kept."
                     : "Your saved game could not be read, so a new game was started.";
  StartNewRecord();
  store->SetString(Key(), ToJsonText(database));
}

void DataManager::SaveDatabase() {
  int target = database.targetRestaurant;
  if (target >= 0 && target < static_cast<int>(database.restaurant.size()))
    database.restaurant[target].dateTime = GameUtilities::DateTime::Now();
  PreferenceStore* store = PreferenceStore::Current();
  if (!store) {
    Log::Error("no preference store is open; the game was not saved");
    return;
  }
  store->SetString(Key(), ToJsonText(database));
}

std::string DataManager::FreeBackupKey(const std::string& dataName) {
  std::string key = dataName + ".backup";
  PreferenceStore* store = PreferenceStore::Current();
  for (int n = 2; store && store->HasKey(key); ++n) key = dataName + ".backup" + std::to_string(n);
  return key;
}
