#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Singleton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

std::vector<std::string> calls;

class Recorder : public Component {
 public:
  explicit Recorder(std::string n) : id(std::move(n)) {}
  std::string id;
  Recorder* partner = nullptr;  // wired by a prefab builder
  bool partnerSeenInAwake = false;
  void Awake() override {
    calls.push_back(id + ".Awake");
    partnerSeenInAwake = partner != nullptr;
  }
  void OnEnable() override { calls.push_back(id + ".OnEnable"); }
  void Start() override { calls.push_back(id + ".Start"); }
  void Update(float) override { calls.push_back(id + ".Update"); }
  void LateUpdate(float) override { calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

struct SceneTest : ::testing::Test {
  Scene scene{"test"};
  void SetUp() override {
    calls.clear();
    Scene::SetCurrent(&scene);
  }
  void TearDown() override { Scene::SetCurrent(nullptr); }
};

TEST_F(SceneTest, LifecycleRunsInItsFixedOrder) {
  scene.CreateGameObject("a")->AddComponent<Recorder>("a");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  calls.clear();
  scene.Step(0.1);
  scene.Step(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(SceneTest, AComponentCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    void Update(float) override {
      if (!done) scene()->CreateGameObject("b")->AddComponent<Recorder>("b");
      done = true;
    }
    bool done = false;
  };
  scene.CreateGameObject("s")->AddComponent<Spawner>();
  scene.Step(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
  calls.clear();
  scene.Step(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(SceneTest, InactiveObjectsWakeAndStartOnFirstActivation) {
  GameObject* o = scene.CreateGameObject("o");
  o->SetActive(false);
  o->AddComponent<Recorder>("o");
  scene.Step(0.1);
  EXPECT_TRUE(calls.empty());
  o->SetActive(true);
  scene.Step(0.1);
  o->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.LateUpdate",
                                             "o.OnDisable"}));
}

// Woken, then hidden or disabled before its first frame: Start waits however many frames pass,
// and runs on the first frame it is active and enabled again.
TEST_F(SceneTest, AStartHeldBackByHidingRunsWhenShownAgain) {
  for (bool byDisabling : {false, true}) {
    calls.clear();
    GameObject* o = scene.CreateGameObject("o");
    auto* r = o->AddComponent<Recorder>("o");
    if (byDisabling)
      r->SetEnabled(false);
    else
      o->SetActive(false);
    for (int i = 0; i < 5; ++i) scene.Step(0.1);
    if (byDisabling)
      r->SetEnabled(true);
    else
      o->SetActive(true);
    scene.Step(0.1);
    std::vector<std::string> ran(calls.begin() + 3, calls.end());
    EXPECT_EQ(ran, (std::vector<std::string>{"o.OnEnable", "o.Start", "o.Update", "o.LateUpdate"})) << byDisabling;
    scene.Destroy(o);
    scene.Step(0.1);
  }
}

// Only types with their own Update are walked each frame; they still run in creation order
// among themselves, also after enough destroys to compact the scene's lists.
TEST_F(SceneTest, UpdatesRunInCreationOrderAcrossDestroys) {
  struct Quiet : Component {};
  std::vector<GameObject*> objects;
  for (int i = 0; i < 120; ++i) {
    GameObject* o = scene.CreateGameObject("o");
    o->AddComponent<Quiet>();
    if (i % 2 == 0) o->AddComponent<Recorder>(std::to_string(i));
    objects.push_back(o);
  }
  for (int i = 0; i < 100; ++i) scene.Destroy(objects[i]);
  scene.Step(0.1);
  calls.clear();
  scene.Step(0.1);
  std::vector<std::string> expected;
  for (int i = 100; i < 120; i += 2) expected.push_back(std::to_string(i) + ".Update");
  for (int i = 100; i < 120; i += 2) expected.push_back(std::to_string(i) + ".LateUpdate");
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(scene.componentCount(), 30u);
}

// The scene walks only what ran when it last looked; a component shown, hidden, enabled,
// disabled or destroyed by another's Update must still run, or not, in that very frame as if
// every component were asked in turn, in both phases.
TEST_F(SceneTest, AChangeMadeDuringAFrameCountsForTheRestOfThatFrame) {
  struct Changer : Component {
    std::function<void()> change;
    void Update(float) override {
      if (change) std::exchange(change, nullptr)();
    }
  };
  struct Case {
    const char* name;
    bool targetFirst;  // the target is created (and so updated) before the changer
    std::function<void(Recorder*)> before;  // done frames ahead
    std::function<void(Recorder*)> change;
    std::vector<std::string> expected;
  };
  auto hide = [](Recorder* r) { r->gameObject()->SetActive(false); };
  auto show = [](Recorder* r) { r->gameObject()->SetActive(true); };
  auto disable = [](Recorder* r) { r->SetEnabled(false); };
  auto enable = [](Recorder* r) { r->SetEnabled(true); };
  auto destroy = [](Recorder* r) { r->scene()->Destroy(r->gameObject()); };
  const Case cases[] = {
      {"hidden", false, nullptr, hide, {"t.OnDisable", "u.Update", "u.LateUpdate"}},
      {"shown", false, hide, show, {"t.OnEnable", "t.Update", "u.Update", "t.LateUpdate", "u.LateUpdate"}},
      {"disabled", false, nullptr, disable, {"t.OnDisable", "u.Update", "u.LateUpdate"}},
      {"enabled", false, disable, enable, {"t.OnEnable", "t.Update", "u.Update", "t.LateUpdate", "u.LateUpdate"}},
      {"destroyed", false, nullptr, destroy,
       {"t.Update", "u.Update", "t.LateUpdate", "u.LateUpdate", "t.OnDisable", "t.OnDestroy"}},
      {"hidden after its Update", true, nullptr, hide, {"t.Update", "t.OnDisable", "u.Update", "u.LateUpdate"}},
      {"shown after its turn", true, hide, show, {"t.OnEnable", "u.Update", "t.LateUpdate", "u.LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene local{"case"};
    Scene::SetCurrent(&local);
    Recorder* target = nullptr;
    if (c.targetFirst) target = local.CreateGameObject("t")->AddComponent<Recorder>("t");
    auto* changer = local.CreateGameObject("changer")->AddComponent<Changer>();
    if (!c.targetFirst) target = local.CreateGameObject("t")->AddComponent<Recorder>("t");
    local.CreateGameObject("u")->AddComponent<Recorder>("u");
    local.Step(0.1);
    if (c.before) c.before(target);
    local.Step(0.1);
    local.Step(0.1);
    calls.clear();
    changer->change = [&] { c.change(target); };
    local.Step(0.1);
    EXPECT_EQ(calls, c.expected);
    Scene::SetCurrent(&scene);
  }
}

// Layout and drawing look user-interface types up by their kind instead of a cast: each lookup
// must still find exactly the components of that type, subclasses included.
TEST_F(SceneTest, UiComponentsAreFoundByTheirOwnType) {
  struct Swatch : Graphic {};  // a graphic that is neither an image nor a text
  GameObject* o = scene.CreateGameObject("o");
  auto* rect = o->AddComponent<RectTransform>();
  auto* swatch = o->AddComponent<Swatch>();
  auto* text = o->AddComponent<Text>();
  GameObject* child = scene.CreateGameObject("child", o);
  auto* image = child->AddComponent<Image>();
  auto* mask = child->AddComponent<RectMask>();
  EXPECT_EQ(o->GetComponent<RectTransform>(), rect);
  EXPECT_EQ(o->GetComponent<Graphic>(), swatch);
  EXPECT_EQ(o->GetComponent<Text>(), text);
  EXPECT_EQ(o->GetComponent<Image>(), nullptr);
  EXPECT_EQ(o->GetComponent<Canvas>(), nullptr);
  EXPECT_EQ(o->GetComponent<RectMask>(), nullptr);
  EXPECT_EQ(child->GetComponent<Image>(), image);
  EXPECT_EQ(child->GetComponent<RectMask>(), mask);
  EXPECT_EQ(child->GetComponent<Graphic>(), image);
  EXPECT_EQ(child->GetComponent<RectTransform>(), nullptr);
  std::vector<Graphic*> graphics;
  o->GetComponentsInChildren<Graphic>(graphics);
  EXPECT_EQ(graphics, (std::vector<Graphic*>{swatch, text, image}));
  auto* canvas = child->AddComponent<Canvas>();
  EXPECT_EQ(child->GetComponentInParent<Canvas>(), canvas);
  EXPECT_EQ(o->GetComponentInParent<Canvas>(), nullptr);
}

// The renderer walks a kept list of what is shown instead of asking every component each frame:
// after any change that shows, hides, enables, disables, adds or removes one, the list must be
// what asking each of them gives.
TEST(ShownListTest, TheListKeptOfWhatIsShownFollowsEveryChange) {
  struct Figure : Component {
    bool disableSelfOnUpdate = false, destroySelfOnUpdate = false;
    void Update(float) override {
      if (disableSelfOnUpdate) SetEnabled(false);
      if (destroySelfOnUpdate) scene()->Destroy(gameObject());
    }
  };
  struct Fixture {
    Scene scene{"shown"};
    GameObject* shown = scene.CreateGameObject("shown");
    GameObject* hidden = scene.CreateGameObject("hidden");
    GameObject* a = scene.CreateGameObject("a", shown);
    GameObject* b = scene.CreateGameObject("b", shown);
    GameObject* c = scene.CreateGameObject("c", hidden);
    Figure* fa = a->AddComponent<Figure>();
    Figure* fb = b->AddComponent<Figure>();
    Figure* fc = c->AddComponent<Figure>();
    Figure* off = a->AddComponent<Figure>();
    Fixture() {
      hidden->SetActive(false);
      off->SetEnabled(false);
    }
  };
  struct Case {
    const char* change;
    std::function<void(Fixture&)> make;
  };
  const Case cases[] = {
      {"hide an object", [](Fixture& f) { f.a->SetActive(false); }},
      {"hide the parent", [](Fixture& f) { f.shown->SetActive(false); }},
      {"show a hidden parent", [](Fixture& f) { f.hidden->SetActive(true); }},
      {"disable a component", [](Fixture& f) { f.fb->SetEnabled(false); }},
      {"enable a disabled component", [](Fixture& f) { f.off->SetEnabled(true); }},
      {"destroy an object", [](Fixture& f) { f.scene.Destroy(f.a), f.scene.Step(0.1); }},
      {"destroy its own object in its update", [](Fixture& f) { f.fb->destroySelfOnUpdate = true, f.scene.Step(0.1); }},
      {"add to a shown object", [](Fixture& f) { f.b->AddComponent<Figure>(); }},
      {"add to a hidden object, then show it", [](Fixture& f) { f.c->AddComponent<Figure>(), f.hidden->SetActive(true); }},
      {"add a shown object", [](Fixture& f) { f.scene.CreateGameObject("d", f.shown)->AddComponent<Figure>(); }},
      {"move under a hidden parent", [](Fixture& f) { f.a->SetParent(f.hidden); }},
      {"move from under a hidden parent", [](Fixture& f) { f.c->SetParent(f.shown); }},
      {"move to the top", [](Fixture& f) { f.c->SetParent(nullptr); }},
      {"disable itself in its update", [](Fixture& f) { f.fa->disableSelfOnUpdate = true, f.scene.Step(0.1); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    Fixture f;
    auto kept = [&] {
      std::vector<Figure*> out;
      f.scene.ForEachShownOfType<Figure>([&](Figure* x) { out.push_back(x); });
      return out;
    };
    auto asked = [&] {
      std::vector<Figure*> out;
      f.scene.ForEachOfType<Figure>([&](Figure* x) {
        if (x->isActiveAndEnabled()) out.push_back(x);
      });
      return out;
    };
    f.scene.Step(0.1);
    ASSERT_EQ(kept(), (std::vector<Figure*>{f.fa, f.fb}));
    std::vector<Figure*> before = kept();
    k.make(f);
    EXPECT_EQ(kept(), asked());
    EXPECT_NE(kept(), before) << "the change should show or hide something";
  }
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* parent = scene.CreateGameObject("p");
  parent->AddComponent<Recorder>("p");
  scene.CreateGameObject("c", parent)->AddComponent<Recorder>("c");
  scene.Step(0.1);
  calls.clear();
  scene.Destroy(parent);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(scene.roots().size(), 1u);
  scene.Step(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                             "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_TRUE(scene.roots().empty());
  EXPECT_EQ(scene.componentCount(), 0u);
}

TEST_F(SceneTest, PrefabsWireReferencesBeforeAwakeAndKeepSiblingOrder) {
  Prefab floor{"Floor", [](GameObject& root) {
                 auto* a = root.AddComponent<Recorder>("a");
                 auto* b = root.scene()->CreateGameObject("Part", &root)->AddComponent<Recorder>("b");
                 a->partner = b;
                 b->partner = a;
               }};
  GameObject* content = scene.CreateGameObject("content");
  scene.CreateGameObject("roof", content);
  GameObject* first = scene.Instantiate(floor, content);
  first->SetSiblingIndex(1);
  GameObject* second = scene.Instantiate(floor, content);
  second->SetSiblingIndex(1);  // the newest floor goes right after the first child
  EXPECT_EQ(content->GetChild(0)->name, "roof");
  EXPECT_EQ(content->GetChild(1), second);
  EXPECT_EQ(content->GetChild(2), first);
  EXPECT_TRUE(first->GetComponent<Recorder>()->partnerSeenInAwake);
  EXPECT_TRUE(first->Find("Part")->GetComponent<Recorder>()->partnerSeenInAwake);
  EXPECT_EQ(first->name, "Floor");
}

TEST_F(SceneTest, FindObjectOfTypeSkipsInactiveObjects) {
  GameObject* o = scene.CreateGameObject("o");
  auto* r = o->AddComponent<Recorder>("o");
  EXPECT_EQ(scene.FindObjectOfType<Recorder>(), r);
  o->SetActive(false);
  EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(scene.FindObjectOfType<Recorder>(true), r);
}

class Keeper : public Singleton<Keeper> {};

TEST_F(SceneTest, SingletonFindsThenCreatesAndForgetsDestroyedInstances) {
  Keeper* made = Keeper::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name, "Keeper");
  EXPECT_EQ(Keeper::Instance(), made);
  scene.Destroy(made->gameObject());
  scene.Step(0.1);
  Keeper* placed = scene.CreateGameObject("placed")->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::Instance(), placed);
}

TEST(EventTest, HandlersRunInSubscriptionOrderAndLateOnesWait) {
  Event<double> e;
  std::vector<std::string> seen;
  std::vector<Subscription> kept;
  kept.push_back(e.Subscribe([&](double v) { seen.push_back("first " + std::to_string(static_cast<int>(v))); }));
  kept.push_back(e.Subscribe([&](double) {
    seen.push_back("second");
    if (kept.size() == 2) kept.push_back(e.Subscribe([&](double) { seen.push_back("late"); }));
  }));
  e.Invoke(7);
  EXPECT_EQ(seen, (std::vector<std::string>{"first 7", "second"}));
  seen.clear();
  e.Invoke(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "second", "late"}));
}

TEST(EventTest, ClearDuringARaiseStopsTheRestAfterwards) {
  Event<> e;
  int n = 0;
  Subscription first = e.Subscribe([&] {
    ++n;
    e.Clear();
  });
  Subscription second = e.Subscribe([&] { ++n; });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(n, 1);
  EXPECT_EQ(e.Count(), 0u);
}

// A handler that outlives its subscriber is the fault handles exist for: each way a subscription
// can end must stop its handler from then on, the others untouched.
TEST(EventTest, ASubscriptionThatEndsStopsItsHandler) {
  struct Case {
    const char* name;
    // Ends `mine` (or lets it go) between the first and second raise, or during the first.
    std::function<void(Event<>&, std::optional<Subscription>&)> end;
    bool duringRaise;
  };
  const Case cases[] = {
      {"destroyed with its owner", [](Event<>&, std::optional<Subscription>& mine) { mine.reset(); }, false},
      {"reset", [](Event<>&, std::optional<Subscription>& mine) { mine->Reset(); }, false},
      {"moved over", [](Event<>&, std::optional<Subscription>& mine) { *mine = Subscription(); }, false},
      {"destroyed by a handler of the same raise",
       [](Event<>&, std::optional<Subscription>& mine) { mine.reset(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Event<> e;
    int mineRuns = 0, otherRuns = 0;
    std::optional<Subscription> mine;
    Subscription ender = e.Subscribe([&] {
      if (c.duringRaise && mine) c.end(e, mine);
    });
    mine.emplace(e.Subscribe([&] { ++mineRuns; }));
    Subscription other = e.Subscribe([&] { ++otherRuns; });
    e.Invoke();
    if (!c.duringRaise) c.end(e, mine);
    e.Invoke();
    EXPECT_EQ(mineRuns, c.duringRaise ? 0 : 1);
    EXPECT_EQ(otherRuns, 2);
    EXPECT_EQ(e.Count(), 2u);
  }
}

// The count of handlers is kept beside the list, so every way into and out of the list must
// move it: late subscriptions, ends during a raise, a clear, ends after a clear.
TEST(EventTest, TheCountFollowsEveryWayAHandlerComesAndGoes) {
  Event<> e;
  std::vector<Subscription> kept;
  std::optional<Subscription> late;
  kept.push_back(e.Subscribe([&] {
    if (!late) late.emplace(e.Subscribe([] {}));  // joins after this raise
    EXPECT_EQ(e.Count(), 3u);
    late->Reset();  // and leaves before it ever ran
    kept[1].Reset();
    kept[1].Reset();  // twice is once
    EXPECT_EQ(e.Count(), 1u);
  }));
  kept.push_back(e.Subscribe([] {}));
  EXPECT_EQ(e.Count(), 2u);
  e.Invoke();
  EXPECT_EQ(e.Count(), 1u);
  kept.push_back(e.Subscribe([] {}));
  e.Clear();
  EXPECT_EQ(e.Count(), 0u);
  kept.clear();  // ends of subscriptions a clear already removed
  EXPECT_EQ(e.Count(), 0u);
  Subscription again = e.Subscribe([] {});
  EXPECT_EQ(e.Count(), 1u);
}

// A handler may destroy the event it is raised by (its owner goes) and end subscriptions after
// that, in the same raise; those ends must not count into the destroyed event.
TEST(EventTest, AnEventDestroyedDuringItsRaiseIsLeftAlone) {
  auto owned = std::make_unique<Event<>>();
  std::vector<Subscription> kept;
  int laterRuns = 0;
  kept.push_back(owned->Subscribe([&] {
    owned.reset();
    kept[1].Reset();
  }));
  kept.push_back(owned->Subscribe([&] { ++laterRuns; }));
  owned->Invoke();
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(laterRuns, 0);
  kept.clear();
}

TEST(EventTest, AnEventGoneFirstLeavesItsSubscriptionsHarmless) {
  Subscription kept;
  {
    Event<int> e;
    kept = e.Subscribe([](int) {});
    EXPECT_TRUE(kept.active());
  }
  EXPECT_FALSE(kept.active());
  kept.Reset();  // touches nothing of the destroyed event
}

}  // namespace
