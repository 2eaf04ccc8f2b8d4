#pragma once
// Single-instance access for scene components: Instance returns the existing object of the type,
// else an active one found in the scene, else a new scene object named after the type carrying a
// new component. A destroyed instance counts as empty.
//
//   class DataManager : public Singleton<DataManager> { ... };
//   DataManager::Instance()->database

#include <mutex>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TypeName.h"

template <class T>
class Singleton : public Component {
 public:
  static T* Instance() {
    std::lock_guard<std::mutex> lock(deadLock);
    T* existing = instance.get();
    if (!existing || existing->scene() != Scene::Current()) {
      Scene* scene = Scene::Current();
      if (!scene) return nullptr;  // no scene is playing: nothing can hold the instance
      existing = scene->FindObjectOfType<T>();
      if (!existing) existing = scene->CreateGameObject(TypeName<T>())->template AddComponent<T>();
      instance = ComponentRef<T>(existing);
    }
    return existing;
  }

 protected:
  Singleton() = default;

 private:
  static inline ComponentRef<T> instance;
  static inline std::mutex deadLock;
};
