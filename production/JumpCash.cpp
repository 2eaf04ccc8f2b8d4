/*
 * Writes the amount, then counts the clip's length down in Update and despawns the pooled object.
 */
#include "production/JumpCash.h"

#include "core/GameUtilities.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/anim/LegacyAnimation.h"
#include "production/ObjectPool.h"

void JumpCash::Init(double cash) {
  if (cashText) GameUtilities::String::ToText(cashText, GameUtilities::Currencies::Convert(cash));
  // Without a clip the lifetime is 0, so the object is despawned before Init returns.
  DestroySelf(anim ? anim->ClipLength() : 0);
}

void JumpCash::DestroySelf(float time) {
  countdown_ = time;
  if (countdown_ <= 0) {
    counting_ = false;
    ObjectPool::Despawn(gameObject());
    return;
  }
  counting_ = true;
  startFrame_ = scene()->frameCount();
}

// A 1 s lifetime at 0.25 s a frame ends on the fourth frame after the starting one.
void JumpCash::Update(float dt) {
  if (!counting_ || scene()->frameCount() == startFrame_) return;
  countdown_ -= dt;
  if (countdown_ > 0) return;
  counting_ = false;
  ObjectPool::Despawn(gameObject());
}
