#pragma once
// What the player earns per second now: the cash the restaurant's deliveries credited (boosts
// included) over the last `window` seconds, shown on the main screen. Lump sums (offline
// earnings, bought cash) are not earnings of the moment and are not counted.

#include <array>

#include "platform/Component.h"
#include "platform/Event.h"

class Text;

class EarningsMeter : public Component {
 public:
  static constexpr int kWindow = 10;  // seconds measured, one bucket each
  Text* readout = nullptr;  // borrowed; "12/s"
  float refreshSeconds = 0.5f;
  Subscription delivered;  // the restaurant's deliveries, set when the scene is built

  void Update(float dt) override;
  // A delivery of `cash` just credited.
  void Add(double cash);
  // Cash per second over the window, or over the time measured so far when that is shorter.
  double perSecond() const;

  template <class B>
  static void Bind(B& b) {
    b.Method("Add", &EarningsMeter::Add);
    b.Property("perSecond", [](const EarningsMeter& m) { return m.perSecond(); });
    b.Field("readout", &EarningsMeter::readout);
  }

 private:
  void Show();
  std::array<double, kWindow> buckets_{};
  int current_ = 0;
  float bucketTime_ = 0;  // seconds into the current bucket
  double measured_ = 0;  // seconds measured, up to the window
  float sinceShown_ = 0;
};
