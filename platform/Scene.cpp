#include "platform/Scene.h"

#include <algorithm>
#include <atomic>
#include <cassert>

static Scene* currentScene = nullptr;

// Component::isActiveAndEnabled, started, without a call: asked of every updater every frame.
static bool Runs(const Component* c) {
  return c && c->started() && c->enabled() && !c->destroyed() && c->gameObject()->activeInHierarchy();
}

Scene* Scene::Current() { return currentScene; }
void Scene::SetCurrent(Scene* scene) { currentScene = scene; }

// Each scene counts its generations from its own base, far above what any scene reaches.
static uint64_t NextGenerationBase() {
  static std::atomic<uint64_t> scenes{0};
  return (scenes.fetch_add(1) + 1) << 40;
}

Scene::Scene(std::string sceneName) : name_(std::move(sceneName)), generation_(NextGenerationBase()) {
  root_.reset(new GameObject(this, "<scene root>"));
}

Scene::~Scene() {
  // Objects get OnDisable and OnDestroy as on any destroy; their memory goes with root_.
  for (size_t i = 0; i < root_->children_.size(); ++i) TearDown(root_->children_[i].get());
  if (currentScene == this) currentScene = nullptr;
}

GameObject* Scene::CreateGameObject(std::string objectName, GameObject* parent) {
  GameObject* p = parent ? parent : root_.get();
  std::unique_ptr<GameObject> owned(new GameObject(this, std::move(objectName)));
  GameObject* o = owned.get();
  o->parent_ = p;
  o->activeInHierarchy_ = p->activeInHierarchy_;
  p->children_.push_back(std::move(owned));
  NoteHierarchyChange();
  return o;
}

GameObject* Scene::Instantiate(const Prefab& prefab, GameObject* parent) {
  HoldActivation();
  GameObject* o = CreateGameObject(prefab.name, parent);
  if (prefab.build) prefab.build(*o);
  ReleaseActivation();
  return o;
}

void Scene::Register(Component* c) {
  ++generation_;
  c->sceneIndex_ = components_.size();
  components_.push_back(c);
  if (c->updates_) {
    c->updateIndex_ = updaters_.size();
    updaters_.push_back(c);
  }
  if (c->lateUpdates_) {
    c->lateIndex_ = lateUpdaters_.size();
    lateUpdaters_.push_back(c);
  }
  ++liveComponents_;
  if (hold_ > 0)
    pendingWake_.push_back(c);
  else
    Wake(c);
}

void Scene::Wake(Component* c) {
  if (c->awoken_ || c->destroyed_ || !c->gameObject_->activeInHierarchy()) return;
  c->awoken_ = true;
  c->Awake();
  if (c->enabled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy() && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
  pendingStart_.push_back(c);
  startsWaiting_ = true;
}

void Scene::ReleaseActivation() {
  if (--hold_ > 0) return;
  hold_ = 0;
  // Wake in creation order; Awake may create and wake further objects.
  for (size_t i = 0; i < pendingWake_.size(); ++i) Wake(pendingWake_[i]);
  pendingWake_.clear();
}

GameObject* Scene::Find(std::string_view objectName) const {
  // Breadth-first so the shallowest match wins.
  std::vector<const GameObject*> frontier{root_.get()};
  while (!frontier.empty()) {
    std::vector<const GameObject*> next;
    for (const GameObject* o : frontier)
      for (const auto& c : o->children_) {
        if (!c->activeInHierarchy_ || c->destroyed_) continue;
        if (c->name == objectName) return c.get();
        next.push_back(c.get());
      }
    frontier = std::move(next);
  }
  return nullptr;
}

void Scene::Destroy(GameObject* object) {
  if (!object || object == root_.get() || object->destroyed_) return;
  pendingDestroy_.push_back(object);
}

void Scene::DontDestroyOnLoad(GameObject* object) {
  if (!object || object->scene_ != this || object->destroyed_) return;
  GameObject* top = object;
  while (top->parent_ && top->parent_ != root_.get()) top = top->parent_;
  top->keptAcrossScenes_ = true;
}

void Scene::HandOverKeptObjects(Scene& next) {
  assert(!inFrame_ && !next.inFrame_);
  auto& roots = root_->children_;
  for (size_t i = 0; i < roots.size();) {
    GameObject* o = roots[i].get();
    if (!o->keptAcrossScenes_ || o->destroyed_) {
      ++i;
      continue;
    }
    std::unique_ptr<GameObject> owned = std::move(roots[i]);
    roots.erase(roots.begin() + static_cast<std::ptrdiff_t>(i));
    owned->parent_ = next.root_.get();
    next.root_->children_.push_back(std::move(owned));
    NoteHierarchyChange();
    next.NoteHierarchyChange();
    MoveRegistrations(o, next);
  }
  // A destroy asked for between frames still happens, now in the scene that holds the object.
  std::erase_if(pendingDestroy_, [&](GameObject* o) {
    if (o->scene_ != &next) return false;
    next.pendingDestroy_.push_back(o);
    return true;
  });
}

void Scene::MoveRegistrations(GameObject* object, Scene& next) {
  object->scene_ = &next;
  NoteRunChange();
  next.NoteRunChange();
  // Lookups either scene made before the move must not keep answering from the old lists.
  ++generation_;
  ++next.generation_;
  // Waits are counted on each scene's own clock; what is left of them stays the same.
  const double shift = next.time_ - time_;
  for (const auto& owned : object->components_) {
    Component* c = owned.get();
    c->scene_ = &next;
    if (c->destroyed_) continue;
    components_[c->sceneIndex_] = nullptr;
    --liveComponents_;
    ++holes_;
    c->sceneIndex_ = next.components_.size();
    next.components_.push_back(c);
    if (c->updates_) {
      updaters_[c->updateIndex_] = nullptr;
      c->updateIndex_ = next.updaters_.size();
      next.updaters_.push_back(c);
    }
    if (c->lateUpdates_) {
      lateUpdaters_[c->lateIndex_] = nullptr;
      c->lateIndex_ = next.lateUpdaters_.size();
      next.lateUpdaters_.push_back(c);
    }
    ++next.liveComponents_;
    if (std::erase(pendingStart_, c)) {
      next.pendingStart_.push_back(c);
      next.startsWaiting_ = true;
    }
    if (std::erase(pendingWake_, c)) next.pendingWake_.push_back(c);
    next.routines_.Adopt(routines_, c, shift);
  }
  for (const auto& child : object->children_) MoveRegistrations(child.get(), next);
}

void Scene::TearDown(GameObject* object) {
  if (object->destroyed_) return;
  object->destroyed_ = true;
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (c->destroyed_) continue;
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    routines_.StopAll(c);
    c->destroyed_ = true;
    ++generation_;
    NoteRunChange();
    components_[c->sceneIndex_] = nullptr;
    if (c->updates_) updaters_[c->updateIndex_] = nullptr;
    if (c->lateUpdates_) lateUpdaters_[c->lateIndex_] = nullptr;
    --liveComponents_;
    ++holes_;
  }
  for (size_t i = 0; i < object->children_.size(); ++i) TearDown(object->children_[i].get());
}

void Scene::FlushDestroys() {
  if (pendingDestroy_.empty()) return;
  // OnDestroy may destroy more objects; the index loop picks them up.
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) TearDown(pendingDestroy_[i]);
  // Free only the topmost of the destroyed subtrees; every pointer is still valid until then.
  std::vector<GameObject*> tops;
  for (GameObject* o : pendingDestroy_)
    if (!o->parent_->destroyed_ && !o->erasing_) {
      o->erasing_ = true;
      tops.push_back(o);
    }
  pendingDestroy_.clear();
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
  for (GameObject* o : tops) {
    auto& s = o->parent_->children_;
    s.erase(std::find_if(s.begin(), s.end(), [&](auto& p) { return p.get() == o; }));
    NoteHierarchyChange();
  }
  if (holes_ > 64 && holes_ * 4 > components_.size()) {
    std::erase(components_, nullptr);
    std::erase(updaters_, nullptr);
    std::erase(lateUpdaters_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->sceneIndex_ = i;
    for (size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updateIndex_ = i;
    for (size_t i = 0; i < lateUpdaters_.size(); ++i) lateUpdaters_[i]->lateIndex_ = i;
    holes_ = 0;
  }
}

const std::vector<Component*>& Scene::OfType(std::type_index type, bool (*is)(Component*)) const {
  TypeList& list = byType_[type];
  if (list.generation != generation_) {
    list.generation = generation_;
    list.items.clear();
    for (Component* c : components_)
      if (c && is(c)) list.items.push_back(c);
  }
  return list.items;
}

// Whether a component is active and enabled changes only where activity_ or generation_ moves.
const std::vector<Component*>& Scene::ShownOfType(std::type_index type, bool (*is)(Component*)) const {
  ShownList& list = shownByType_[type];
  if (list.generation != generation_ || list.activity != activity_) {
    list.generation = generation_;
    list.activity = activity_;
    list.items.clear();
    for (Component* c : OfType(type, is))
      if (c->isActiveAndEnabled()) list.items.push_back(c);
  }
  return list.items;
}

void Scene::RunStarts() {
  startsWaiting_ = false;
  startScratch_.swap(pendingStart_);
  for (Component* c : startScratch_) {
    if (c->destroyed_ || c->started_) continue;
    if (c->isActiveAndEnabled()) {
      c->started_ = true;
      NoteRunChange();
      c->Start();
    } else {
      pendingStart_.push_back(c);
    }
  }
  startScratch_.clear();
}

void Scene::Step(double dt) {
  inFrame_ = true;
  ++frame_;
  time_ += dt;
  deltaTime_ = dt;
  const auto fdt = static_cast<float>(dt);
  routines_.BeginFrame(frame_);

  // Start of components woken since the last frame; inactive ones wait for their activation.
  // Hundreds wait on hidden objects (spare figures, closed popups), so the list is looked at
  // only after a wake or an activation.
  if (startsWaiting_) RunStarts();

  RunPhase(updaters_, running_, &Component::updateIndex_, [fdt](Component* c) { c->Update(fdt); });
  routines_.Resume(time_);
  RunPhase(lateUpdaters_, lateRunning_, &Component::lateIndex_, [fdt](Component* c) { c->LateUpdate(fdt); });
  FlushDestroys();
  inFrame_ = false;
}

template <class Call>
void Scene::RunPhase(const std::vector<Component*>& all, RunList& running, size_t Component::*index, Call call) {
  // Components created during this phase are appended past `count` and first run next frame.
  const size_t count = all.size();
  if (running.activity != activity_) {
    running.activity = activity_;
    running.items.clear();
    for (size_t i = 0; i < count; ++i)
      if (Runs(all[i])) running.items.push_back(all[i]);
  }
  // While nothing changed, everything on the list still runs: each change moves activity_.
  const uint64_t seen = activity_;
  Component* const* items = running.items.data();
  const size_t n = running.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    assert(Runs(c));
    call(c);
    if (activity_ == seen) continue;
    // Something was shown, hidden, started or destroyed: the rest of the phase asks every
    // component after this one, as if there were no list.
    for (size_t j = c->*index + 1; j < count; ++j)
      if (Component* d = all[j]; Runs(d)) call(d);
    return;
  }
}

void Scene::BroadcastApplicationPause(bool paused) {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = components_[i]; c && c->awoken_) c->OnApplicationPause(paused);
}

void Scene::BroadcastApplicationQuit() {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = components_[i]; c && c->awoken_) c->OnApplicationQuit();
}
