/*
 * Plays one clip at a time by writing position, scale and alpha straight into the object and its
 * subtree. Play picks the clip and shows its first key at once; Update advances time, samples the
 * keys and hands the result to Apply, which puts it on top of a remembered rest pose. Stop, also
 * run on disabling, calls Restore to take the clip's effect off again.
 */
#include "platform/anim/LegacyAnimation.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Transform.h"
#include "platform/anim/SkeletonLibrary.h"
#include "platform/ui/Graphic.h"

namespace {

const std::string kEmpty;

// The keys must be non-empty and in time order. Between two keys the values mix linearly: scale 1
// at 0 s and 2 at 0.4 s give 1.25 at 0.1 s.
LegacyKey Sample(const LegacyClipData& clip, float t) {
  const auto& keys = clip.keys;
  if (t <= keys.front().time) return keys.front();
  if (t >= keys.back().time) return keys.back();
  size_t i = 1;
  while (keys[i].time < t) ++i;
  const LegacyKey& a = keys[i - 1];
  const LegacyKey& b = keys[i];
  float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1;
  auto mix = [f](float x, float y) { return x + (y - x) * f; };
  return {t, mix(a.scale, b.scale), mix(a.alpha, b.alpha), mix(a.x, b.x), mix(a.y, b.y)};
}

bool HasAlpha(const LegacyClipData& clip) {
  for (const LegacyKey& k : clip.keys)
    if (k.alpha != 1) return true;
  return false;
}

}  // namespace

bool LegacyAnimation::Play(const std::string& name) {
  auto found = SkeletonLibrary::Shared().FindLegacyClip(name);
  if (!found) {
    SkeletonLibrary::WarnOnce("legacy:" + name, "animation: no legacy clip \"" + name + "\"; nothing plays");
    return false;
  }
  clip_ = std::move(found);
  playing_ = true;
  time_ = 0;
  if (!clip_->keys.empty()) Apply(Sample(*clip_, 0));
  return true;
}

void LegacyAnimation::Stop() {
  playing_ = false;
  Restore();
}

const std::string& LegacyAnimation::playingClip() const { return clip_ && playing_ ? clip_->name : kEmpty; }

float LegacyAnimation::ClipLength(const std::string& name) const {
  auto found = SkeletonLibrary::Shared().FindLegacyClip(name);
  return found ? found->length : 0.f;
}

void LegacyAnimation::OnEnable() {
  if (playAutomatically && !clip.empty()) Play(clip);
}

void LegacyAnimation::OnDisable() { Stop(); }

void LegacyAnimation::Update(float dt) {
  if (!playing_ || !clip_) return;
  time_ += dt;
  const float length = clip_->length;
  bool ended = !clip_->loop && time_ >= length;
  // A looping clip wraps, so 2.5 s into a 1 s clip samples at 0.5; an ended one samples at its
  // exact end.
  float t = ended ? length : (clip_->loop && length > 0 ? std::fmod(time_, length) : time_);
  if (!clip_->keys.empty()) Apply(Sample(*clip_, t));
  if (ended) {
    // Cleared before the handlers run, so a Play called by one of them is not undone here.
    playing_ = false;
    finished.Invoke(clip_->name);
  }
}

void LegacyAnimation::Apply(const LegacyKey& key) {
  Transform* t = transform();
  if (!t) return;
  // Rest 5 with offset 2 writes 7; if 7 is still there next time, the rest stays 5, but a 20 set
  // by others becomes the new rest.
  if (!applied_ || !(t->localPosition == writtenPosition_)) restPosition_ = t->localPosition;
  if (!applied_ || !(t->localScale == writtenScale_)) restScale_ = t->localScale;
  t->localPosition = restPosition_ + Vector3{key.x, key.y, 0};
  t->localScale = {restScale_.x * key.scale, restScale_.y * key.scale, restScale_.z};
  writtenPosition_ = t->localPosition;
  writtenScale_ = t->localScale;
  applied_ = true;
  if (HasAlpha(*clip_)) SetSubtreeAlpha(key.alpha);
}

void LegacyAnimation::Restore() {
  Transform* t = transform();
  if (!applied_ || !t) return;
  // Only values still as the clip left them are put back, so a move made by others since then
  // survives.
  if (t->localPosition == writtenPosition_) t->localPosition = restPosition_;
  if (t->localScale == writtenScale_) t->localScale = restScale_;
  applied_ = false;
  if (clip_ && HasAlpha(*clip_)) SetSubtreeAlpha(1);
}

void LegacyAnimation::SetSubtreeAlpha(float alpha) {
  alpha_ = alpha;
  scratch_.clear();
  gameObject()->GetComponentsInChildren<Component>(scratch_, true);
  for (Component* c : scratch_) {
    Component::UiKind kind = c->uiKind();
    if (UiKindOf<Graphic>::Is(kind)) {
      static_cast<Graphic*>(c)->color.a = alpha;
    } else if (kind == Component::UiKind::None) {
      if (auto* s = dynamic_cast<SpriteRenderer*>(c)) s->color.a = alpha;
    }
  }
}
