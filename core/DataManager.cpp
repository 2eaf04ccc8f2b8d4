#include "core/DataManager.h"

#include "core/DatabaseLimits.h"
#include "core/GameUtilities.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace {

std::string SaveFailureText(const std::string& reason) {
  return "Your progress could not be saved: " + reason;
}

}  // namespace

void DataManager::Start() {
  if (!loadProblem.empty()) Tell(loadProblem);
  else if (!saveProblem.empty()) Tell(SaveFailureText(saveProblem));  // the first-run write
}

void DataManager::OnApplicationPause(bool paused) {
  if (paused) SaveDatabase();  // resuming changes nothing
}

void DataManager::Update(float) {
  if (writer)
    if (auto outcome = writer->TakeOutcome()) Report(outcome->ok ? std::string() : outcome->error);
  if (Clock::SteadySeconds() - lastWrite >= kAutosaveSeconds) AutoSave();
}

void DataManager::OnDestroy() { writer.reset(); }

bool DataManager::AutoSave() {
  // While paused nothing is stamped: the time away still counts from the pause.
  if (Application::isPaused() || storeUnreadable) return false;
  PreferenceStore* store = PreferenceStore::Current();
  if (!store) return false;
  if (!writer) writer = std::make_unique<PreferenceWriter>(store->Path());
  if (writer->Busy()) return false;  // one write at a time; what changed goes into the next
  StampNow();
  lastWrite = Clock::SteadySeconds();
  // A copy is all the frame pays; the worker turns it into text and commits it.
  auto snapshot = std::make_shared<const Database>(database);
  return writer->Write(Key(), [snapshot] { return ToJsonText(*snapshot); });
}

void DataManager::WaitForWriter() {
  // The write in flight is older than what follows it; its outcome no longer matters.
  if (writer) writer->Wait();
}

void DataManager::StartNewRecord() {
  database = Database(*configuration);
}

void DataManager::LoadDatabase() {
  WaitForWriter();
  loadProblem.clear();
  storeUnreadable = false;
  PreferenceStore* store = PreferenceStore::Current();
  if (!store) {
    Log::Error("no preference store is open; the game runs on a new record that cannot be saved");
    StartNewRecord();
    return;
  }
  PreferenceStore::Lookup stored = store->Read(Key());
  if (stored.status == PreferenceStore::Lookup::Status::Missing) {
    // First run: the record is stored first and then read back like any other.
    StartNewRecord();
    if (!Store()) return;
    stored = store->Read(Key());
  }
  if (stored.status == PreferenceStore::Lookup::Status::Failed) {
    RefuseUnreadableStore(store->Path(), stored.error);
    return;
  }
  DatabaseParse parsed = ParseDatabase(stored.value);
  if (parsed.database) {
    database = std::move(*parsed.database);
    // Values no play reaches are read in range, so the player keeps the game.
    for (const std::string& change : BringIntoRange(database, *configuration))
      Log::Warning("saved game under '", Key(), "': ", change);
    return;
  }
  // A record the game cannot run with: keep the text for support, start again, tell the player.
  std::string backupKey = FreeBackupKey(Key());
  bool kept = store->SetString(backupKey, stored.value);
  Log::Warning("saved game under '", Key(), "' cannot be read (", parsed.error, "); ",
               kept ? "kept it under '" + backupKey + "'" : "could not keep a copy",
               " and started a new game");
  loadProblem = kept ? "Your saved game could not be read, so a new game was started. "
                       "The old save has been kept."
                     : "Your saved game could not be read, so a new game was started.";
  StartNewRecord();
  Store();
}

void DataManager::RefuseUnreadableStore(const std::string& path, const std::string& error) {
  // Unlike a damaged text, a failed read says nothing about the save itself, which may be whole:
  // a new game written over it could lose it, so nothing is written and the game stops.
  storeUnreadable = true;
  Log::Error("the saved game under '", Key(), "' cannot be read from ", path, ": ", error,
             "; the game stops and leaves the file as it is");
  loadProblem = "Your saved game could not be read (" + error +
                "). The game stops without saving, so the save is left as it is.";
  StartNewRecord();  // the scene's objects still need a record until the game has stopped
  Application::SetExitCode(1);
  Application::Quit();
}

bool DataManager::SaveDatabase() {
  WaitForWriter();
  StampNow();
  lastWrite = Clock::SteadySeconds();
  return Store();
}

bool DataManager::StoreAsIs() {
  WaitForWriter();
  lastWrite = Clock::SteadySeconds();
  return Store();
}

void DataManager::StampNow() {
  int target = database.targetRestaurant;
  if (target >= 0 && target < static_cast<int>(database.restaurant.size()))
    database.restaurant[target].dateTime = GameUtilities::DateTime::Now();
}

bool DataManager::Store() {
  PreferenceStore* store = PreferenceStore::Current();
  std::string problem;
  if (!store) {
    problem = "no preference store is open";
    Log::Error(problem, "; the game was not saved");
  } else if (storeUnreadable) {
    problem = "the saved game could not be read, so it is not written over";
    Log::Error(problem);
  } else if (!store->SetString(Key(), ToJsonText(database))) {
    problem = store->LastError();  // the store logged the details
  }
  return Report(problem);
}

bool DataManager::Report(const std::string& problem) {
  // The player hears of a failure once, not at every later save that fails the same way.
  bool news = problem != saveProblem;
  saveProblem = problem;
  Application::SetExitCode(problem.empty() ? 0 : 1);  // a run whose last save failed ends in failure
  if (problem.empty()) return true;
  if (news) Tell(SaveFailureText(problem));
  return false;
}

void DataManager::Tell(const std::string& text) { onSaveProblem.Invoke(text); }

std::string DataManager::FreeBackupKey(const std::string& dataName) {
  std::string key = dataName + ".backup";
  PreferenceStore* store = PreferenceStore::Current();
  for (int n = 2; store && store->HasKey(key); ++n) key = dataName + ".backup" + std::to_string(n);
  return key;
}
