/*
 * Keeps a component's callbacks and routines in step with its enabled state, its object and its
 * scene. SetEnabled pairs OnEnable with OnDisable through enabledCalled_. The coroutine calls hand
 * the work to the scene's scheduler, with this component as owner.
 */
#include "platform/Component.h"

#include <cstdio>

#include "platform/GameObject.h"
#include "platform/Scene.h"

// Clears the shared cell, so a ComponentRef reads null from here on.
Component::~Component() { *life_ = nullptr; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (gameObject_) gameObject_->scene()->NoteRunChange();
  if (value && awoken_ && !started_ && gameObject_) gameObject_->scene()->NoteActivation();
  if (!awoken_ || destroyed_) return;
  if (value && gameObject_->activeInHierarchy() && !enabledCalled_) {
    // Set before the callback, so that SetEnabled(false) called inside OnEnable still reaches
    // OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!value && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
    std::fprintf(stderr, "routine: not started on the inactive object \"%s\"; activate it first\n",
                 gameObject_ ? gameObject_->name.c_str() : "?");
    return {};
  }
  Scene* s = scene();
  return s->routines().Start(this, std::move(routine), s->time());
}

void Component::StopCoroutine(RoutineHandle handle) {
  if (Scene* s = scene()) s->routines().Stop(handle);
}

void Component::StopAllCoroutines() {
  if (Scene* s = scene()) s->routines().StopAll(this);
}

bool Component::IsRunning(RoutineHandle handle) const {
  Scene* s = scene();
  return s && s->routines().IsRunning(handle);
}
