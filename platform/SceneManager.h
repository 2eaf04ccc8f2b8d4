#pragma once
// Scenes by name. A scene is built by its registered builder; loading happens at the next frame
// boundary, never in the middle of a frame. An asynchronous load builds the scene and then holds
// its activation (progress 0.9) until allowSceneActivation is set.

#include <functional>
#include <memory>
#include <string>

class Scene;

struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static void Register(const std::string& name, Builder builder);
  static bool Has(const std::string& name);

  static Scene* active();
  // Replaces the current scene at the next frame boundary; false for an unknown name.
  static bool LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static void ReloadCurrent();

  // Called by the frame loop between frames: builds, activates and swaps scenes.
  static void ProcessPending();
  // Loads a scene at once (start-up and tests).
  static bool LoadNow(const std::string& name);
  // Ends the current scene (its objects get OnDisable and OnDestroy).
  static void Shutdown();
};
