/*
 * Loads the game's assets and registers everything a scene needs before one can be opened.
 * Configuration and skeleton animations load first, then come the class bindings, console command,
 * services and scene builders. A step that can fail puts its message in the caller's error and
 * ends the run with false, so no scene is registered by a start that failed; earlier steps are not
 * undone.
 */
#include "scenes/GameContent.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/CoreBindings.h"
#include "core/Configuration.h"
#include "core/DataManager.h"
#include "core/Database.h"
#include "platform/Console.h"
#include "platform/EngineBindings.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/anim/SkeletonLibrary.h"
#include "scenes/DemoScene.h"
#include "scenes/GameScene.h"
#include "scenes/ServicesUi.h"
#include "scenes/SmokeScene.h"

namespace fs = std::filesystem;

namespace {

void AddCoreCommands() {
  Console::AddCommand("record", "record", [](const std::vector<std::string>& args, std::string& error) -> Json {
    if (!args.empty()) {
      error = "usage: record";
      return nullptr;
    }
    // The command runs long after registration, in whatever scene is open then, so the data
    // manager is looked up before Instance() is used.
    if (!Scene::Current() || !Scene::Current()->FindObjectOfType<DataManager>()) {
      error = "no saved record is loaded in this scene (open the Game scene)";
      return nullptr;
    }
    return ToJsonText(DataManager::Instance()->database);
  });
}

}  // namespace

bool RegisterGameContent(const LaunchOptions& options, std::string& error) {
  std::string configPath =
      options.configPath.empty() ? (fs::path(options.assetsDir) / "configuration.json").string() : options.configPath;
  ConfigurationLoad config = LoadConfiguration(configPath);
  if (!config.configuration) {
    error = config.error;
    return false;
  }
  for (const std::string& warning : config.warnings) Log::Warning(configPath, ": ", warning);
  // Installed before any scene is built, since builders read it: the main screen takes its diamond
  // bonus from Configuration::Loaded().
  Configuration::SetLoaded(std::move(*config.configuration));
  if (std::string problem = SkeletonLibrary::Shared().Load((fs::path(options.assetsDir) / "animations.json").string());
      !problem.empty()) {
    error = problem;
    return false;
  }

  RegisterEngineBindings();
  RegisterCoreBindings();
  AddCoreCommands();
  if (!RegisterServices(options, error)) return false;
  SceneManager::Register("Smoke", BuildSmokeScene);
  SceneManager::Register("Game", BuildGameScene);
  RegisterDemo();
  return true;
}
