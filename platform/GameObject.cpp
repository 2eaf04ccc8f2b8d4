/*
 * Keeps a tree of objects in which each parent owns its children, and carries activation changes
 * down it. SetActive and SetParent both work out whether the object is now active in the hierarchy
 * and call PropagateActive only when that differs from the stored flag. PropagateActive wakes,
 * enables or disables the components first, then recurses into the children. The scene is told of
 * new components and of changes to order or activity.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/Scene.h"

GameObject::GameObject(Scene* scene, std::string objectName)
    : name(std::move(objectName)), scene_(scene) {
  transform_.owner_ = this;
}

GameObject::~GameObject() = default;

// The back pointers and update flags are filled in and ownership is taken before Register, so the
// scene receives a component that is already complete.
void GameObject::Attach(std::unique_ptr<Component> component, bool updates, bool lateUpdates) {
  Component* c = component.get();
  c->gameObject_ = this;
  c->transform_ = &transform_;
  c->scene_ = scene_;
  c->updates_ = updates;
  c->lateUpdates_ = lateUpdates;
  components_.push_back(std::move(component));
  scene_->Register(c);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value || destroyed_) return;
  activeSelf_ = value;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  // Switching on a child of a hidden parent gives true && false = false, so only activeSelf_
  // changes; the child wakes later, when the parent's own propagation reaches it.
  bool now = value && parentActive;
  if (now != activeInHierarchy_) PropagateActive(now);
}

void GameObject::PropagateActive(bool active) {
  activeInHierarchy_ = active;
  scene_->NoteRunChange();
  // Index loops: OnEnable and OnDisable may add components or children to this very object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (active) {
      // Only a woken component that has not started waits for this; pooled objects shown
      // again have nothing to start.
      if (c->awoken_ && !c->started_) scene_->NoteActivation();
      if (!c->awoken_) {
        if (scene_->hold_ == 0) scene_->Wake(c);
      } else if (c->enabled_ && !c->enabledCalled_) {
        // Set before the callback, so if OnEnable hides this object, the nested pass sees the flag
        // and calls the matching OnDisable.
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    } else {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      scene_->routines_.StopAll(c);
    }
    // The nested call has already dealt with the children, so going on would apply an outdated
    // state.
    if (activeInHierarchy_ != active) return;  // a callback flipped this object again
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject* child = children_[i].get();
    if (child->activeSelf_ && child->activeInHierarchy_ != active) child->PropagateActive(active);
  }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const { return parent_->children_; }

size_t GameObject::SiblingsSize() const { return parent_ ? parent_->children_.size() : 1; }

void GameObject::SetParent(GameObject* newParent) {
  if (!newParent) newParent = scene_->rootObject();
  // Refusing a descendant as the new parent prevents an ownership cycle.
  if (newParent == parent_ || newParent == this || newParent->IsChildOf(this) || !parent_) return;
  auto& from = Siblings();
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
  assert(it != from.end());
  // Ownership moves out first, because erasing a filled slot would destroy this object.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  scene_->NoteHierarchyChange();
  bool now = activeSelf_ && newParent->activeInHierarchy_;
  if (now != activeInHierarchy_) PropagateActive(now);
}

int GameObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = Siblings();
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = Siblings();
  int from = GetSiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (from == to) return;
  std::unique_ptr<GameObject> self = std::move(s[from]);
  s.erase(s.begin() + from);
  // The index counts after removal: moving A to 2 in A B C D leaves B C D, then gives B C A D.
  s.insert(s.begin() + to, std::move(self));
  scene_->NoteHierarchyChange();
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  // An empty path returns this object. The first match by name is final: a later sibling of the
  // same name is not tried if the rest of the path fails.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& c : at->children_)
      if (c->name == part && !c->destroyed_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}
