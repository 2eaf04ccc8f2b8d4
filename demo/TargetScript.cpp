/*
 * Runs a hit target through a one-way sequence: the trigger handler sets the flags and turns the
 * box collider off, and the per-frame update reads those flags to grow the object, shrink it and
 * finally destroy it.
 */
#include "demo/TargetScript.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider2D.h"

void TargetScript::Update(float dt) {
  Transform* t = transform();
  t->localRotation += rotateSpeed;
  auto scaleTo = [t](float s) { t->localScale = {s, s, s}; };
  if (enlarge) {
    scaleTo(Mathf::Lerp(t->localScale.x, maxSize, enlargeSpeed * dt));
    // Lerp covers only part of the remaining gap each frame, so the size creeps toward maxSize;
    // 90% counts as reached, which is 1.8 for the default of 2.
    if (t->localScale.x > 0.9f * maxSize) {
      enlarge = false;
      minimize = true;
    }
  } else if (minimize) {
    scaleTo(Mathf::Lerp(t->localScale.x, minSize, minimizeSpeed * dt));
    if (t->localScale.x < 1.2f * minSize) scene()->Destroy(gameObject());
  }
}

void TargetScript::OnTriggerEnter2D(Collider2D* other) {
  const std::string& tag = other->gameObject()->tag;
  if (hit || (tag != "Bullet" && tag != "Sword")) return;
  hit = enlarge = true;
  if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
}

void TargetScript::Bind(Binder<TargetScript>& b) {
  b.Field("hit", &TargetScript::hit).Field("enlarge", &TargetScript::enlarge).Field("minimize", &TargetScript::minimize);
  b.Field("rotateSpeed", &TargetScript::rotateSpeed).Field("maxSize", &TargetScript::maxSize);
  b.Field("minSize", &TargetScript::minSize);
  b.Property("scale", [](const TargetScript& t) { return t.transform()->localScale.x; });
}
