#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/Engine.h"
#include "platform/EngineBindings.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

enum class Station { Kitchen, Elevator, Restaurant };

struct Stock {
  int level = 1;
  double cash = 2.5;
};
void to_json(Json& j, const Stock& s) { j = Json{{"level", s.level}, {"cash", s.cash}}; }

class Counter : public Component {
 public:
  Stock stock;
  std::vector<Counter*> others;
  Text* label = nullptr;
  Station station = Station::Kitchen;
  int clicks = 0;

  void Click() { ++clicks; }
  double Add(double a, int b) { return a + b; }
  void Move(Station s) { station = s; }
  std::string Name() const { return gameObject()->name; }

  static void Bind(Binder<Counter>& b) {
    b.Method("Click", &Counter::Click);
    b.Method("Add", &Counter::Add);
    b.Method("Move", &Counter::Move);
    b.Method("Name", &Counter::Name);
    b.Field("stock", &Counter::stock);
    b.Field("others", &Counter::others);
    b.Field("label", &Counter::label);
    b.Field("station", &Counter::station);
    b.Field("clicks", &Counter::clicks);
  }
};

}  // namespace

IDLE_ENUM_NAMES(Station, "Kitchen", "Elevator", "Restaurant")

namespace {

GameObject* UiBox(Scene& s, const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
  GameObject* o = s.CreateGameObject(name, parent);
  o->AddComponent<RectTransform>()->Place({0, 0}, pos, size);
  return o;
}

// Two counters, a button over each, and a modal card that can cover the second.
void BuildConsoleScene(Scene& s) {
  auto* a = s.CreateGameObject("A")->AddComponent<Counter>();
  auto* b = s.CreateGameObject("B")->AddComponent<Counter>();
  a->others = {b, a};
  GameObject* canvas = s.CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  a->label = UiBox(s, "Label", canvas, {0, 900}, {100, 40})->AddComponent<Text>();
  a->label->text = "12.3K";
  GameObject* buttonA = UiBox(s, "ButtonA", canvas, {100, 100}, {100, 100});  // x 50..150, y-up 50..150
  buttonA->AddComponent<Image>();
  buttonA->AddComponent<Button>()->BindClick(a, "Click");
  GameObject* buttonB = UiBox(s, "ButtonB", canvas, {300, 100}, {100, 100});
  buttonB->AddComponent<Image>();
  buttonB->AddComponent<Button>()->BindClick(b, "Click");
  GameObject* modal = UiBox(s, "Modal", canvas, {300, 100}, {200, 200});
  modal->AddComponent<Image>();
  modal->SetActive(false);
}

struct ConsoleTest : ::testing::Test {
  static void SetUpTestSuite() {
    RegisterEngineBindings();
    Registry::Instance().Add<Counter>();
    SceneManager::Register("ConsoleTest", BuildConsoleScene);
  }
  Console console;
  void SetUp() override {
    Input::Reset();
    SceneManager::LoadNow("ConsoleTest");
  }
  void TearDown() override { SceneManager::Shutdown(); }
  Json Ask(const std::string& line) { return Json::parse(console.Handle(line)); }
  void Tap(float x, float screenY) {
    Ask("mouse " + std::to_string(x) + " " + std::to_string(screenY));
    Ask("mouse left down");
    Ask("tick 0.05");
    Ask("mouse left up");
    Ask("tick 0.05");
  }
};

TEST_F(ConsoleTest, CallsAndReadsByName) {
  struct Case {
    const char* line;
    const char* value;
  };
  for (auto c : {Case{"tick 1", "60"}, Case{"tick 0", "0"}, Case{"call Counter.Add 1.5 2", "3.5"},
                 Case{"call Counter[1].Move Restaurant", "null"}, Case{"get Counter[1].station", "\"Restaurant\""},
                 Case{"get Counter.stock", R"({"level":1,"cash":2.5})"}, Case{"get Counter.stock.cash", "2.5"},
                 Case{"get Counter.label", "\"12.3K\""}, Case{"get Counter.others[0].station", "\"Restaurant\""},
                 Case{"call Counter.others[1].Name", "\"A\""}, Case{"call Counter.Name", "\"A\""}}) {
    Json answer = Ask(c.line);
    ASSERT_TRUE(answer["ok"].get<bool>()) << c.line << " → " << answer.dump();
    EXPECT_EQ(answer["value"].dump(), c.value) << c.line;
  }
}

TEST_F(ConsoleTest, BadCommandsSayWhatIsWrongAndTheConsoleCarriesOn) {
  struct Case {
    const char* line;
    const char* error;
  };
  for (auto c : {Case{"fly", "unknown command 'fly'"}, Case{"tick soon", "tick needs a number"},
                 Case{"call Nothing.Do", "unknown target 'Nothing'"},
                 Case{"call Counter.Fly", "Counter has no operation 'Fly'"},
                 Case{"call Counter.Add 1", "takes 2 argument(s), got 1"},
                 Case{"call Counter.Add one 2", "argument 1: expected a number"},
                 Case{"call Counter.Add 1 2.5", "argument 2: expected a whole number"},
                 Case{"call Counter.Move Garden", "unknown Station 'Garden' (one of: Kitchen, Elevator, Restaurant)"},
                 Case{"get Counter[7].stock", "Counter[7] does not exist (there are 2)"},
                 Case{"get Counter.stock.weight", "'weight' is not a member of stock"},
                 Case{"get Counter.others[5]", "others[5] is out of range (size 2)"},
                 Case{"get Counter.colour", "Counter has no field 'colour'"},
                 Case{"key Banana down", "unknown key 'Banana'"}, Case{"call \"Counter.Add", "unclosed quote"}}) {
    Json answer = Ask(c.line);
    EXPECT_FALSE(answer["ok"].get<bool>()) << c.line;
    EXPECT_NE(answer["error"].get<std::string>().find(c.error), std::string::npos)
        << c.line << " → " << answer["error"];
  }
  EXPECT_TRUE(Ask("tick 0.5")["ok"].get<bool>());
}

TEST_F(ConsoleTest, ATapClicksTheTopMostButtonOnly) {
  Tap(100, 860);  // over button A (screen y is down: 960 - 100)
  EXPECT_EQ(Ask("get Counter[0].clicks")["value"], 1);
  Tap(100, 500);  // over nothing
  EXPECT_EQ(Ask("get Counter[0].clicks")["value"], 1);
  Scene::Current()->Find("Canvas")->Find("Modal")->SetActive(true);
  Tap(300, 860);  // the modal card covers button B
  EXPECT_EQ(Ask("get Counter[1].clicks")["value"], 0);
  Scene::Current()->Find("Canvas")->Find("Modal")->SetActive(false);
  Tap(300, 860);
  EXPECT_EQ(Ask("get Counter[1].clicks")["value"], 1);
}

TEST_F(ConsoleTest, ReleasingOffTheButtonDoesNotClick) {
  Ask("mouse 100 860");
  Ask("mouse left down");
  Ask("tick 0.05");
  Ask("mouse 100 400");
  Ask("mouse left up");
  Ask("tick 0.05");
  EXPECT_EQ(Ask("get Counter[0].clicks")["value"], 0);
}

}  // namespace
