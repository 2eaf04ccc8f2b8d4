#pragma once
// A scene owns its objects, runs their lifecycle and routines one frame at a time, and defers
// destruction to the end of the frame. Frame order: Start of new components, Update, routines,
// LateUpdate, destroys. Input and events are handled by the runner before Step, drawing after.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/RoutineScheduler.h"

class Scene {
 public:
  explicit Scene(std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  // The scene the game currently plays; single-instance lookups and Instantiate go here.
  static Scene* Current();
  static void SetCurrent(Scene* scene);

  const std::string& name() const { return name_; }

  GameObject* CreateGameObject(std::string objectName, GameObject* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
  // Deferred to the end of the frame (or done at once between frames).
  void Destroy(GameObject* object);
  // Keeps the object's top-level object, with everything under it, when another scene replaces
  // this one: it moves into the new scene with its components as they are (no second Awake or
  // Start) and its running routines, which keep their remaining wait. Kept objects should carry
  // no physics bodies, which belong to the scene's physics world.
  void DontDestroyOnLoad(GameObject* object);
  // The scene manager's hand-over when `next` replaces this scene, between frames and before
  // `next` wakes, so `next`'s own objects already find the kept ones.
  void HandOverKeptObjects(Scene& next);

  // Objects created while building is held wake (Awake, OnEnable) only when the hold ends, so a
  // builder can wire references first. Holds nest.
  void HoldActivation() { ++hold_; }
  void ReleaseActivation();

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (c && (includeInactive || c->gameObject()->activeInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && (includeInactive || c->gameObject()->activeInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  // An active object by name, searching the whole scene.
  GameObject* Find(std::string_view objectName) const;
  // Every component in creation order (destroyed ones are skipped).
  template <class F>
  void ForEachComponent(F&& f) const {
    for (size_t i = 0; i < components_.size(); ++i)
      if (components_[i]) f(components_[i]);
  }

  // Every live component that is a T, in creation order. The list is kept between calls and
  // made again only after components were added or destroyed, so a caller that asks every frame
  // (the renderer) pays for a scan only when the scene changed.
  template <class T>
  void ForEachOfType(auto&& f) const {
    for (Component* c : OfType(typeid(T), [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }))
      if (!c->destroyed()) f(static_cast<T*>(c));
  }

  // Every live T that is active and enabled, in creation order. The list is kept and made again
  // only after components were added or destroyed or something was shown, hidden, enabled or
  // disabled, so the renderer does not look at a tall tower's hidden figures every frame. For
  // callers that change none of that while they walk.
  template <class T>
  void ForEachShownOfType(auto&& f) const {
    const std::vector<Component*>& items = ShownOfType(typeid(T), [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
      // The components and their objects lie all over the heap and are cold after the driver's
      // frame: they are asked for some items ahead, so the waits overlap.
      if (i + kAhead < n) __builtin_prefetch(items[i + kAhead]);
      if (i + kAhead / 2 < n) __builtin_prefetch(items[i + kAhead / 2]->transform());
      f(static_cast<T*>(items[i]));
    }
  }

  // Top objects of the scene, in sibling order.
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return root_->children_; }
  GameObject* rootObject() const { return root_.get(); }

  // Runs one frame of dt seconds.
  void Step(double dt);
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();

  double time() const { return time_; }
  float deltaTime() const { return static_cast<float>(deltaTime_); }
  uint64_t frameCount() const { return frame_; }
  // Moves whenever a component is added or destroyed; no two scenes of a run share a value, so
  // a cache keyed by it never mistakes a new scene for an old one at the same address.
  uint64_t generation() const { return generation_; }
  // Moves whenever an object is made, moved under another parent, reordered among its siblings or
  // removed, so a cache of what lies under an object need not look at its children again while
  // this stands still.
  uint64_t hierarchy() const { return hierarchy_; }
  RoutineScheduler& routines() { return routines_; }
  size_t componentCount() const { return liveComponents_; }

 private:
  friend class GameObject;
  friend class Component;
  void Register(Component* c);
  void Wake(Component* c);
  void TearDown(GameObject* object);
  void FlushDestroys();
  // Moves the registrations of object and its subtree (components, waits to start, routines).
  void MoveRegistrations(GameObject* object, Scene& next);
  void RunStarts();
  const std::vector<Component*>& OfType(std::type_index type, bool (*is)(Component*)) const;
  static constexpr size_t kAhead = 8;
  const std::vector<Component*>& ShownOfType(std::type_index type, bool (*is)(Component*)) const;
  struct TypeList {
    uint64_t generation = 0;
    std::vector<Component*> items;
  };
  struct ShownList {
    uint64_t generation = 0, activity = 0;
    std::vector<Component*> items;
  };
  // Something was woken, activated or enabled: a waiting Start may be due.
  void NoteActivation() { startsWaiting_ = true; }
  // Something may have begun or stopped running (started, enabled or disabled, shown or hidden,
  // destroyed, moved between scenes): the lists of what runs are made again.
  void NoteRunChange() { ++activity_; }
  void NoteHierarchyChange() { ++hierarchy_; }
  // Of a phase's components, those that ran when the list was made, in creation order: most of a
  // tower's updaters (spare figures, closed popups) are hidden, and asking each of them every
  // frame was most of a frame.
  struct RunList {
    uint64_t activity = 0;
    std::vector<Component*> items;
  };
  template <class Call>
  void RunPhase(const std::vector<Component*>& all, RunList& running, size_t Component::*index, Call call);

  std::string name_;
  std::unique_ptr<GameObject> root_;
  std::vector<Component*> components_;  // creation order; nullptr where destroyed
  // The components whose type has its own Update or LateUpdate, in creation order; nullptr
  // where destroyed.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  RunList running_;
  RunList lateRunning_;
  uint64_t activity_ = 1;
  uint64_t hierarchy_ = 1;
  std::vector<Component*> pendingWake_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startScratch_;
  std::vector<GameObject*> pendingDestroy_;
  RoutineScheduler routines_;
  size_t liveComponents_ = 0;
  size_t holes_ = 0;
  int hold_ = 0;
  bool inFrame_ = false;
  bool startsWaiting_ = false;
  uint64_t generation_;  // moves on every component added or destroyed
  mutable std::unordered_map<std::type_index, TypeList> byType_;
  mutable std::unordered_map<std::type_index, ShownList> shownByType_;
  double time_ = 0;
  double deltaTime_ = 0;
  uint64_t frame_ = 0;
};
