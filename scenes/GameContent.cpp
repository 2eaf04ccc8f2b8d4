#include "scenes/GameContent.h"

#include "platform/EngineBindings.h"
#include "platform/SceneManager.h"
#include "scenes/SmokeScene.h"

bool RegisterGameContent(const LaunchOptions& options, std::string& error) {
  (void)options;
  (void)error;
  RegisterEngineBindings();
  SceneManager::Register("Smoke", BuildSmokeScene);
  return true;
}
