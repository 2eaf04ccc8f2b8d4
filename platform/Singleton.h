#pragma once
// Single-instance access for scene components: Instance returns the existing object of the type,
// else an active one found in the scene, else a new scene object named after the type carrying a
// new component. A destroyed instance counts as empty. FindInstance only finds.
//
//   class DataManager : public Singleton<DataManager> { ... };
//   DataManager::Instance()->database

#include <mutex>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TypeName.h"

// Names of the objects Instance had to create because the scene had none, oldest first; a scene
// builder that creates every single instance its scene needs leaves it empty during play.
inline std::vector<std::string>& SingletonsCreatedByLookup() {
  static std::vector<std::string> names;
  return names;
}

template <class T>
class Singleton : public Component {
 public:
  static T* Instance() {
    std::lock_guard<std::mutex> lock(deadLock);
    T* existing = FindLocked();
    if (!existing) {
      Scene* scene = Scene::Current();
      if (!scene) return nullptr;  // no scene is playing: nothing can hold the instance
      existing = scene->CreateGameObject(TypeName<T>())->template AddComponent<T>();
      instance = ComponentRef<T>(existing);
      SingletonsCreatedByLookup().push_back(TypeName<T>());
    }
    return existing;
  }

  // The existing instance, active or not, or nullptr; never creates one (the console's lookups).
  static T* FindInstance() {
    std::lock_guard<std::mutex> lock(deadLock);
    if (T* existing = FindLocked()) return existing;
    Scene* scene = Scene::Current();
    return scene ? scene->FindObjectOfType<T>(true) : nullptr;
  }

 protected:
  Singleton() = default;

 private:
  // The remembered instance of the current scene, else an active one found in it.
  static T* FindLocked() {
    T* existing = instance.get();
    if (existing && existing->scene() == Scene::Current()) return existing;
    Scene* scene = Scene::Current();
    existing = scene ? scene->FindObjectOfType<T>() : nullptr;
    instance = ComponentRef<T>(existing);
    return existing;
  }

  static inline ComponentRef<T> instance;
  static inline std::mutex deadLock;
};
