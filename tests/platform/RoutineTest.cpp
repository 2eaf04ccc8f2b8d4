#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

class Ticker : public Component {
 public:
  std::vector<double> log;  // scene time at each step of the routine
  int steps = 0;

  Routine Every(double seconds, int count) {
    log.push_back(scene()->time());
    for (int i = 0; i < count; ++i) {
      co_await WaitForSeconds(seconds);
      ++steps;
      log.push_back(scene()->time());
    }
  }
  Routine Frames() {
    for (;;) {
      co_await NextFrame();
      ++steps;
    }
  }
  RoutineHandle self;
  Routine StopsItself() {
    ++steps;
    co_await NextFrame();
    StopCoroutine(self);
    ++steps;  // runs on until the next wait, like any stop from inside
    co_await NextFrame();
    ++steps;  // never reached
  }
};

struct RoutineTest : ::testing::Test {
  Scene scene{"test"};
  Ticker* ticker = nullptr;
  void SetUp() override { ticker = scene.CreateGameObject("ticker")->AddComponent<Ticker>(); }
  void Run(long frames) {
    for (long i = 0; i < frames; ++i) scene.Step(kDt);
  }
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWait) {
  ticker->StartCoroutine(ticker->Every(1, 1));
  EXPECT_EQ(ticker->log.size(), 1u);
  EXPECT_EQ(ticker->steps, 0);
}

TEST_F(RoutineTest, OneSecondWaitRepeated3600TimesEndsAfterExactly3600Seconds) {
  ticker->StartCoroutine(ticker->Every(1, 3600));
  Run(3600 * 60 - 1);
  EXPECT_EQ(ticker->steps, 3599);
  Run(1);
  EXPECT_EQ(ticker->steps, 3600);
  EXPECT_NEAR(ticker->log.back(), 3600.0, 1e-6);
}

TEST_F(RoutineTest, WaitsThatDoNotDivideTheFrameKeepTheirAverage) {
  // 0.025 s at 60 fps: each wait ends on a frame boundary, but 400 of them still take 10 s.
  ticker->StartCoroutine(ticker->Every(0.025, 400));
  Run(600);
  EXPECT_EQ(ticker->steps, 400);
}

TEST_F(RoutineTest, AZeroWaitAndNextFrameLastOneFrame) {
  ticker->StartCoroutine(ticker->Frames());
  EXPECT_EQ(ticker->steps, 0);
  Run(3);
  EXPECT_EQ(ticker->steps, 3);
}

TEST_F(RoutineTest, StopByHandleAndFromInside) {
  RoutineHandle h = ticker->StartCoroutine(ticker->Frames());
  Run(2);
  ticker->StopCoroutine(h);
  Run(5);
  EXPECT_EQ(ticker->steps, 2);
  EXPECT_FALSE(ticker->IsRunning(h));
  ticker->StopCoroutine(h);  // stopping an ended routine does nothing

  ticker->steps = 0;
  ticker->self = ticker->StartCoroutine(ticker->StopsItself());
  Run(5);
  EXPECT_EQ(ticker->steps, 2);
  EXPECT_EQ(scene.routines().Count(), 0u);
}

TEST_F(RoutineTest, StoppedWhenTheObjectIsDeactivatedOrDestroyed) {
  ticker->StartCoroutine(ticker->Frames());
  Run(1);
  ticker->gameObject()->SetActive(false);
  ticker->gameObject()->SetActive(true);
  Run(3);
  EXPECT_EQ(ticker->steps, 1);

  GameObject* parent = scene.CreateGameObject("parent");
  auto* child = scene.CreateGameObject("child", parent)->AddComponent<Ticker>();
  child->StartCoroutine(child->Frames());
  parent->SetActive(false);  // deactivating an ancestor counts too
  Run(2);
  EXPECT_EQ(child->steps, 0);

  ticker->StartCoroutine(ticker->Frames());
  scene.Destroy(ticker->gameObject());
  Run(3);
  EXPECT_EQ(scene.routines().Count(), 0u);
}

// Hiding skips components that own no routine, so the scheduler keeps a count per owner: after
// any mix of routines ending on their own, stopped by handle or stopping themselves, hiding must
// still stop every one left.
TEST_F(RoutineTest, HidingStopsWhateverRoutinesAreLeftAfterOthersEnded) {
  struct Case {
    const char* name;
    std::function<void(Ticker*)> endOne;
  };
  const Case cases[] = {
      {"one ran to its end", [](Ticker* t) { t->StartCoroutine(t->Every(kDt, 1)); }},
      {"one stopped by handle", [](Ticker* t) { t->StopCoroutine(t->StartCoroutine(t->Frames())); }},
      {"one stopped itself", [](Ticker* t) { t->self = t->StartCoroutine(t->StopsItself()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* t = scene.CreateGameObject("t")->AddComponent<Ticker>();
    c.endOne(t);
    Run(3);
    t->StartCoroutine(t->Frames());
    t->StartCoroutine(t->Every(10, 1));
    t->gameObject()->SetActive(false);
    EXPECT_EQ(scene.routines().Count(), 0u);
    scene.Destroy(t->gameObject());
    Run(1);
  }
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  ticker->gameObject()->SetActive(false);
  EXPECT_FALSE(ticker->StartCoroutine(ticker->Frames()));
  EXPECT_EQ(scene.routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineStartedDuringAFrameFirstResumesNextFrame) {
  struct Starter : Component {
    Ticker* t = nullptr;
    void Update(float) override {
      if (!started) t->StartCoroutine(t->Frames());
      started = true;
    }
    bool started = false;
  };
  scene.CreateGameObject("starter")->AddComponent<Starter>()->t = ticker;
  Run(1);
  EXPECT_EQ(ticker->steps, 0);
  Run(1);
  EXPECT_EQ(ticker->steps, 1);
}

}  // namespace
