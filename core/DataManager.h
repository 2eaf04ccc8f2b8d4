#pragma once
// Owns the live saved record: reads it from the preference store when created (writing a
// first-run record first when there is none) and writes it whole while the game runs, when the
// application is paused and when it quits. Every other class works on `database` in place.

#include <limits>
#include <memory>
#include <string>

#include "core/Configuration.h"
#include "core/Database.h"
#include "platform/Event.h"
#include "platform/PreferenceWriter.h"
#include "platform/Singleton.h"

class DataManager : public Singleton<DataManager> {
 public:
  Database database;
  // Borrowed; the process-wide configuration unless the scene sets another.
  const Configuration* configuration = &Configuration::Loaded();
  // Empty after a normal load. Set when the stored record could not be read: the text was kept
  // under a backup key, a new game started, and this says so in words the player can be shown.
  std::string loadProblem;
  // Empty after a save that was stored; else why the last save failed ("database is locked").
  std::string saveProblem;

  // Raised with words the player can be shown when the save cannot be read or written; the
  // message dialog listens (core cannot name it).
  static inline Event<const std::string&> onSaveProblem;

  // Wall-clock seconds between two autosaves while the game runs: whatever changed in between
  // (a purchase, a hire, a reward) is in the next one, so a crash loses at most about this much.
  static constexpr double kAutosaveSeconds = 2;

  void Awake() override { LoadDatabase(); }
  // The scene's first frame: the player is told when the save could not be read.
  void Start() override;
  // Autosave: stamps and copies the record here; the text is made and stored off the main thread.
  void Update(float dt) override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override { SaveDatabase(); }

  void LoadDatabase();
  // Stamps the current restaurant's dateTime with now, then stores the record before returning.
  // False when it could not be stored: saveProblem says why and the player is told once per
  // distinct reason.
  bool SaveDatabase();
  // Stores the record as it is, stamping nothing: after a restaurant was left and another made
  // current, whose stamp must stay the moment it was left. False as for SaveDatabase.
  bool StoreAsIs();
  // The autosave's work on the main thread: stamps dateTime and hands a copy of the record to the
  // background writer. False when nothing was handed over (paused, a write still in flight, no
  // store that can be written).
  bool AutoSave();
  // An autosave handed to the background writer has not finished yet.
  bool AutosaveInFlight() const { return writer && writer->Busy(); }

  // Where a damaged record is kept: dataName + ".backup", or ".backup2", ".backup3" ... when
  // earlier backups are already there, so an older one is never overwritten.
  static std::string FreeBackupKey(const std::string& dataName);

  template <class B>
  static void Bind(B& b) {
    b.Field("database", &DataManager::database);
    b.Field("loadProblem", &DataManager::loadProblem);
    b.Field("saveProblem", &DataManager::saveProblem);
    b.Method("LoadDatabase", &DataManager::LoadDatabase).StartUpOnly();  // would replace the live record
    b.Method("SaveDatabase", &DataManager::SaveDatabase);
    b.Method("StoreAsIs", &DataManager::StoreAsIs);
  }

 private:
  const std::string& Key() const { return configuration->general.dataName; }
  void StartNewRecord();
  // Writes database under the key; on a failure sets saveProblem and tells the player.
  bool Store();
  // What every write ends with: saveProblem, the exit code, and the player told of news.
  bool Report(const std::string& problem);
  void StampNow();
  // Lets the write in flight finish before the record is stored or replaced another way.
  void WaitForWriter();
  // The store could not be read (a damaged or locked file): the game stops without writing.
  void RefuseUnreadableStore(const std::string& path, const std::string& error);
  static void Tell(const std::string& text);

  // Set when the store failed to read the record: a write could replace a save that is whole.
  bool storeUnreadable = false;
  std::unique_ptr<PreferenceWriter> writer;  // made at the first autosave
  double lastWrite = -std::numeric_limits<double>::infinity();  // Clock::SteadySeconds
};
