// Objects kept across scene changes: they move into the next scene whole, keep their lifecycle
// state and their running routines, and the next scene's objects find them when they wake.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"

namespace {

std::vector<std::string> calls;

void Note(const Component* c, const std::string& what) {
  calls.push_back(c->gameObject()->name + "." + what + (c->scene() ? " in " + c->scene()->name() : ""));
}

class Noted : public Component {
 public:
  void Awake() override { Note(this, "Awake"); }
  void Start() override { Note(this, "Start"); }
  void OnDestroy() override { Note(this, "OnDestroy"); }
};

// Keeps its own object (a child: its top object goes with it) and waits 10 seconds of game time.
class Service : public Noted {
 public:
  RoutineHandle longWait;
  void Awake() override {
    Noted::Awake();
    scene()->DontDestroyOnLoad(gameObject());
    StartCoroutine(Ring(10));
    longWait = StartCoroutine(Ring(100));
  }
  Routine Ring(double seconds) {
    co_await WaitForSeconds(seconds);
    calls.push_back("rang after " + std::to_string(seconds) + " at " + std::to_string(scene()->time()) + " in " +
                    scene()->name());
  }
};

// Kept, and counts the frames it is updated in.
class Ticker : public Component {
 public:
  int updates = 0, lateUpdates = 0;
  void Awake() override { scene()->DontDestroyOnLoad(gameObject()); }
  void Update(float) override { ++updates; }
  void LateUpdate(float) override { ++lateUpdates; }
};

// What a scene's own object sees when it wakes.
class Looker : public Noted {
 public:
  void Awake() override {
    Noted::Awake();
    calls.push_back(std::string("sees the service: ") + (scene()->FindObjectOfType<Service>() ? "yes" : "no"));
  }
};

class SceneChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    SceneManager::Register("KeepFirst", [](Scene& scene) {
      GameObject* top = scene.CreateGameObject("Services");
      scene.CreateGameObject("Ads", top)->AddComponent<Service>();
      scene.CreateGameObject("Hall")->AddComponent<Noted>();
    });
    SceneManager::Register("KeepTicker", [](Scene& scene) { scene.CreateGameObject("Ticker")->AddComponent<Ticker>(); });
    SceneManager::Register("KeepNext", [](Scene& scene) { scene.CreateGameObject("Popup")->AddComponent<Looker>(); });
  }
  void TearDown() override { SceneManager::Shutdown(); }

  // Frames of a quarter second, exact in binary, with scene swaps between them as the engine does.
  static void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5); ++i) {
      SceneManager::ProcessPending();
      Scene::Current()->Step(0.25);
    }
  }
  static bool Called(const std::string& what) { return std::find(calls.begin(), calls.end(), what) != calls.end(); }
};

TEST_F(SceneChangeTest, AKeptObjectMovesIntoTheNextSceneWithItsStateAndItsWaits) {
  ASSERT_TRUE(SceneManager::LoadNow("KeepFirst"));
  Run(4);
  Service* service = Scene::Current()->FindObjectOfType<Service>();
  ASSERT_NE(service, nullptr);
  GameObject* top = service->gameObject()->parent();

  calls.clear();
  SceneManager::LoadScene("KeepNext");
  SceneManager::ProcessPending();
  EXPECT_EQ(calls, (std::vector<std::string>{"Hall.OnDestroy in KeepFirst", "Popup.Awake in KeepNext",
                                             "sees the service: yes"}))
      << "the kept object is neither woken nor started again";
  EXPECT_EQ(service->scene(), Scene::Current());
  EXPECT_EQ(top->scene(), Scene::Current());
  EXPECT_EQ(Scene::Current()->roots().back().get(), top) << "the whole top object came along";
  EXPECT_TRUE(service->IsRunning(service->longWait));

  // The wait started in the first scene ends after its remaining 6 seconds, exactly.
  calls.clear();
  Run(5.75);
  EXPECT_FALSE(Called("rang after 10.000000 at 5.750000 in KeepNext"));
  Run(0.25);
  EXPECT_TRUE(Called("rang after 10.000000 at 6.000000 in KeepNext")) << ::testing::PrintToString(calls);

  // Kept for good: a second change carries it again, and its handle still stops its routine.
  SceneManager::ReloadCurrent();
  Run(0.25);
  EXPECT_EQ(Scene::Current()->FindObjectOfType<Service>(), service);
  service->StopCoroutine(service->longWait);
  EXPECT_FALSE(service->IsRunning(service->longWait));

  // Destroying it still ends it, in the scene that now holds it.
  calls.clear();
  Scene::Current()->Destroy(top);
  Run(0.25);
  EXPECT_EQ(calls, std::vector<std::string>{"Ads.OnDestroy in KeepNext"});
}

// Its routines belong to it in the scene that now holds it: hiding it there stops them.
TEST_F(SceneChangeTest, HidingAKeptObjectInTheNextSceneStopsItsRoutines) {
  ASSERT_TRUE(SceneManager::LoadNow("KeepFirst"));
  Run(1);
  Service* service = Scene::Current()->FindObjectOfType<Service>();
  ASSERT_NE(service, nullptr);
  SceneManager::LoadScene("KeepNext");
  Run(1);
  ASSERT_TRUE(service->IsRunning(service->longWait));
  service->gameObject()->SetActive(false);
  EXPECT_FALSE(service->IsRunning(service->longWait));
  EXPECT_EQ(Scene::Current()->routines().Count(), 0u);
}

// A kept object goes on being updated every frame in the scene that now holds it, once a frame.
TEST_F(SceneChangeTest, AKeptObjectIsUpdatedByTheSceneThatHoldsIt) {
  ASSERT_TRUE(SceneManager::LoadNow("KeepTicker"));
  Run(1);
  Ticker* ticker = Scene::Current()->FindObjectOfType<Ticker>();
  ASSERT_NE(ticker, nullptr);
  EXPECT_EQ(ticker->updates, 4);
  SceneManager::LoadScene("KeepNext");
  Run(1);
  ASSERT_EQ(Scene::Current()->FindObjectOfType<Ticker>(), ticker);
  EXPECT_EQ(ticker->updates, 8);
  EXPECT_EQ(ticker->lateUpdates, 8);
}

// Lookups either scene made before a hand-over answer from where the objects are now: by type,
// and the kept lists of what is shown, which the renderer walks.
TEST_F(SceneChangeTest, LookupsMadeBeforeAHandOverFollowTheKeptObject) {
  Scene first("first"), next("next");
  GameObject* kept = first.CreateGameObject("kept");
  Ticker* ticker = kept->AddComponent<Ticker>();
  first.DontDestroyOnLoad(kept);
  auto tickers = [](const Scene& scene) {
    std::vector<Ticker*> found;
    scene.ForEachOfType<Ticker>([&](Ticker* t) { found.push_back(t); });
    return found;
  };
  auto shown = [](const Scene& scene) {
    std::vector<Ticker*> found;
    scene.ForEachShownOfType<Ticker>([&](Ticker* t) { found.push_back(t); });
    return found;
  };
  ASSERT_EQ(tickers(first), std::vector<Ticker*>{ticker});
  ASSERT_EQ(shown(first), std::vector<Ticker*>{ticker});
  ASSERT_TRUE(tickers(next).empty());
  ASSERT_TRUE(shown(next).empty());
  first.HandOverKeptObjects(next);
  EXPECT_EQ(tickers(next), std::vector<Ticker*>{ticker});
  EXPECT_EQ(shown(next), std::vector<Ticker*>{ticker});
  EXPECT_TRUE(tickers(first).empty());
  EXPECT_TRUE(shown(first).empty());
}

}  // namespace
