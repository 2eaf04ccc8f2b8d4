/*
 * Keeps one running scene and at most one waiting load in a single shared state. A load request
 * only records a name and an operation; ProcessPending later builds the scene and swaps it in once
 * activation is allowed, in the same call or a later one. LoadNow skips the waiting, and both
 * paths end in Activate.
 */
#include "platform/SceneManager.h"

#include <map>

#include "platform/Log.h"
#include "platform/Scene.h"

namespace {

struct Pending {
  std::string name;
  std::shared_ptr<AsyncOperation> operation;
  std::unique_ptr<Scene> built;  // built, waiting for activation
};

struct State {
  std::map<std::string, SceneManager::Builder> builders;
  std::unique_ptr<Scene> current;
  std::unique_ptr<Pending> pending;
};

State& S() {
  static State s;
  return s;
}

// Builds with activation held so the builder can wire references before anything wakes.
std::unique_ptr<Scene> Build(const std::string& name) {
  auto scene = std::make_unique<Scene>(name);
  Scene* previous = Scene::Current();
  // Lookups and Instantiate go to the current scene, so the new one takes that place while its
  // builder runs.
  Scene::SetCurrent(scene.get());
  scene->HoldActivation();
  S().builders.at(name)(*scene);
  Scene::SetCurrent(previous);
  return scene;
}

void Activate(std::unique_ptr<Scene> scene) {
  if (S().current) S().current->HandOverKeptObjects(*scene);
  S().current.reset();  // the old scene's other objects are torn down first
  S().current = std::move(scene);
  Scene::SetCurrent(S().current.get());
  // Waking comes last, so Awake already sees the new scene as current.
  S().current->ReleaseActivation();
}

}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }

bool SceneManager::Has(const std::string& name) { return S().builders.count(name) > 0; }

Scene* SceneManager::active() { return S().current.get(); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  if (!Has(name)) {
    Log::Error("there is no scene \"", name, "\"");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  // Replaces a load still waiting, along with any scene already built for it.
  S().pending = std::make_unique<Pending>(Pending{name, op, nullptr});
  return op;
}

bool SceneManager::LoadScene(const std::string& name) { return LoadSceneAsync(name) != nullptr; }

void SceneManager::ReloadCurrent() {
  if (S().current) LoadScene(S().current->name());
}

void SceneManager::ProcessPending() {
  auto& p = S().pending;
  if (!p) return;
  if (!p->built) {
    p->built = Build(p->name);
    p->operation->progress = 0.9f;
  }
  if (!p->operation->allowSceneActivation) return;
  // Empties the slot first, so a load requested while the new scene wakes is kept for the next
  // call.
  std::unique_ptr<Pending> done = std::move(p);
  Activate(std::move(done->built));
  done->operation->progress = 1;
  done->operation->isDone = true;
}

bool SceneManager::LoadNow(const std::string& name) {
  if (!Has(name)) {
    Log::Error("there is no scene \"", name, "\"");
    return false;
  }
  // Drops a waiting load, which would otherwise replace this scene at the next frame boundary.
  S().pending.reset();
  Activate(Build(name));
  return true;
}

void SceneManager::Shutdown() {
  S().pending.reset();
  S().current.reset();
  Scene::SetCurrent(nullptr);
}
