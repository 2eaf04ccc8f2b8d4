// Engine hot paths: resuming a routine, and one headless frame of a busy scene.

#include <benchmark/benchmark.h>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {

class Worker : public Component {
 public:
  int trips = 0;
  Routine Loop(float seconds) {
    for (;;) {
      co_await WaitForSeconds(seconds);
      ++trips;
    }
  }
  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame();
      ++trips;
    }
  }
  void Update(float dt) override { travelled += dt; }
  float travelled = 0;
};

// Cost of one routine resume: 1,000 routines each waiting a frame, resumed every step.
void BM_RoutineResume(benchmark::State& state) {
  Scene scene("bench");
  for (int i = 0; i < 1000; ++i) {
    auto* w = scene.CreateGameObject("w")->AddComponent<Worker>();
    w->StartCoroutine(w->EveryFrame());
  }
  for (auto _ : state) scene.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume);

// One frame with 2,000 active objects, each with a component that updates and a routine that
// waits its turn (as workers on their trips do).
void BM_FrameWith2000Objects(benchmark::State& state) {
  Scene scene("bench");
  for (int i = 0; i < 2000; ++i) {
    GameObject* o = scene.CreateGameObject("worker");
    auto* w = o->AddComponent<Worker>();
    w->StartCoroutine(w->Loop(0.5f + (i % 7) * 0.25f));
  }
  scene.Step(1.0 / 60);
  for (auto _ : state) scene.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWith2000Objects);

}  // namespace

BENCHMARK_MAIN();
