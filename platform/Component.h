#pragma once
// Base of every scene component. The engine calls, in this order and with these meanings:
//   Awake        once, when the component exists on an active object (for an object built from
//                a prefab or a scene builder: after the whole tree is built)
//   OnEnable     each time the component becomes active and enabled
//   Start        once, before its first Update
//   Update       every frame; LateUpdate after the routines of the frame
//   OnDisable    each time it stops being active and enabled
//   OnDestroy    when its object is destroyed (deferred to the end of the frame)
//   OnApplicationPause(bool), OnApplicationQuit()

#include <cstdint>
#include <memory>

#include "platform/Routine.h"

class GameObject;
class Transform;
class Scene;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject* gameObject() const { return gameObject_; }
  // Both kept here as well as on the object: routines and moving workers ask them every frame.
  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool enabled() const { return enabled_; }
  // Start has run (the component's first frame).
  bool started() const { return started_; }
  void SetEnabled(bool value);
  // Active in the hierarchy and enabled.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  template <class T>
  T* GetComponent() const;

  // Runs the routine at once up to its first wait. The routine belongs to this component: it is
  // stopped when the object is deactivated or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();
  bool IsRunning(RoutineHandle handle) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update(float /*dt*/) {}
  virtual void LateUpdate(float /*dt*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // The user-interface kinds that drawing and pointer hits look for in every object of a canvas,
  // told without a cast per component. A class reports a kind only if it is (or derives from)
  // the class the kind names; OtherGraphic is any other Graphic.
  enum class UiKind : uint8_t { None, RectTransform, Canvas, RectMask, Image, Text, OtherGraphic };
  virtual UiKind uiKind() const { return UiKind::None; }

  // Shared liveness token: weak references (ComponentRef) see nullptr once the component is gone.
  const std::shared_ptr<Component*>& lifeToken() const { return life_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class RoutineScheduler;
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // its object's, which lives as long as the object
  Scene* scene_ = nullptr;  // its object's scene, moved with it (Scene::MoveRegistrations)
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  // Set from the component's type when it is added: the scene calls only what is overridden.
  bool updates_ = false;
  bool lateUpdates_ = false;
  size_t sceneIndex_ = 0;
  size_t updateIndex_ = 0;  // in the scene's update list, when updates_
  size_t lateIndex_ = 0;    // in the scene's late-update list, when lateUpdates_
  uint32_t routineCount_ = 0;  // routines it owns that have not ended, in any scene
  std::shared_ptr<Component*> life_ = std::make_shared<Component*>(this);
};

// GetComponent<T> for a user-interface type asks each component's kind instead of doing a
// dynamic_cast: layout and drawing look these types up every frame. A type opts in by
// specialising this with `static bool Is(Component::UiKind)`, true for the kinds of T and its
// subclasses, next to its class.
template <class T>
struct UiKindOf {};

// A reference that turns null when the component is destroyed. Use it for anything that may go
// away while others still point at it.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(T* c) : token_(c ? std::weak_ptr<Component*>(c->lifeToken()) : std::weak_ptr<Component*>()) {}
  T* get() const {
    auto t = token_.lock();
    return t && *t ? static_cast<T*>(*t) : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::weak_ptr<Component*> token_;
};
