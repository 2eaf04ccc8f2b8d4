#pragma once
// A scene object: a name, a transform, owned components and owned children. Objects are made by
// Scene::CreateGameObject or Scene::Instantiate and removed by Scene::Destroy at the end of the
// frame; pointers to them stay valid until then.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"

class Scene;

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }
  // nullptr for an object at the top of the scene (whose parent is the scene's hidden root, the
  // one object without a parent).
  GameObject* parent() const { return parent_ && parent_->parent_ ? parent_ : nullptr; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* c = owned.get();
    // A type that keeps the base's empty Update is never called for it: most components only
    // hold data or react to events, and walking them every frame was most of a frame.
    constexpr bool updates = !std::is_same_v<decltype(&T::Update), void (Component::*)(float)>;
    constexpr bool lateUpdates = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)(float)>;
    Attach(std::move(owned), updates, lateUpdates);
    return c;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (T* t = As<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (T* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  void SetActive(bool value);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  bool destroyed() const { return destroyed_; }

  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t index) const { return children_.at(index).get(); }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Moves the object under a new parent (nullptr: the top of the scene), keeping local values.
  void SetParent(GameObject* newParent);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingsSize()) - 1); }
  // A descendant by a slash-separated path of names ("Panel/Price").
  GameObject* Find(std::string_view path) const;
  bool IsChildOf(const GameObject* ancestor) const;

 private:
  friend class Scene;
  GameObject(Scene* scene, std::string name);
  template <class T>
  static T* As(Component* c) {
    if constexpr (requires { UiKindOf<T>::Is(Component::UiKind::None); })
      return UiKindOf<T>::Is(c->uiKind()) ? static_cast<T*>(c) : nullptr;
    else
      return dynamic_cast<T*>(c);
  }
  void Attach(std::unique_ptr<Component> component, bool updates, bool lateUpdates);
  void PropagateActive(bool active);
  size_t SiblingsSize() const;
  std::vector<std::unique_ptr<GameObject>>& Siblings() const;

  Scene* scene_;
  GameObject* parent_ = nullptr;  // the scene's hidden root for top objects
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool erasing_ = false;
  bool keptAcrossScenes_ = false;  // top-level objects only (Scene::DontDestroyOnLoad)
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

// Shows or hides a scene reference a scene may leave out (a floor built without its tutorial
// hand); an unset one is nothing to show.
inline void Show(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
