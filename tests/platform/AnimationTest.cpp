/*
 * Checks the skeleton figure player, the library of figure data behind it, the simpler legacy clip
 * player, and finally the game's own animation file. The main fixture loads a small figure into
 * the shared library, then steps one SkeletonAnimation by hand and records the step number of each
 * completion and named event, so timing is compared in whole steps of an eighth of a second. Tests
 * about figures without listeners step the whole scene instead. The shared library is one object
 * for the whole program, so tests that use it load their own data first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/anim/LegacyAnimation.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonLibrary.h"
#include "platform/ui/Text.h"

namespace {

// A two-bone figure: an arm on a body, a weapon slot on the arm, two skins.
const char* kFixture = R"({
  "figures": {
    "dummy": {
      "bones": [ {"name": "root"},
                 {"name": "body", "parent": "root", "y": 1},
                 {"name": "arm", "parent": "body", "x": 0.5, "rotation": 10},
                 {"name": "leg", "parent": "root"} ],
      "slots": [ {"name": "body", "bone": "body", "attachment": "body"},
                 {"name": "arm", "bone": "arm", "attachment": "arm"},
                 {"name": "weapon", "bone": "arm"} ],
      "skins": {
        "default": { "body": { "body": {"sprite": "figures/body_a", "x": 0.5, "width": 1, "height": 0.5} },
                     "arm": { "arm": {"sprite": "figures/arm", "width": 0.2, "height": 0.2} },
                     "weapon": { "gun": {"sprite": "figures/gun", "width": 0.4, "height": 0.1} } },
        "blue": { "body": { "body": {"sprite": "figures/body_b", "x": 0.5, "width": 1, "height": 0.5,
                                     "color": "#3366FF"} } }
      },
      "animations": {
        "one":   { "duration": 1 },
        "half":  { "duration": 0.5 },
        "wave":  { "duration": 1, "bones": { "arm": { "rotate": [[0, 0], [1, 90]],
                                                      "translate": [[0, 0, 0], [1, 0, 2]] },
                                             "leg": { "rotate": [[0, 0], [1, 40]] } } },
        "lift":  { "duration": 1, "bones": { "arm": { "rotate": [[0, -30], [1, -30]] } } },
        "push":  { "duration": 1, "events": [[0.25, "Move Start"], [0.75, "Move End"]] },
        "start": { "duration": 1, "events": [[0, "Begin"]] },
        "gunIdle": { "duration": 0.5, "slots": { "weapon": [[0, "gun"]] } },
        "reset": { "duration": 0 }
      }
    }
  },
  "legacy": {
    "Pop": { "length": 1, "keys": [ {"time": 0, "scale": 0.5, "alpha": 0, "y": 0},
                                    {"time": 0.5, "scale": 1, "alpha": 1, "y": 1},
                                    {"time": 1, "scale": 1, "alpha": 0, "y": 2} ] }
  }
})";

// Steps of an eighth of a second keep every sum exact.
constexpr float kDt = 0.125f;

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // LoadText returns an empty string on success and the error text otherwise. A failure here
    // ends SetUp before the figure exists, and the test body is then not run.
    ASSERT_EQ(SkeletonLibrary::Shared().LoadText(kFixture, "fixture"), "");
    object = scene.CreateGameObject("figure");
    figure = object->AddComponent<SkeletonAnimation>();
    figure->skeleton = "dummy";
    // Both handlers note the current step, so anything raised before the first Run is recorded at
    // step 0. They also make this a figure with listeners, unlike the quiet ones that some tests
    // add beside it.
    subscriptions.push_back(figure->complete.Subscribe([this](TrackEntry* e) { completes.emplace_back(step, e->animationName); }));
    subscriptions.push_back(figure->onEvent.Subscribe([this](TrackEntry*, const std::string& name) { events.emplace_back(step, name); }));
  }
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) {
      // Raised before the frame is played, so the first frame is step 1 and a moment t seconds
      // after the start falls on step t / 0.125: 0.5 s is step 4 and 1 s is step 8.
      ++step;
      figure->Step(kDt);
    }
  }
  // Keeps the order in which CollectParts gives the parts. The tests depend on it: the weapon,
  // last in the slot list, is expected at the back.
  std::vector<std::string> Sprites() const {
    std::vector<DrawPart> parts;
    figure->CollectParts(parts);
    std::vector<std::string> out;
    for (const DrawPart& p : parts) out.emplace_back(p.sprite);
    return out;
  }

  Scene scene{"AnimationTest"};
  GameObject* object = nullptr;
  SkeletonAnimation* figure = nullptr;
  int step = 0;
  std::vector<std::pair<int, std::string>> completes;
  std::vector<std::pair<int, std::string>> events;
  // Declared last so that it is destroyed first: the handlers write to the lists and the step
  // counter above, and the figure they listen to belongs to the scene.
  std::vector<Subscription> subscriptions;
};

// Gathers warning texts for as long as it lives. The sink holds a pointer to this object, so it
// must not be copied or moved. The destructor sets an empty sink and turns quiet mode off instead
// of restoring what was there before, so two captures must not overlap.
struct WarningCapture {
  WarningCapture() {
    Log::SetQuiet(true);
    Log::SetSink([this](LogLevel level, const std::string& text) {
      if (level == LogLevel::Warning) lines.push_back(text);
    });
  }
  ~WarningCapture() {
    Log::SetSink({});
    Log::SetQuiet(false);
  }
  std::vector<std::string> lines;
};

TEST_F(AnimationTest, ClipCompletesAtItsLengthOverTheTimeScale) {
  // The expected step is the clip length divided by both scales and by 0.125. For "half" at 1 x
  // 0.25 that is 0.5 / 0.25 = 2 s, or step 16; for "one" at 0.5 x 2 the scales cancel out and it
  // ends at step 8.
  struct Case {
    const char* clip;
    float figureScale, entryScale;
    int completeStep;
  };
  for (Case c : {Case{"one", 1, 1, 8}, Case{"one", 2, 1, 4}, Case{"one", 0.5f, 1, 16}, Case{"one", 0.5f, 2, 8},
                 Case{"half", 1, 1, 4}, Case{"half", 1, 0.25f, 16}}) {
    SCOPED_TRACE(std::string(c.clip) + " at " + std::to_string(c.figureScale) + " x " + std::to_string(c.entryScale));
    // The same figure serves all the cases, so the counter and the list start afresh each time.
    step = 0;
    completes.clear();
    figure->timeScale = c.figureScale;
    figure->SetAnimation(0, c.clip, false)->timeScale = c.entryScale;
    // Twenty steps outlast the slowest case, which ends at step 16, and are five times the length
    // of the fastest, so a clip that completed again after its end would be caught.
    Run(20);
    ASSERT_EQ(completes.size(), 1u);
    EXPECT_EQ(completes[0].first, c.completeStep);
    EXPECT_EQ(figure->CurrentAnimation(0), c.clip);  // the end pose is held
  }
}

TEST_F(AnimationTest, LoopingClipCompletesAtEveryLoopEnd) {
  TrackEntry* entry = figure->SetAnimation(0, "half", true);
  EXPECT_FLOAT_EQ(entry->AnimationEnd(), 0.5f);
  Run(20);
  std::vector<std::pair<int, std::string>> expected = {{4, "half"}, {8, "half"}, {12, "half"}, {16, "half"}, {20, "half"}};
  EXPECT_EQ(completes, expected);

  // One long frame that spans three loop ends raises three completions.
  completes.clear();
  // The track stands exactly on a loop end at 2.5 s, so this frame runs to 4.0 s and passes the
  // ends at 3.0, 3.5 and 4.0. The step counter does not move here, which is why the number of
  // completions is compared and not their steps.
  figure->Step(1.5f);
  EXPECT_EQ(completes.size(), 3u);
}

TEST_F(AnimationTest, NamedEventsFireOncePerPassAtTheirTime) {
  // The clip lasts 8 steps with events at 0.25 s and 0.75 s, so they fall on steps 2 and 6 and
  // again 8 steps later in each pass.
  figure->SetAnimation(0, "push", true);
  Run(24);
  std::vector<std::pair<int, std::string>> expected = {{2, "Move Start"},  {6, "Move End"},  {10, "Move Start"},
                                                       {14, "Move End"},   {18, "Move Start"}, {22, "Move End"}};
  EXPECT_EQ(events, expected);

  // A non-looping pass raises each event once and then nothing more.
  events.clear();
  // Setting the clip again restarts it from time 0. Sixteen steps are twice its length, so a
  // second pass would show as four events.
  figure->SetAnimation(0, "push", false);
  Run(16);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(AnimationTest, EventAtTimeZeroFiresOnceAtEachPassStart) {
  figure->SetAnimation(0, "start", true);
  figure->Step(0);  // a zero frame must not raise it twice
  Run(16);
  // Step 16 is both the end of the second pass and the start of the third, so the third event
  // belongs to a pass that has just begun.
  ASSERT_EQ(events.size(), 3u);  // at 0, 1 and 2 seconds
  EXPECT_EQ(events[0].first, 0);
  EXPECT_EQ(events[1].first, 8);
  EXPECT_EQ(events[2].first, 16);
}

TEST_F(AnimationTest, AddAnimationQueuesAfterTheCurrentClip) {
  figure->SetAnimation(1, "half", false);
  // A delay of 0 means waiting for the end of the clip before it: "half" ends at step 4 and "one"
  // at step 12. The switch happens in the same frame as the completion, so the next clip is
  // already current when Run returns.
  figure->AddAnimation(1, "one", false, 0);
  figure->AddAnimation(1, "gunIdle", true, 0);
  Run(4);
  EXPECT_EQ(figure->CurrentAnimation(1), "one");
  Run(8);
  EXPECT_EQ(figure->CurrentAnimation(1), "gunIdle");
  std::vector<std::pair<int, std::string>> expected = {{4, "half"}, {12, "one"}};
  EXPECT_EQ(completes, expected);

  // A positive delay counts from the start of the clip before it.
  figure->SetAnimation(0, "one", true);
  // The looping clip has to give way in mid-pass: 0.25 s is two steps, long before its loop end at
  // step 8.
  figure->AddAnimation(0, "wave", false, 0.25f);
  Run(1);
  EXPECT_EQ(figure->CurrentAnimation(0), "one");
  Run(1);
  EXPECT_EQ(figure->CurrentAnimation(0), "wave");

  // On an empty track the clip starts at once; SetAnimation drops the queue.
  figure->AddAnimation(2, "half", false, 0);
  EXPECT_EQ(figure->CurrentAnimation(2), "half");
  figure->AddAnimation(2, "one", false, 0);
  // Had the queue survived, "one" could take over during the next eight steps. "reset" has no
  // length, yet it stays current after it ends, like other clips that do not loop.
  figure->SetAnimation(2, "reset", false);
  Run(8);
  EXPECT_EQ(figure->CurrentAnimation(2), "reset");
}

TEST_F(AnimationTest, CompleteHandlerMaySwitchTheClip) {
  // The platformer pattern: when the jump completes, the falling clip takes over.
  int jumps = 0;
  Subscription jumpsCounted = figure->complete.Subscribe([&](TrackEntry* e) {
    if (e->animationName != "half") return;
    ++jumps;
    // The track is changed from inside the figure's own Step. "half" completes at step 4, so steps
    // 5 and 6 are the two frames the new clip has played, giving a track time of 0.25 s.
    figure->SetAnimation(0, "one", true);
  });
  figure->SetAnimation(0, "half", false);
  Run(6);
  EXPECT_EQ(jumps, 1);
  EXPECT_EQ(figure->CurrentAnimation(0), "one");
  EXPECT_EQ(figure->GetCurrent(0)->trackTime, 2 * kDt);
}

// A figure nobody listens to plays its time only when it is read or drawn; whatever is read
// from it matches the listened-to figure stepped every frame beside it, through queued clips,
// a time-scale change and a skin change.
TEST_F(AnimationTest, AnUnheardFigureReadsTheSameAsOneSteppedEveryFrame) {
  auto* quiet = scene.CreateGameObject("quiet")->AddComponent<SkeletonAnimation>();
  quiet->skeleton = "dummy";
  scene.Step(0);  // both start
  // Sends each change to both figures at the same moment, so a later difference can come only from
  // how their time was played.
  auto both = [&](auto&& act) {
    act(figure);
    act(quiet);
  };
  both([](SkeletonAnimation* f) {
    f->SetAnimation(0, "wave", false);
    f->AddAnimation(0, "gunIdle", true, 0);
    f->SetAnimation(1, "lift", true);
  });
  auto sameParts = [&](int at) {
    std::vector<DrawPart> a, b;
    figure->CollectParts(a);
    quiet->CollectParts(b);
    // This ASSERT leaves the lambda, not the test, and keeps the loop below from indexing past the
    // shorter list.
    ASSERT_EQ(a.size(), b.size()) << at;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].sprite, b[i].sprite) << at;
      EXPECT_FLOAT_EQ(a[i].rotation, b[i].rotation) << at;
      EXPECT_FLOAT_EQ(a[i].position.x, b[i].position.x) << at;
      EXPECT_FLOAT_EQ(a[i].position.y, b[i].position.y) << at;
    }
  };
  for (int frame = 1; frame <= 24; ++frame) {
    scene.Step(kDt);
    // The last read was at frame 5, so the quiet figure still owes frame 6 when the speed changes
    // and must play it at the old speed. The wave then stands at 0.75 s and ends one double-speed
    // frame later, at frame 7, so the switch to the queued clip also falls between two reads.
    if (frame == 6) both([](SkeletonAnimation* f) { f->timeScale = 2; });
    if (frame == 15) both([](SkeletonAnimation* f) { f->SetSkin("blue"); });
    if (frame % 5 != 0) continue;  // the quiet figure is left alone in between
    EXPECT_EQ(quiet->CurrentAnimation(0), figure->CurrentAnimation(0)) << frame;
    EXPECT_EQ(quiet->GetCurrent(0)->trackTime, figure->GetCurrent(0)->trackTime) << frame;
    EXPECT_EQ(quiet->SlotAttachment("weapon"), figure->SlotAttachment("weapon")) << frame;
    EXPECT_FLOAT_EQ(quiet->FindBone("leg")->rotation, figure->FindBone("leg")->rotation) << frame;
    sameParts(frame);
  }
  EXPECT_EQ(quiet->CurrentAnimation(0), "gunIdle");
}

// Time that passed while nobody listened raises nothing to a handler added afterwards; from
// then on the figure is stepped every frame and its handlers hear every pass.
TEST_F(AnimationTest, AHandlerAddedLateHearsOnlyWhatComesAfterIt) {
  auto* quiet = scene.CreateGameObject("quiet")->AddComponent<SkeletonAnimation>();
  quiet->skeleton = "dummy";
  quiet->SetAnimation(0, "push", true);
  for (int i = 0; i < 20; ++i) scene.Step(kDt);  // 2.5 s: two passes and a half, unheard
  std::vector<std::string> heard;
  Subscription heardEvents = quiet->onEvent.Subscribe([&](TrackEntry*, const std::string& name) { heard.push_back(name); });
  // Both handlers write to one list, so the order between events and completions is checked too.
  // Listening starts in mid-pass at 2.5 s: "Move End" follows at 2.75 s, the completion at 3 s and
  // the next "Move Start" at 3.25 s.
  Subscription heardCompletes = quiet->complete.Subscribe([&](TrackEntry*) { heard.push_back("complete"); });
  for (int i = 0; i < 6; ++i) scene.Step(kDt);  // to 3.25 s
  EXPECT_EQ(heard, (std::vector<std::string>{"Move End", "complete", "Move Start"}));
}

TEST_F(AnimationTest, HigherTrackOverridesOnlyTheBonesItKeys) {
  figure->SetAnimation(0, "wave", true);
  figure->SetAnimation(1, "lift", true);
  Run(4);  // half-way through the wave
  Bone* arm = figure->FindBone("arm");
  Bone* leg = figure->FindBone("leg");
  // Clip rotations are added to the setup rotation, which is 10 for the arm. Track 1 replaces the
  // wave's value instead of adding to it: the sum of both would be 10 + 45 - 30 = 25, not -20.
  EXPECT_FLOAT_EQ(arm->rotation, 10 - 30);
  EXPECT_FLOAT_EQ(leg->rotation, 20);
  EXPECT_FLOAT_EQ(arm->y, 1);  // the translation is not keyed by track 1

  figure->ClearTrack(1);
  // One more frame poses the arm without track 1. The wave has gone on underneath and now stands
  // at step 5, or 0.625 s.
  Run(1);
  EXPECT_FLOAT_EQ(arm->rotation, 10 + 90 * 0.625f);
}

TEST_F(AnimationTest, SetToSetupPoseResetsBones) {
  figure->SetAnimation(0, "wave", false);
  Run(4);
  Bone* arm = figure->FindBone("arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_FLOAT_EQ(arm->rotation, 10 + 45);
  EXPECT_FLOAT_EQ(arm->y, 1);
  // No frame is run after this call, so the values below are those of the reset itself and not of
  // a newly applied clip.
  figure->SetToSetupPose();
  EXPECT_FLOAT_EQ(arm->rotation, 10);
  EXPECT_FLOAT_EQ(arm->x, 0.5f);
  EXPECT_FLOAT_EQ(arm->y, 0);
  EXPECT_FLOAT_EQ(figure->FindBone("leg")->rotation, 0);
}

TEST_F(AnimationTest, ExtraRotationIsKeptOnTopOfThePose) {
  Bone* arm = figure->FindBone("arm");
  arm->extraRotation = 30;
  figure->SetAnimation(0, "lift", true);
  float seenInHandler = 0;
  Subscription seen = figure->updateLocal.Subscribe([&](SkeletonAnimation* s) { seenInHandler = s->FindBone("arm")->rotation; });
  Run(3);
  // The handler runs after the clip has been applied and sees -20 without the extra 30. The extra
  // part is a separate field that counts only in the world rotation, -20 + 30 = 10, as the body
  // and root are not turned.
  EXPECT_FLOAT_EQ(seenInHandler, -20);
  EXPECT_FLOAT_EQ(arm->rotation, -20);
  EXPECT_FLOAT_EQ(arm->extraRotation, 30);
  EXPECT_NEAR(arm->WorldRotation(), 10, 1e-4);
  figure->SetToSetupPose();
  EXPECT_FLOAT_EQ(arm->extraRotation, 30);
}

TEST_F(AnimationTest, SkinsSwitchPartsAndFallBackToDefault) {
  // A frame of no length is enough to pose the figure. The weapon slot names no attachment in the
  // setup pose, so it gives no part.
  figure->Step(0);
  EXPECT_EQ(Sprites(), (std::vector<std::string>{"figures/body_a", "figures/arm"}));
  figure->SetSkin("blue");
  EXPECT_EQ(figure->CurrentSkin(), "blue");
  // "blue" describes only the body slot, so the arm still comes from the default skin.
  EXPECT_EQ(Sprites(), (std::vector<std::string>{"figures/body_b", "figures/arm"}));
  std::vector<DrawPart> parts;
  figure->CollectParts(parts);
  EXPECT_EQ(parts[0].color, Color::FromHex(0x3366FFFF));

  WarningCapture log;
  figure->SetSkin("no-such-look");
  // Asked for twice to show that a repeated unknown name is logged once, and that the current skin
  // survives both calls.
  figure->SetSkin("no-such-look");
  EXPECT_EQ(figure->CurrentSkin(), "blue");
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(AnimationTest, ClipsShowAndHideSlotAttachments) {
  figure->SetAnimation(1, "gunIdle", true);
  Run(1);
  EXPECT_EQ(figure->SlotAttachment("weapon"), "gun");
  EXPECT_EQ(Sprites().back(), "figures/gun");
  // "reset" has no slot keys, so the weapon returns to its empty setup state instead of keeping
  // the gun.
  figure->SetAnimation(1, "reset", false);
  Run(1);
  EXPECT_EQ(figure->SlotAttachment("weapon"), "");
  EXPECT_EQ(Sprites().size(), 2u);
}

TEST_F(AnimationTest, UnknownClipWarnsOnceAndKeepsThePreviousClip) {
  figure->SetAnimation(0, "one", true);
  WarningCapture log;
  EXPECT_EQ(figure->SetAnimation(0, "Missing_Clip", true), nullptr);
  // Set and Add share the memory of names already warned about, so the second call adds no line.
  // Both return null, so callers must test the result before using it.
  EXPECT_EQ(figure->AddAnimation(0, "Missing_Clip", true, 0), nullptr);
  EXPECT_EQ(figure->CurrentAnimation(0), "one");
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Missing_Clip"), std::string::npos);
  // Track numbers run from 0 to kMaxTracks - 1. One outside that range gives null even though the
  // clip exists.
  EXPECT_EQ(figure->SetAnimation(SkeletonAnimation::kMaxTracks, "one", true), nullptr);
  EXPECT_EQ(figure->SetAnimation(-1, "one", true), nullptr);
}

TEST_F(AnimationTest, PartsArePlacedFromTheObjectTransformAndThePose) {
  object->transform()->localPosition = {2, 1, 0};
  object->transform()->localScale = {2, 2, 1};
  figure->Step(0);
  std::vector<DrawPart> parts;
  figure->CollectParts(parts);
  ASSERT_EQ(parts.size(), 2u);
  // The body picture sits 0.5 right of its bone, which stands 1 above the root.
  EXPECT_NEAR(parts[0].position.x, 3, 1e-5);
  // The object's scale of 2 applies to offsets and sizes alike: x = 2 + 2 * 0.5 = 3, y = 1 + 2 * 1
  // = 3, and the 1 by 0.5 picture becomes 2 by 1.
  EXPECT_NEAR(parts[0].position.y, 3, 1e-5);
  EXPECT_NEAR(parts[0].size.x, 2, 1e-5);
  EXPECT_NEAR(parts[0].size.y, 1, 1e-5);
  EXPECT_NEAR(parts[0].rotation, 0, 1e-4);
  EXPECT_FALSE(parts[0].flipX);
  EXPECT_NEAR(parts[1].rotation, 10, 1e-4);

  // Mirrored, the figure faces left: pictures move to the other side and are drawn flipped.
  figure->flipX = true;
  parts.clear();
  figure->CollectParts(parts);
  // The mirror line is the object's own x: the picture stood 1 to the right of 2 and now stands 1
  // to the left. The arm's angle changes sign for the same reason.
  EXPECT_NEAR(parts[0].position.x, 1, 1e-5);
  EXPECT_TRUE(parts[0].flipX);
  EXPECT_NEAR(parts[0].rotation, 0, 1e-4);
  EXPECT_NEAR(parts[1].rotation, -10, 1e-4);
}

TEST(SkeletonLibraryTest, BadDataNamesTheFieldAndKeepsThePreviousContent) {
  // A library of its own, so the broken inputs do not touch the shared one that other tests use.
  SkeletonLibrary library;
  ASSERT_EQ(library.LoadText(kFixture, "fixture"), "");
  struct Case {
    std::string json;
    std::string field;
  };
  // Left open inside the figure "f", so each case that begins with it must close the remaining
  // braces itself.
  const std::string head = R"({"figures": {"f": {"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
                                               "slots": [{"name": "s", "bone": "arm"}], )";
  // Each case pairs one broken input with the path its error must name, list positions counted
  // from 0. Two cases give rotate[1]: in one the second key lies at 1.5 s, past the clip's 1 s,
  // and in the other its time goes back from 0.5 to 0.2.
  const std::vector<Case> cases = {
      {"{\"figures\": {\"f\": {}}}", "figures.f.bones"},
      {R"({"figures": {"f": {"bones": [{"name": "root"}, {"name": "arm", "parent": "hand"}]}}})", "figures.f.bones[1].parent"},
      {R"({"figures": {"f": {"bones": [{"name": "root"}, {"name": "root", "parent": "root"}]}}})", "figures.f.bones[1].name"},
      {R"({"figures": {"f": {"bones": [{"name": "root", "x": "left"}]}}})", "figures.f.bones[0].x"},
      {R"({"figures": {"f": {"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "hip"}]}}})", "figures.f.slots[0].bone"},
      {head + R"("skins": {"default": {"s": {"a": {"sprite": "x", "width": 0}}}}}}})", "figures.f.skins.default.s.a.width"},
      {head + R"("skins": {"default": {"s": {"a": {"width": 1}}}}}}})", "figures.f.skins.default.s.a.sprite"},
      {head + R"("skins": {"red": {"s": {"a": {"sprite": "x", "color": "red"}}}}}}})", "figures.f.skins.red.s.a.color"},
      {head + R"("skins": {"red": {"t": {}}}}}})", "figures.f.skins.red.t"},
      {head + R"("animations": {"Run_01": {}}}}})", "figures.f.animations.Run_01.duration"},
      {head + R"("animations": {"Run_01": {"duration": 1, "bones": {"arm": {"rotate": [[0, 1], [1.5, 2]]}}}}}}})",
       "figures.f.animations.Run_01.bones.arm.rotate[1]"},
      {head + R"("animations": {"Run_01": {"duration": 1, "bones": {"arm": {"rotate": [[0.5, 1], [0.2, 2]]}}}}}}})",
       "figures.f.animations.Run_01.bones.arm.rotate[1]"},
      {head + R"("animations": {"Run_01": {"duration": 1, "bones": {"arm": {"spin": []}}}}}}})",
       "figures.f.animations.Run_01.bones.arm.spin"},
      {head + R"("animations": {"Run_01": {"duration": 1, "bones": {"leg": {}}}}}}})", "figures.f.animations.Run_01.bones.leg"},
      {head + R"("animations": {"push": {"duration": 1, "events": [["Move Start", 0.2]]}}}}})",
       "figures.f.animations.push.events[0]"},
      {head + R"("animations": {"gun": {"duration": 1, "slots": {"s": [[0, 3]]}}}}}})", "figures.f.animations.gun.slots.s[0]"},
      {R"({"legacy": {"JumpCash": {"length": -1}}})", "legacy.JumpCash.length"},
      {R"({"legacy": {"JumpCash": {"length": 1, "keys": [{"time": 2}]}}})", "legacy.JumpCash.keys[0].time"},
      {"{\"figures\": [1, 2", "not valid JSON"},
      {R"({"legacy": {"JumpCash": {"length": 1e999}}})", "not valid JSON"},  // too large for a double
  };
  for (const Case& c : cases) {
    std::string error = library.LoadText(c.json, "animations.json");
    EXPECT_NE(error.find(c.field), std::string::npos) << "error: " << error << "\nexpected field: " << c.field;
    // rfind with position 0 tests for a prefix: the message must begin with the source name given
    // to LoadText.
    EXPECT_EQ(error.rfind("animations.json: ", 0), 0u) << error;
  }
  // The library went through all the failed loads above and must still hold what the first load
  // gave it.
  EXPECT_NE(library.Find("dummy"), nullptr);
  EXPECT_NE(library.FindLegacyClip("Pop"), nullptr);
  EXPECT_NE(library.Load("/no/such/animations.json").find("/no/such/animations.json"), std::string::npos);
}

TEST(LegacyAnimationTest, ClipDrivesScaleOffsetAndAlphaAndReplaysOnEnable) {
  ASSERT_EQ(SkeletonLibrary::Shared().LoadText(kFixture, "fixture"), "");
  Scene scene("LegacyTest");
  GameObject* amount = scene.CreateGameObject("JumpCash");
  auto* label = scene.CreateGameObject("label", amount)->AddComponent<Text>();
  auto* anim = amount->AddComponent<LegacyAnimation>();
  int finished = 0;
  // The comparison adds 1 or 0, so this counts how often "Pop" finished.
  Subscription counted = anim->finished.Subscribe([&](const std::string& name) { finished += name == "Pop"; });
  anim->clip = "Pop";
  EXPECT_FLOAT_EQ(anim->ClipLength(), 1);
  EXPECT_FLOAT_EQ(anim->ClipLength("Nope"), 0);

  // Placed by a spawner after it was enabled: the clip plays on top of that place.
  amount->SetActive(false);
  amount->SetActive(true);
  EXPECT_TRUE(anim->isPlaying());
  amount->transform()->localPosition = {5, 5, 0};
  for (int i = 0; i < 4; ++i) scene.Step(kDt);
  // At 0.5 s the clip stands on its middle key: scale 1, alpha 1 and y 1, which is added to the
  // placed y of 5. The alpha reaches the label although it sits on a child object.
  EXPECT_FLOAT_EQ(amount->transform()->localScale.x, 1);
  EXPECT_FLOAT_EQ(amount->transform()->localPosition.y, 6);
  EXPECT_FLOAT_EQ(label->color.a, 1);
  // Ten steps in all make 1.25 s, past the clip's 1 s. The last key is held, 5 + 2 = 7, and the
  // end is reported once.
  for (int i = 0; i < 6; ++i) scene.Step(kDt);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(amount->transform()->localPosition.y, 7);
  EXPECT_FLOAT_EQ(label->color.a, 0);

  // Back in the pool it rests; reused, it plays again from the start.
  amount->SetActive(false);
  // Switching the object off takes the clip's offset and alpha away again; otherwise each reuse
  // would start from the place where the last one ended.
  EXPECT_FLOAT_EQ(amount->transform()->localPosition.y, 5);
  EXPECT_FLOAT_EQ(label->color.a, 1);
  amount->SetActive(true);
  EXPECT_TRUE(anim->isPlaying());
  // The first key is applied on enabling, with no frame in between, so a reused object does not
  // show its resting look first.
  EXPECT_FLOAT_EQ(amount->transform()->localScale.x, 0.5f);
  EXPECT_FLOAT_EQ(label->color.a, 0);
}

// ---- The game's own animation asset ----

class GameAnimationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SkeletonLibrary::Shared().Load(std::string(IDLE_ASSETS_DIR) + "/animations.json"), "");
  }
  // May return null after recording the failure, so callers check the result. ASSERT cannot be
  // used here because it returns no value, which this function must do.
  std::shared_ptr<const SkeletonData> Figure(const std::string& name) {
    auto f = SkeletonLibrary::Shared().Find(name);
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
};

TEST_F(GameAnimationsTest, FiguresHaveTheClipsAndSkinsTheGameAsksFor) {
  struct Need {
    std::string figure;
    std::vector<std::string> clips, skins;
  };
  // An empty skin list means the test asks for no named skin of that figure.
  const std::vector<Need> needs = {
      {"chef",
       {"Idle_01", "Idle_02", "Run_01", "Run_02", "Making_01", "Making_02", "Making_03", "Making_04"},
       {"lila", "moreno", "rubio", "CocineroBlanco", "cocineroNegro", "cocineraBlanco", "cocineraNegro"}},
      {"waiter", {"Idle_01", "Idle_02", "Run_01", "Run_02"}, {"lila", "moreno", "rubio"}},
      {"manager", {"Idle", "Boosting"}, {"Manager01", "Manager02", "Manager03"}},
      {"operator", {"Idle", "Working"}, {}},
      {"hero",
       {"idle", "run", "run2", "walk", "crouchIdle", "crouchWalk", "jump", "jump3", "falling", "roll", "land",
        "wallIdle", "wallJump", "climbIdle", "climbUp", "climbDown", "pushIdle", "push", "pullIdle", "pull", "swim",
        "swimIdle", "edgeClimb", "edgeIdle", "skid", "celebration", "punch1", "punch2", "punch3", "reset",
        "meleeSwing1", "meleeSwing2", "meleeSwing3", "meleeSwing1-fullBody", "meleeSwing2-fullBody",
        "meleeSwing3-fullBody", "meleeIdle", "pistolNearShoot", "pistolNearIdle", "gunShoot", "gunIdle",
        "gunReload1", "machineGunShoot", "machineGunIdle", "machineGunReload", "block"},
       {}},
      {"enemy", {"walk2", "hit1", "hitBig", "reset"}, {}},
  };
  for (const Need& n : needs) {
    auto f = Figure(n.figure);
    if (!f) continue;
    for (const auto& clip : n.clips) EXPECT_NE(f->FindAnimation(clip), nullptr) << n.figure << " " << clip;
    for (const auto& skin : n.skins) EXPECT_NE(f->FindSkin(skin), nullptr) << n.figure << " " << skin;
  }
  auto hero = Figure("hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->skins.size(), 28u);  // "default" and the 27 looks
  // On the loaded data FindBone gives an index, negative when the bone is missing, while on a
  // playing figure it gives a pointer.
  for (const char* bone : {"neck", "arm_upper_far", "arm_upper_near"}) EXPECT_GE(hero->FindBone(bone), 0) << bone;
  for (const char* clip : {"push", "pull"}) {
    // A set ignores order and repeats but still fails on an extra or misspelled event name.
    std::set<std::string> names;
    for (const EventKey& e : hero->FindAnimation(clip)->events) names.insert(e.name);
    EXPECT_EQ(names, (std::set<std::string>{"Move Start", "Move End"})) << clip;
  }
  for (const char* clip : {"JumpCash", "BulletRicochet", "BulletRicochet2"}) {
    auto legacy = SkeletonLibrary::Shared().FindLegacyClip(clip);
    ASSERT_NE(legacy, nullptr) << clip;
    EXPECT_GT(legacy->length, 0) << clip;
  }
}

TEST_F(GameAnimationsTest, EveryPictureHasItsSvgFile) {
  for (const std::string& name : SkeletonLibrary::Shared().FigureNames()) {
    auto f = Figure(name);
    for (const SkinData& skin : f->skins)
      for (const auto& slot : skin.bySlot)
        for (const auto& [attachment, data] : slot) {
          // A sprite name is a path under art without its ending: "figures/arm" would need
          // art/figures/arm.svg.
          auto file = std::filesystem::path(IDLE_ASSETS_DIR) / "art" / (data.sprite + ".svg");
          EXPECT_TRUE(std::filesystem::exists(file)) << name << "/" << skin.name << ": " << file;
        }
  }
}

// The workers' clips must read differently at a glance: legs swing only when walking.
TEST_F(GameAnimationsTest, WalkSwingsTheLegsAndIdleOnlyBreathes) {
  Scene scene("Figures");
  for (const char* name : {"chef", "waiter"}) {
    SCOPED_TRACE(name);
    auto* fig = scene.CreateGameObject(name)->AddComponent<SkeletonAnimation>();
    fig->skeleton = name;
    // Plays a clip for 40 frames of 1/30 s, about 1.33 s, and returns the gap between the leg's
    // largest and smallest rotation. Each call sets its clip on track 0 in place of the one
    // before, so one figure serves all three measurements.
    auto legRange = [&](const char* clip) {
      fig->SetAnimation(0, clip, true);
      float lo = 1e9f, hi = -1e9f;
      for (int i = 0; i < 40; ++i) {
        fig->Step(1 / 30.f);
        float r = fig->FindBone("leg_upper_near")->rotation;
        lo = std::min(lo, r);
        hi = std::max(hi, r);
      }
      return hi - lo;
    };
    EXPECT_GT(legRange("Run_01"), 30);
    EXPECT_GT(legRange("Run_02"), 30);
    // The wide gap between 5 and 30 leaves room to retouch the clips while keeping standing and
    // walking clearly apart.
    EXPECT_LT(legRange("Idle_01"), 5);
  }
}

}  // namespace
