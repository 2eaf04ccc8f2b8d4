/*
 * Lends out scene objects and takes them back through one ring queue per object name. Spawn takes
 * the copy that has waited longest or instantiates one, and Despawn puts it back under the name it
 * carries; Prespawn and Reserve fill queues ahead of time. These calls reach the static map
 * through Pools, which first drops queues left from another scene.
 */
#include "production/ObjectPool.h"

#include "platform/Check.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

// Only ever enlarges. With 4 full slots and head 3, the objects in slots 3, 0, 1, 2 move to 0, 1,
// 2, 3 and head returns to 0. On an empty ring count is 0, so the modulo by a zero size is never
// reached.
void ObjectPool::Queue::Grow(size_t size) {
  if (size <= slots.size()) return;
  // Unrolls the ring so the oldest stays first.
  std::vector<GameObject*> grown;
  grown.reserve(size);
  for (size_t i = 0; i < count; ++i) grown.push_back(slots[(head + i) % slots.size()]);
  grown.resize(size, nullptr);
  slots.swap(grown);
  head = 0;
}

// Capacity goes 0, 4, 8, 16. With 4 slots, head 3 and count 2, the new object lands in slot (3 +
// 2) % 4 = 1.
void ObjectPool::Queue::Push(GameObject* object) {
  if (count == slots.size()) Grow(slots.empty() ? 4 : slots.size() * 2);
  slots[(head + count) % slots.size()] = object;
  ++count;
}

GameObject* ObjectPool::Queue::Pop() {
  if (count == 0) return nullptr;
  GameObject* object = slots[head];
  slots[head] = nullptr;
  head = (head + 1) % slots.size();
  --count;
  return object;
}

// Clearing forgets the pointers without destroying the objects. It also ends the life of every
// Queue reference handed out before.
std::map<std::string, ObjectPool::Queue, std::less<>>& ObjectPool::Pools() {
  Scene* current = Scene::Current();
  if (current != poolScene) {
    pools.clear();  // objects of another scene are gone or about to be
    poolScene = current;
    // The pool's own object empties the queues when this scene ends.
    if (current) Instance();
  }
  return pools;
}

// Adds an empty queue for an unknown name. The reference stays valid while other names are added,
// as std::map does not move its elements.
ObjectPool::Queue& ObjectPool::QueueOf(const std::string& name) {
  auto& all = Pools();
  auto found = all.find(name);
  if (found != all.end()) return found->second;
  return all.emplace(name, Queue{}).first->second;
}

// A reused object gets only its active state, position, rotation and name set here; parent, scale
// and component state stay as they were left, so the caller resets what it needs.
GameObject* ObjectPool::Spawn(const Prefab& prefab, Vector3 position, float rotation) {
  Scene* scene = Scene::Current();
  REQUIRE_OR_RETURN_VALUE(scene, nullptr, "ObjectPool::Spawn of '", prefab.name, "' with no scene playing");
  Queue& queue = QueueOf(prefab.name);
  GameObject* object = queue.Pop();
  if (object) {
    object->SetActive(true);
  } else {
    object = scene->Instantiate(prefab, nullptr);
    ++queue.created;
  }
  object->transform()->SetPosition(position);
  object->transform()->SetRotation(rotation);
  object->name = prefab.name;
  return object;
}

// The name at this moment picks the queue, so an object renamed while in use goes to a different
// one.
void ObjectPool::Despawn(GameObject* object) {
  if (!object) return;
  QueueOf(object->name).Push(object);
  object->SetActive(false);
}

// An existing queue stops this even when it is empty, so it has to run before the first Spawn of
// the same template.
void ObjectPool::Prespawn(const Prefab& prefab, int count) {
  Scene* scene = Scene::Current();
  if (!scene) return;
  auto& all = Pools();
  if (all.find(prefab.name) != all.end()) return;
  Queue& queue = all.emplace(prefab.name, Queue{}).first->second;
  for (int i = 0; i < count; ++i) {
    GameObject* object = scene->Instantiate(prefab, nullptr);
    ++queue.created;
    queue.Push(object);
    object->name = prefab.name;
    object->SetActive(false);
  }
}

// Compares with copies made, not copies waiting: with 3 made and 2 of them in use, a count of 5
// adds 2. Repeating the call with the same count creates nothing.
void ObjectPool::Reserve(const Prefab& prefab, int count, GameObject* parent) {
  Scene* scene = Scene::Current();
  if (!scene || count <= 0) return;
  Queue& queue = QueueOf(prefab.name);
  queue.Grow(static_cast<size_t>(count));
  while (queue.created < count) {
    GameObject* object = scene->Instantiate(prefab, parent);
    ++queue.created;
    queue.Push(object);
    object->name = prefab.name;
    object->SetActive(false);
  }
}

// Looks up without QueueOf, because adding a queue for a mere question would make a later Prespawn
// do nothing.
int ObjectPool::Available(const std::string& name) {
  auto& all = Pools();
  auto found = all.find(name);
  return found == all.end() ? 0 : static_cast<int>(found->second.count);
}

int ObjectPool::Created(const std::string& name) {
  auto& all = Pools();
  auto found = all.find(name);
  return found == all.end() ? 0 : found->second.created;
}

std::map<std::string, int> ObjectPool::Counts() {
  std::map<std::string, int> out;
  for (const auto& [name, queue] : Pools()) out[name] = static_cast<int>(queue.count);
  return out;
}

// If another scene has already taken over the pool, poolScene differs and its queues are left
// alone.
void ObjectPool::OnDestroy() {
  if (scene() == poolScene) {
    pools.clear();
    poolScene = nullptr;
  }
}
