#pragma once
// The flying amount that pops up at the restaurant with every delivery: shows the amount, plays
// its clip (which replays whenever the pooled object is reused) and goes back to the pool when
// the clip's length has passed.

#include <cstdint>

#include "platform/Component.h"

class LegacyAnimation;
class Text;

class JumpCash : public Component {
 public:
  Text* cashText = nullptr;
  LegacyAnimation* anim = nullptr;  // its clip length is the object's lifetime

  // Shows the amount and starts the lifetime countdown.
  void Init(double cash);
  // Counts `time` seconds down, one frame at a time, then returns the object to the pool; a
  // lifetime of 0 or less returns it at once.
  void DestroySelf(float time);

  void Update(float dt) override;
  void OnDisable() override { counting_ = false; }

  float remaining() const { return countdown_; }

  template <class B>
  static void Bind(B& b) {
    b.Method("Init", &JumpCash::Init);
    b.Method("DestroySelf", &JumpCash::DestroySelf);
    b.Field("cashText", &JumpCash::cashText);
    b.Property("remaining", [](const JumpCash& j) { return j.remaining(); });
  }

 private:
  // The countdown runs in Update rather than in a routine: a flying amount is reused with every
  // delivery, and a fresh routine each time would allocate its frame each time.
  float countdown_ = 0;
  bool counting_ = false;
  uint64_t startFrame_ = 0;  // the frame the countdown began; its time is not counted
};
