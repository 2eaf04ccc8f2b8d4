#pragma once
// Recycles short-lived scene objects (flying amounts, cash pickups) so that, once a queue holds
// as many copies as were ever out at once, spawning creates no object and allocates nothing.
// Queues are keyed by object name: a spawned object is renamed after its template so Despawn
// finds the queue again. The pool never destroys an object.
//
// The queues are static, as the game calls them, but they hold objects of one scene: they are
// emptied when the pool's scene object is destroyed and whenever another scene is current.

#include <map>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Prefab.h"
#include "platform/Singleton.h"

class GameObject;
class Scene;

class ObjectPool : public Singleton<ObjectPool> {
 public:
  // An object of the template's name at a world position and rotation (degrees), reused from
  // its queue when one waits there, else a new copy with no parent. Null with no scene.
  static GameObject* Spawn(const Prefab& prefab, Vector3 position, float rotation);
  // Deactivates the object and queues it under its name.
  static void Despawn(GameObject* object);
  // Fills a new queue with `count` inactive copies; nothing if the queue exists.
  static void Prespawn(const Prefab& prefab, int count);
  // Makes inactive copies under `parent` (none: no parent) until `count` have been made of the
  // template, and room in its queue for all of them, so that many can be out at once before a
  // spawn allocates anything. Copies made earlier count.
  static void Reserve(const Prefab& prefab, int count, GameObject* parent);

  // Inactive copies waiting under a name, and copies ever made by Spawn and Prespawn.
  static int Available(const std::string& name);
  static int Created(const std::string& name);

  void OnDestroy() override;

  template <class B>
  static void Bind(B& b) {
    b.Property("pools", [](const ObjectPool&) { return ObjectPool::Counts(); });
  }

  // Name to the number of waiting copies.
  static std::map<std::string, int> Counts();

 private:
  // First-in-first-out ring over a vector: reusing its slots allocates nothing once the ring is
  // as large as the most copies ever waiting.
  struct Queue {
    std::vector<GameObject*> slots;
    size_t head = 0;
    size_t count = 0;
    int created = 0;
    void Push(GameObject* object);
    GameObject* Pop();
    void Grow(size_t size);
  };

  // The queues of the current scene, emptied first when the scene changed.
  static std::map<std::string, Queue, std::less<>>& Pools();
  static Queue& QueueOf(const std::string& name);

  static inline std::map<std::string, Queue, std::less<>> pools;
  static inline Scene* poolScene = nullptr;
};
