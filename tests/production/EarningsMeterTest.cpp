/*
 * Feeds an EarningsMeter with timed deliveries and checks the income per second it reports, both
 * as a number and on its text readout. Play advances the meter frame by frame and adds the cash
 * after the update of the frame it falls in, so time always moves before a delivery counts.
 */
#include "production/EarningsMeter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"

namespace {

// Deliveries of `cash` every `every` seconds for `seconds`, in frames of 1/60 s.
void Play(EarningsMeter& meter, double seconds, double every, double cash) {
  int frames = static_cast<int>(std::lround(seconds * 60));
  // An interval of 0 means no deliveries, and also keeps the modulo below from dividing by zero.
  int period = every > 0 ? static_cast<int>(std::lround(every * 60)) : 0;
  for (int f = 1; f <= frames; ++f) {
    meter.Update(1.0f / 60);
    if (period > 0 && f % period == 0) meter.Add(cash);
  }
}

// The third case delivers 25 in the very first frame: dividing by 1/60 s would read 1500, but 25
// is expected.
TEST(EarningsMeterTest, ReadsWhatDeliveriesEarnPerSecondNow) {
  struct Case {
    const char* name;
    double seconds, every, cash;
    double expected;
  } cases[] = {
      {"a delivery of 30 every 3 s", 31.5, 3, 30, 10},
      {"one delivery counts over the time measured so far", 4, 4, 40, 10},
      {"a first delivery at once is no burst", 1.0 / 60, 1.0 / 60, 25, 25},
      {"a steady stream", 12, 0.5, 3, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene{"meter"};
    auto* meter = scene.CreateGameObject("Meter")->AddComponent<EarningsMeter>();
    Play(*meter, c.seconds, c.every, c.cash);
    EXPECT_NEAR(meter->perSecond(), c.expected, c.expected * 0.12);
  }
}

TEST(EarningsMeterTest, FallsToNothingWhenDeliveriesStopAndShowsItsReading) {
  Scene scene{"meter"};
  auto* meter = scene.CreateGameObject("Meter")->AddComponent<EarningsMeter>();
  auto* text = scene.CreateGameObject("Readout")->AddComponent<Text>();
  meter->readout = text;
  Play(*meter, 20.5, 1, 8);
  EXPECT_EQ(text->text, "8/s");
  meter->Add(-500);  // a purchase is no delivery
  // Running past the whole window leaves no earlier delivery inside it.
  Play(*meter, EarningsMeter::kWindow + 1, 0, 0);
  EXPECT_EQ(meter->perSecond(), 0);
  EXPECT_EQ(text->text, "0/s");
}

}  // namespace
