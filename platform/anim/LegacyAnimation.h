#pragma once
// The simple clip player of pooled pickups and effects: a named clip from the "legacy" block of
// assets/animations.json drives its object's uniform scale, offset and alpha (the alpha of every
// text, image and sprite in the object's subtree). The clip replays each time the object is
// enabled, so a pooled object animates again when it is reused; leaving it disabled puts the
// object back to its resting scale, position and full alpha.

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/anim/SkeletonData.h"

class LegacyAnimation : public Component {
 public:
  // Room for a small subtree's components, taken when the object is made rather than at its
  // first fade.
  LegacyAnimation() { scratch_.reserve(16); }
  std::string clip;               // the clip Play() and enabling play
  bool playAutomatically = true;  // play `clip` whenever the object is enabled

  // Raised once when a non-looping clip reaches its end (the end pose is held).
  Event<const std::string&> finished;

  // False (and a warning once) for an unknown clip; the previous clip keeps playing.
  bool Play(const std::string& name);
  bool Play() { return Play(clip); }
  void Stop();
  bool isPlaying() const { return playing_; }
  const std::string& playingClip() const;
  float time() const { return time_; }
  // Seconds; 0 for an unknown clip.
  float ClipLength(const std::string& name) const;
  float ClipLength() const { return ClipLength(clip); }
  float alpha() const { return alpha_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;

 private:
  void Apply(const LegacyKey& key);
  void Restore();
  void SetSubtreeAlpha(float alpha);

  std::shared_ptr<const LegacyClipData> clip_;
  bool playing_ = false;
  float time_ = 0;
  float alpha_ = 1;
  // A value written by anyone else (a spawner placing the object) becomes the new resting value,
  // so the clip's offset and scale always sit on top of where the game put the object.
  bool applied_ = false;
  Vector3 restPosition_, writtenPosition_;
  Vector3 restScale_{1, 1, 1}, writtenScale_{1, 1, 1};
  std::vector<Component*> scratch_;
};
