#pragma once
// Owns the live saved record: reads it from the preference store when created (writing a
// first-run record first when there is none) and writes it whole when the application is paused
// or quits. Every other class works on `database` in place.

#include <string>

#include "core/Configuration.h"
#include "core/Database.h"
#include "platform/Singleton.h"

class DataManager : public Singleton<DataManager> {
 public:
  Database database;
  // Borrowed; the process-wide configuration unless the scene sets another.
  const Configuration* configuration = &Configuration::Loaded();
  // Empty after a normal load. Set when the stored record could not be read: the text was kept
  // under a backup key, a new game started, and this says so in words the player can be shown.
  std::string loadProblem;

  void Awake() override { LoadDatabase(); }
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override { SaveDatabase(); }

  void LoadDatabase();
  // Stamps the current restaurant's dateTime with now, then stores the record.
  void SaveDatabase();

  // Where a damaged record is kept: dataName + ".backup", or ".backup2", ".backup3" ... when
  // earlier backups are already there, so an older one is never overwritten.
  static std::string FreeBackupKey(const std::string& dataName);

  template <class B>
  static void Bind(B& b) {
    b.Field("database", &DataManager::database);
    b.Field("loadProblem", &DataManager::loadProblem);
    b.Method("LoadDatabase", &DataManager::LoadDatabase);
    b.Method("SaveDatabase", &DataManager::SaveDatabase);
  }

 private:
  const std::string& Key() const { return configuration->general.dataName; }
  void StartNewRecord();
};
