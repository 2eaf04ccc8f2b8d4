/*
 * Tests the text console that drives a game scene by command lines and answers each with one JSON
 * object, holding "ok" and either "value" or "error". Small components publish methods and fields
 * through Bind, the suite registers them once, and every test loads a fresh scene built from them.
 * Commands such as call, get, tick, mouse and clock then go through Console::Handle, and the
 * answers are compared with tables. Many tables run in order on one scene, so an earlier line can
 * set up what a later one reads.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Engine.h"
#include "platform/EngineBindings.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Singleton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Travels through the console by name; the names are attached further down, outside the unnamed
// namespace.
enum class Station { Kitchen, Elevator, Restaurant };

struct Stock {
  int level = 1;
  double cash = 2.5;
};
// Lets a whole record be read as one value. The tests compare dumped text, so the order of the
// keys here matters: level comes before cash.
void to_json(Json& j, const Stock& s) { j = Json{{"level", s.level}, {"cash", s.cash}}; }

// The main target of the call and get tests. Its methods cover the argument and result types to
// convert, and its fields cover records, pointers, lists of pointers and enums.
class Counter : public Component {
 public:
  Stock stock;
  // Lets a path step through a pointer in a list to another component, as in
  // Counter.others[0].station.
  std::vector<Counter*> others;
  Text* label = nullptr;
  Station station = Station::Kitchen;
  int clicks = 0;

  void Click() { ++clicks; }
  double Add(double a, int b) { return a + b; }
  void Move(Station s) { station = s; }
  std::string Name() const { return gameObject()->name; }
  // The Echo methods return their argument unchanged, so an answer shows exactly what the console
  // made of the typed text for that parameter type.
  int Echo(int v) { return v; }
  long long EchoLong(long long v) { return v; }
  unsigned EchoUnsigned(unsigned v) { return v; }
  std::string EchoText(std::string v) { return v; }
  // Stands for an operation that throws; the console has to turn the exception into an error
  // answer.
  void Fail() { throw std::runtime_error("boom"); }

  // The strings are the names that commands use, and the tables in the tests spell them out, so
  // renaming one here breaks those lines.
  static void Bind(Binder<Counter>& b) {
    b.Method("Click", &Counter::Click);
    b.Method("Add", &Counter::Add);
    b.Method("Move", &Counter::Move);
    b.Method("Name", &Counter::Name);
    b.Method("Echo", &Counter::Echo);
    b.Method("EchoLong", &Counter::EchoLong);
    b.Method("EchoUnsigned", &Counter::EchoUnsigned);
    b.Method("EchoText", &Counter::EchoText);
    b.Method("Fail", &Counter::Fail);
    b.Field("stock", &Counter::stock);
    b.Field("others", &Counter::others);
    b.Field("label", &Counter::label);
    b.Field("station", &Counter::station);
    b.Field("clicks", &Counter::clicks);
  }
};

// Values of every shape the console shows: lists, text maps, optional and nested records.
class Shelf : public Component {
 public:
  std::vector<std::string> names{"tea", "cake"};
  std::map<std::string, int> counts{{"tea", 2}, {"cake", 1}};
  std::map<std::string, int> none;
  std::vector<int> empty;
  std::optional<Stock> missing;
  std::optional<Stock> kept = Stock{3, 0.5};
  std::vector<Stock> stocks{Stock{}};
  std::vector<Vector2> spots{{1, 2}};
  std::vector<GameObject*> hooks{nullptr};
  GameObject* nothing = nullptr;
  // The largest unsigned 64-bit value, which would come out wrong if it passed through a signed
  // integer or a double.
  unsigned long long most = 18446744073709551615ull;
  float ratio = 0.5f;
  Color tint = Color::Black();
  std::optional<Station> where = Station::Elevator;

  static void Bind(Binder<Shelf>& b) {
    b.Field("names", &Shelf::names);
    b.Field("counts", &Shelf::counts);
    b.Field("none", &Shelf::none);
    b.Field("empty", &Shelf::empty);
    b.Field("missing", &Shelf::missing);
    b.Field("kept", &Shelf::kept);
    b.Field("stocks", &Shelf::stocks);
    b.Field("spots", &Shelf::spots);
    b.Field("hooks", &Shelf::hooks);
    b.Field("nothing", &Shelf::nothing);
    b.Field("most", &Shelf::most);
    b.Field("ratio", &Shelf::ratio);
    b.Field("tint", &Shelf::tint);
    b.Field("where", &Shelf::where);
    // Gives a pointer to a plain record, which the console shows as the text "<Stock const*>" and
    // not as the record's contents. An empty list gives null, so the first element is never
    // touched when there is none.
    b.Property("first", [](const Shelf& s) { return s.stocks.empty() ? nullptr : &s.stocks[0]; });
  }
};

// A popup whose record is bound on its first frame, with a card that hides its buttons.
class Panel : public Component {
 public:
  Stock own;
  Stock* stock = nullptr;  // bound in Start, as scene objects take their saved records
  GameObject* card = nullptr;
  int presses = 0;
  int reloads = 0;

  void Start() override { stock = &own; }
  // Needs card to be set first; BuildConsoleScene does that right after creating the panel.
  void Open(bool value) { card->SetActive(value); }
  void Press() { ++presses; }
  double Price(int floor) { return 100.0 * floor; }
  // Shares its name with the one-argument form, so the console must choose by the number of
  // arguments. The result is cut to a whole number: floor 3 and idle 250 give 3000 / 250 = 12.
  int Price(int floor, double idle) { return static_cast<int>(floor * 1000 / idle); }
  void Reload() { ++reloads; }

  static void Bind(Binder<Panel>& b) {
    // Until Start has set the pointer, Press is refused with this reason in the message. Reload is
    // still let through at that point, being a start-up step.
    b.ReadyWhen([](const Panel& p) { return p.stock != nullptr; }, "its record is bound on the first frame");
    b.Method("Open", &Panel::Open);
    // Tied to the card: while that object is hidden the call is refused with its name, as a player
    // could not press the button either.
    b.Method("Press", &Panel::Press).WhileShown(&Panel::card);
    // The cast picks one overload, since the bare name Price would be ambiguous.
    b.Method("Price", static_cast<double (Panel::*)(int)>(&Panel::Price));
    b.Method("Price", static_cast<int (Panel::*)(int, double)>(&Panel::Price));
    // Accepted only until the scene has run its first frame.
    b.Method("Reload", &Panel::Reload).StartUpOnly();
    b.Field("presses", &Panel::presses);
    b.Field("reloads", &Panel::reloads);
  }
};

}  // namespace

// The names stand in the order of the enumerators. They are what commands accept, what reads
// return and what the error for an unknown station lists.
IDLE_ENUM_NAMES(Station, "Kitchen", "Elevator", "Restaurant")

namespace {

// Asks the application to quit from inside its quitAt-th frame, as a signal would.
class Quitter : public Component {
 public:
  explicit Quitter(int quitAt) : quitAt_(quitAt) {}
  int frames = 0;
  void Update(float) override {
    // Compares for equality after counting, so the quit is requested once and that frame is
    // already included in the count.
    if (++frames == quitAt_) Application::Quit();
  }

 private:
  int quitAt_;
};

// The position is the centre of the box, measured from the lower left corner of the parent with y
// pointing up.
GameObject* UiBox(Scene& s, const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
  GameObject* o = s.CreateGameObject(name, parent);
  o->AddComponent<RectTransform>()->Place({0, 0}, pos, size);
  return o;
}

// Two counters, a button over each, and a modal card that can cover the second.
void BuildConsoleScene(Scene& s) {
  // Creation order fixes the indexes: this one answers to Counter[0] and to plain Counter, the
  // next to Counter[1].
  auto* a = s.CreateGameObject("A")->AddComponent<Counter>();
  auto* b = s.CreateGameObject("B")->AddComponent<Counter>();
  // Deliberately the reverse of the scene order, so others[0] is B and others[1] is A. A path that
  // mixed up the two kinds of index would read the wrong counter.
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
  // Created after button B under the same parent, so it lies on top. It spans x 200 to 400 and y 0
  // to 200, which covers the button's 250 to 350 and 50 to 150 completely.
  GameObject* modal = UiBox(s, "Modal", canvas, {300, 100}, {200, 200});
  modal->AddComponent<Image>();
  modal->SetActive(false);
  s.CreateGameObject("Shelf")->AddComponent<Shelf>();
  auto* panel = s.CreateGameObject("Panel")->AddComponent<Panel>();
  panel->card = UiBox(s, "PanelCard", canvas, {270, 480}, {300, 300});
  panel->card->SetActive(false);
}

// A single-instance class that the console scene does not hold.
class Lonely : public Singleton<Lonely> {
 public:
  int value = 3;
  int Value() const { return value; }
  template <class B>
  static void Bind(B& b) {
    b.Field("value", &Lonely::value);
    b.Method("Value", &Lonely::Value);
  }
};

struct ConsoleTest : ::testing::Test {
  // Runs once before the first test, because the registry and the scene list are process-wide. The
  // scene has to be registered before SetUp can load it by name.
  static void SetUpTestSuite() {
    RegisterEngineBindings();
    Registry::Instance().Add<Counter>();
    Registry::Instance().Add<Panel>();
    Registry::Instance().Add<Shelf>();
    Registry::Instance().Add<Lonely>();
    SceneManager::Register("ConsoleTest", BuildConsoleScene);
  }
  Console console;
  // Input state is static and would carry a held button over from an earlier test. Loading the
  // scene anew puts click counts and records back to their initial values.
  void SetUp() override {
    Input::Reset();
    SceneManager::LoadNow("ConsoleTest");
  }
  void TearDown() override {
    SceneManager::Shutdown();
    // A quit request belongs to the application and not to the scene, so it would otherwise stop
    // the ticks of the next test.
    Application::CancelQuit();
  }
  // Parsing throws on an answer that is not JSON, which fails the test at once.
  Json Ask(const std::string& line) { return Json::parse(console.Handle(line)); }
  // Presses and releases at one point, with y counted down from the top of the screen. The ticks
  // between the commands give the press and the release frames of their own, so the scene sees
  // both changes.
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
  // The order matters: Move changes counter B first, and the later reads through Counter[1] and
  // others[0] must both show Restaurant. A tick of one second answers with its 60 frames.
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

TEST_F(ConsoleTest, ValuesOfEveryShapeReadAsJson) {
  struct Case {
    const char* path;
    const char* value;
  };
  // The map comes out sorted by key, so cake stands before tea, while records keep the order in
  // which their fields were written. Absent optionals and null pointers both read as null.
  for (auto c : {Case{"names", R"(["tea","cake"])"}, Case{"counts", R"({"cake":1,"tea":2})"}, Case{"none", "{}"},
                 Case{"empty", "[]"}, Case{"missing", "null"}, Case{"kept", R"({"level":3,"cash":0.5})"},
                 Case{"stocks", R"([{"level":1,"cash":2.5}])"}, Case{"stocks[0].level", "1"},
                 Case{"spots", R"([{"x":1.0,"y":2.0}])"}, Case{"hooks", "[null]"}, Case{"nothing", "null"},
                 Case{"most", "18446744073709551615"}, Case{"ratio", "0.5"}, Case{"tint", "[0.0,0.0,0.0,1.0]"},
                 Case{"where", R"("Elevator")"}, Case{"first", "\"<Stock const*>\""}}) {
    Json answer = Ask(std::string("get Shelf.") + c.path);
    ASSERT_TRUE(answer["ok"].get<bool>()) << c.path << " → " << answer.dump();
    EXPECT_EQ(answer["value"].dump(), c.value) << c.path;
  }
}

// A read must not change the game: before, "get DataManager" in a scene without one created it
// and with it a first-run save.
TEST_F(ConsoleTest, GetAndCallOnlyFindSingleInstancesAndNeverCreateOne) {
  for (const char* line : {"get Lonely", "get Lonely.value", "call Lonely.Value"}) {
    Json answer = Ask(line);
    EXPECT_FALSE(answer["ok"].get<bool>()) << line;
    EXPECT_EQ(answer["error"], "there is no Lonely in the scene") << line;
  }
  // Checks the scene directly, since an error answer alone would not show that no instance had
  // been made along the way.
  EXPECT_EQ(Scene::Current()->FindObjectOfType<Lonely>(true), nullptr);

  Lonely* placed = Scene::Current()->CreateGameObject("placed")->AddComponent<Lonely>();
  placed->gameObject()->SetActive(false);
  EXPECT_EQ(Ask("get Lonely.value")["value"], 3) << "found while its object is hidden";
  EXPECT_EQ(Ask("call Lonely.Value")["value"], 3);
}

TEST_F(ConsoleTest, BadCommandsSayWhatIsWrongAndTheConsoleCarriesOn) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Only a piece of each message is compared, so its surroundings may change. The table covers
  // failures at each stage: splitting the line, finding the command and target, counting and
  // converting arguments, and following a path.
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
  // An ordinary command after all the failures shows that none of them left the console stuck.
  EXPECT_TRUE(Ask("tick 0.5")["ok"].get<bool>());
}

TEST_F(ConsoleTest, ErrorsQuoteOnlyTheStartOfALongInput) {
  const std::string huge(100000, 'x');
  // The long text appears in turn as command, number, target, operation, field, enum name, whole
  // number, key and clock shift, since each of them has its own error message.
  for (const std::string& line : {huge, "tick " + huge, "call " + huge + ".Do", "call Counter." + huge,
                                  "get Counter." + huge, "call Counter.Move " + huge, "call Counter.Echo 1" + huge,
                                  "key " + huge + " down", "clock +" + huge}) {
    Json answer = Ask(line);
    EXPECT_FALSE(answer["ok"].get<bool>()) << line.substr(0, 30);
    std::string error = answer["error"].get<std::string>();
    // The limit is for the complete message, so 100,000 characters of input must be shortened
    // wherever they are quoted.
    EXPECT_LT(error.size(), 700u) << error.substr(0, 80);
    EXPECT_NE(error.find("xxxxxxxxxx"), std::string::npos) << error;  // still says what was refused
  }
}

TEST_F(ConsoleTest, TheClockRefusesMovesItCannotHold) {
  for (const char* line : {"clock +1e300", "clock -1e300", "clock +1e10", "clock -99999999999", "clock +inf"}) {
    double before = Clock::UnixSeconds();
    Json answer = Ask(line);
    EXPECT_FALSE(answer["ok"].get<bool>()) << line;
    EXPECT_LT(Clock::UnixSeconds() - before, 60) << line << ": the clock moved";
  }
  // One day is an ordinary shift and must still be accepted after the refusals.
  Json moved = Ask("clock +86400");
  ASSERT_TRUE(moved["ok"].get<bool>()) << moved.dump();
  // The shift is process-wide and would reach later tests.
  Clock::Reset();
}

TEST_F(ConsoleTest, ACallThatCouldNotActAnswersAnErrorNeverOk) {
  struct Case {
    const char* line;
    bool ok;
    const char* text;  // the value, or a piece of the error
  };
  // The steps share one scene and run in order. Only the first Reload and the last Press act, so
  // both counters must end at 1; a refused call that still ran would show up there as 2.
  const Case steps[] = {
      // Before the first frame the record is not bound, and a start-up step may still run.
      {"call Panel.Press", false, "Panel is not ready: its record is bound on the first frame"},
      {"call Panel.Reload", true, "null"},
      {"tick 0.1", true, "6"},
      // Once the scene runs, start-up steps are refused; a hidden card refuses its buttons.
      {"call Panel.Reload", false, "Panel.Reload is a start-up step and cannot run once the scene has started"},
      {"call Panel.Press", false, "Panel.Press is not ready: its panel 'PanelCard' is hidden (open it first)"},
      {"call Panel.Open true", true, "null"},
      {"call Panel.Press", true, "null"},
      {"get Panel.presses", true, "1"},
      {"get Panel.reloads", true, "1"},
  };
  for (const Case& c : steps) {
    Json answer = Ask(c.line);
    ASSERT_EQ(answer["ok"].get<bool>(), c.ok) << c.line << " → " << answer.dump();
    if (c.ok)
      EXPECT_EQ(answer["value"].dump(), c.text) << c.line;
    else
      EXPECT_EQ(answer["error"].get<std::string>(), c.text) << c.line;
  }
}

TEST_F(ConsoleTest, OverloadsAreChosenByTheirNumberOfArguments) {
  // Runs Start on the panel; without it every call would be answered with "not ready" before
  // overloads were looked at.
  Ask("tick 0.1");
  struct Case {
    const char* line;
    bool ok;
    const char* text;
  } cases[] = {{"call Panel.Price 3", true, "300.0"},
               {"call Panel.Price 3 250", true, "12"},
               {"call Panel.Price", false, "Panel.Price: takes 1 or 2 argument(s), got 0"},
               {"call Panel.Price 1 2 3", false, "Panel.Price: takes 1 or 2 argument(s), got 3"},
               {"call Panel.Price 3 lots", false, "Panel.Price: argument 2: expected a number"}};
  // With two arguments only the second overload fits, so "lots" is reported as a bad second
  // argument and not as a wrong count.
  for (const Case& c : cases) {
    Json answer = Ask(c.line);
    ASSERT_EQ(answer["ok"].get<bool>(), c.ok) << c.line << " → " << answer.dump();
    // Errors are compared only over the length of the expected text, which lets a message end with
    // the input it refused.
    EXPECT_EQ(c.ok ? answer["value"].dump() : answer["error"].get<std::string>().substr(0, std::string(c.text).size()),
              c.text)
        << c.line;
  }
}

TEST_F(ConsoleTest, ATapClicksTheTopMostButtonOnly) {
  Tap(100, 860);  // over button A (screen y is down: 960 - 100)
  EXPECT_EQ(Ask("get Counter[0].clicks")["value"], 1);
  Tap(100, 500);  // over nothing
  EXPECT_EQ(Ask("get Counter[0].clicks")["value"], 1);
  Scene::Current()->Find("Canvas")->Find("Modal")->SetActive(true);
  // The card has an image but no button, so it takes the tap and neither counter may change.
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
  // The pointer leaves the button while still pressed, and the release is seen in the same tick as
  // the move. A click needs both ends over the button.
  Ask("mouse 100 400");
  Ask("mouse left up");
  Ask("tick 0.05");
  EXPECT_EQ(Ask("get Counter[0].clicks")["value"], 0);
}

}  // namespace

namespace {

// A case of the table: the answer's value (ok) or a piece of its error.
struct Expect {
  std::string line;
  bool ok;
  std::string text;
};

// Runs a table in order on the fixture's console, comparing values exactly and errors by a piece.
// A failed ASSERT leaves only this function, so the rest of the table is dropped while the calling
// test continues.
void Check(ConsoleTest& t, const std::vector<Expect>& cases) {
  for (const auto& c : cases) {
    std::string raw = t.console.Handle(c.line);
    // Tested before parsing, so a broken answer is printed with its command instead of surfacing
    // as an exception.
    ASSERT_TRUE(Json::accept(raw)) << c.line << " → " << raw;
    Json answer = Json::parse(raw);
    ASSERT_EQ(answer["ok"].get<bool>(), c.ok) << c.line << " → " << raw;
    if (c.ok)
      EXPECT_EQ(answer["value"].dump(), c.text) << c.line;
    else
      EXPECT_NE(answer["error"].get<std::string>().find(c.text), std::string::npos) << c.line << " → " << raw;
  }
}

TEST_F(ConsoleTest, WholeNumberArgumentsMustFitTheirType) {
  const std::string intRange = "argument 1: expected a whole number from -2147483648 to 2147483647, got ";
  // Each limit is tried together with its neighbour just outside. 1e3 passes because its value is
  // whole, whereas 3e9 is whole but above 2147483647. As a double, 9223372036854775807 rounds up
  // to 9223372036854775808, so telling those two apart needs exact integers.
  Check(*this, {{"call Counter.Echo 2147483647", true, "2147483647"},
                {"call Counter.Echo -2147483648", true, "-2147483648"},
                {"call Counter.Echo 1e3", true, "1000"},
                {"call Counter.Echo 99999999999", false, intRange + "99999999999"},
                {"call Counter.Echo 2147483648", false, intRange + "2147483648"},
                {"call Counter.Echo -2147483649", false, intRange + "-2147483649"},
                {"call Counter.Echo 99999999999999999999", false, intRange},
                {"call Counter.Echo 3e9", false, intRange},
                {"call Counter.Echo many", false, intRange + "\"many\""},
                {"call Counter.EchoLong 9223372036854775807", true, "9223372036854775807"},
                {"call Counter.EchoLong -9223372036854775808", true, "-9223372036854775808"},
                {"call Counter.EchoLong 9223372036854775808", false, "expected a whole number from"},
                {"call Counter.EchoLong 1e19", false, "expected a whole number from"},
                {"call Counter.EchoUnsigned 4294967295", true, "4294967295"},
                {"call Counter.EchoUnsigned -1", false, "argument 1: expected a whole number from 0 to 4294967295"},
                {"call Counter.EchoUnsigned 4294967296", false, "from 0 to 4294967295, got 4294967296"}});
}

TEST_F(ConsoleTest, BrokenUtf8BecomesReplacementCharactersAndEveryAnswerIsJson) {
  const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
  // Every byte that cannot be part of a valid character is replaced by itself: C3 before "(" gives
  // one mark and keeps the bracket, and the three bytes of a surrogate give three. The split
  // literal after FF keeps the letter b from being read as another hex digit. Valid multi-byte
  // text passes unchanged.
  Check(*this, {{"call Counter.EchoText \xC3\x28", true, "\"" + bad + "(\""},
                {"call Counter.EchoText a\xFF" "b", true, "\"a" + bad + "b\""},
                {"call Counter.EchoText \xED\xA0\x80", true, "\"" + bad + bad + bad + "\""},  // a surrogate
                {"call Counter.EchoText \xC0\xAF", true, "\"" + bad + bad + "\""},            // overlong
                {"call Counter.EchoText \xE2\x82", true, "\"" + bad + bad + "\""},            // cut short
                {"call Counter.EchoText \"\xE2\x82\xAC 5\"", true, "\"\xE2\x82\xAC 5\""},
                {"call Counter.EchoText \xE6\x97\xA5\xF0\x9F\x8D\x9C", true, "\"\xE6\x97\xA5\xF0\x9F\x8D\x9C\""},
                {"call Counter.Add \xC3\x28 2", false, "argument 1: expected a number, got \"" + bad + "(\""},
                {"call Counter.Echo \xC3\x28", false, "argument 1: expected a whole number"},
                {"call Counter.Move \xFF", false, "unknown Station '" + bad + "'"},
                {"fly\xFF", false, "unknown command 'fly" + bad + "'"},
                {"get Counter.\xC3", false, "Counter has no field"}});
}

TEST_F(ConsoleTest, AFailingOperationAnswersWithAnErrorAndTheConsoleCarriesOn) {
  // The tick after the exception shows that the scene still runs; half a second is 30 frames.
  Check(*this, {{"call Counter.Fail", false, "the command failed: boom"}, {"tick 0.5", true, "30"}});
}

TEST_F(ConsoleTest, AQuitDuringATickEndsTheTickEarly) {
  // The third frame is finished before the tick stops, so it counts. With the quit still pending,
  // the next tick runs no frame at all, while a tick of zero asks for none and succeeds.
  auto* quitter = Scene::Current()->CreateGameObject("Quitter")->AddComponent<Quitter>(3);
  Check(*this, {{"tick 1", false, "tick stopped after 3 of 60 frames: the game is quitting"},
                {"tick 1", false, "tick stopped after 0 of 60 frames"},
                {"tick 0", true, "0"}});
  // Confirms that the later ticks did not update the scene behind their answers.
  EXPECT_EQ(quitter->frames, 3);
}

}  // namespace
