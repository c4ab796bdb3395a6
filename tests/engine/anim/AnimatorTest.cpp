// Animator playback: transitions on triggers, bools, exit time and from any state; playback
// speed; events once per pass of their time; sprite frames; tracks on top of what code sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/common/Harness.h"
#include "tests/common/TempDir.h"

namespace {

using engine::Animator;
using engine::GameObject;

// Counts the animation events it receives.
class Shooter : public engine::Component {
public:
    int shots = 0;
    std::vector<std::string> log;
    void Shoot() { ++shots; }
    void Note(const engine::AnimationEvent& e) {
        log.push_back(std::string(e.stringParameter) + "@" + std::to_string(e.time) + "#" +
                      std::to_string(e.intParameter));
    }
    void Explode() { throw std::runtime_error("kaboom"); }
};

// The plant's controller: idle loops (1 s), attack plays once (0.5 s, fires at 0.25) and goes back.
constexpr const char* kPlant = R"(<animator default="idle">
  <parameter name="Atk" type="trigger"/>
  <parameter name="Eating" type="bool"/>
  <parameter name="Die" type="trigger"/>
  <state name="idle" length="1"><event time="0.5" method="Shoot"/></state>
  <state name="attack" loop="false" length="0.5"><event time="0.25" method="Shoot"/></state>
  <state name="eat" length="1"/>
  <state name="die" loop="false" length="1"/>
  <transition from="*" to="die" trigger="Die"/>
  <transition from="idle" to="attack" trigger="Atk"/>
  <transition from="attack" to="idle" exitTime="1"/>
  <transition from="idle" to="eat" bool="Eating" value="true"/>
  <transition from="eat" to="idle" bool="Eating" value="false"/>
</animator>)";

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        h.World().SetDataDir(data.Path());
        Write("anim/plant.anim.xml", kPlant);
        static const bool registered = [] {
            engine::RegisterAnimationEvent<Shooter>("Shoot", &Shooter::Shoot);
            engine::RegisterAnimationEvent<Shooter>("Note", &Shooter::Note);
            engine::RegisterAnimationEvent<Shooter>("Explode", &Shooter::Explode);
            return true;
        }();
        (void)registered;
    }

    void Write(const std::string& rel, const std::string& text) {
        const auto path = data.Path() / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // An object with a Shooter and an Animator playing `controller`.
    Animator* Make(const std::string& controller, GameObject** out = nullptr) {
        GameObject* o = h.World().CreateObject("thing");
        shooter = o->AddComponent<Shooter>();
        auto* a = o->AddComponent<Animator>();
        a->controller = controller;
        if (out) *out = o;
        return a;
    }

    testing_support::TempDir data{"lawnguard-anim"};
    testing_support::Harness h{0.125};  // 8 frames a second: exact in binary
    Shooter* shooter = nullptr;
};

TEST_F(AnimatorTest, TriggerStartsTheAttackAndExitTimeReturnsToIdle) {
    Animator* a = Make("anim/plant.anim.xml");
    h.Step();
    EXPECT_EQ(a->CurrentState(), "idle");
    a->SetTrigger("Atk");
    h.Step();  // the transition is taken in the frame the trigger was set
    EXPECT_EQ(a->CurrentState(), "attack");
    EXPECT_FALSE(a->IsTriggerSet("Atk"));  // consumed
    h.Step(2);                             // 0.25 s into the attack: its event fires exactly once
    EXPECT_EQ(shooter->shots, 1);
    h.Step(1);
    EXPECT_EQ(a->CurrentState(), "attack");
    h.Step(1);  // 0.5 s: the clip's end, back to idle
    EXPECT_EQ(a->CurrentState(), "idle");
    EXPECT_EQ(shooter->shots, 1);
}

TEST_F(AnimatorTest, ATriggerSetTwiceBeforeItIsTakenPlaysOnce) {
    Animator* a = Make("anim/plant.anim.xml");
    a->SetTrigger("Atk");
    a->SetTrigger("Atk");
    h.Step(6);  // 0.75 s: one attack (0.5 s), then idle
    EXPECT_EQ(a->CurrentState(), "idle");
    EXPECT_EQ(shooter->shots, 1);
}

TEST_F(AnimatorTest, BoolsSwitchBackAndForthAndAnyStateTransitionsWinButNeverReenter) {
    Animator* a = Make("anim/plant.anim.xml");
    h.Step();
    a->SetBool("Eating", true);
    h.Step();
    EXPECT_EQ(a->CurrentState(), "eat");
    h.Step(3);
    EXPECT_EQ(a->CurrentState(), "eat");  // stays while the bool holds
    a->SetBool("Eating", false);
    h.Step();
    EXPECT_EQ(a->CurrentState(), "idle");

    a->SetBool("Eating", true);
    a->SetTrigger("Die");  // from any state, checked first
    h.Step();
    EXPECT_EQ(a->CurrentState(), "die");
    h.Step(4);
    EXPECT_EQ(a->CurrentState(), "die");
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-6f);  // not restarted by its own transition
}

TEST_F(AnimatorTest, EventsFireOncePerLoopAtHalfSpeedToo) {
    struct Case {
        float speed;
        int frames;
        int shots;
    };
    // idle is 1 s long with its event at 0.5 s: at speed 1, 3 s pass it 3 times; at speed 0.5
    // the same 3 s play 1.5 s of clip, passing it twice; 0.375 s at speed 1 not at all.
    for (const Case& c : {Case{1.0f, 24, 3}, Case{0.5f, 24, 2}, Case{1.0f, 3, 0}}) {
        Animator* a = Make("anim/plant.anim.xml");
        a->speed = c.speed;
        h.Step(c.frames);
        EXPECT_EQ(shooter->shots, c.shots) << "speed " << c.speed << ", " << c.frames << " frames";
        EXPECT_NEAR(a->NormalizedTime(), c.frames * 0.125f * c.speed, 1e-5f);
        h.World().DestroyImmediate(&a->Object());
    }
}

TEST_F(AnimatorTest, EventArgumentsAndEventsAtTheStartOfALoop) {
    Write("anim/notes.anim.xml", R"(<animator>
      <state name="loop" length="0.5">
        <event time="0" method="Note" string="start" int="1"/>
        <event time="0.25" method="Note" string="mid" int="2"/>
      </state></animator>)");
    Make("anim/notes.anim.xml");
    h.Step(4);  // 0.5 s: both events of the first loop, then the start of the second
    EXPECT_EQ(shooter->log,
              (std::vector<std::string>{"start@0.000000#1", "mid@0.250000#2", "start@0.000000#1"}));
}

TEST_F(AnimatorTest, AFailingEventIsLoggedAndAnEventWithoutReceiverWarnsOnce) {
    Write("anim/bad.anim.xml", R"(<animator><state name="s" length="0.25">
        <event time="0.125" method="Explode"/><event time="0.125" method="Nobody"/>
      </state></animator>)");
    engine::LogCapture cap;
    engine::Log::SetConsoleEnabled(false);
    Animator* a = Make("anim/bad.anim.xml");
    h.Step(8);  // four loops
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "kaboom"), 4);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "'Nobody' has no receiver"), 1);
    EXPECT_EQ(a->CurrentState(), "s");
}

TEST_F(AnimatorTest, AnEventThatDestroysItsObjectEndsPlaybackSafely) {
    class Suicide : public engine::Component {
    public:
        void Go() { GetWorld().DestroyImmediate(&Object()); }
    };
    engine::RegisterAnimationEvent<Suicide>("Go", &Suicide::Go);
    Write("anim/go.anim.xml", R"(<animator><state name="s" length="0.25">
        <event time="0.125" method="Go"/><event time="0.125" method="Shoot"/></state></animator>)");
    GameObject* o = nullptr;
    Make("anim/go.anim.xml", &o);
    o->AddComponent<Suicide>();
    const engine::ObjectRef ref(o);
    h.Step(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine::AnimatorSystem::Of(h.World()).AnimatorCount(), 0u);
}

TEST_F(AnimatorTest, SpriteFramesFollowTheFrameRateAndHoldTheLastWhenNotLooping) {
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#f00"/></svg>)";
    for (const char* f : {"art/f0.svg", "art/f1.svg", "art/f2.svg"})
        Write(f, svg);
    Write("anim/frames.anim.xml", R"(<animator>
      <state name="once" loop="false">
        <frames fps="4">art/f0.svg; art/f1.svg<frame sprite="art/f2.svg"/></frames>
      </state></animator>)");
    GameObject* o = nullptr;
    Animator* a = Make("anim/frames.anim.xml", &o);
    auto* renderer = o->AddComponent<engine::SpriteRenderer>();
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) {
        h.Step();
        shown.push_back(renderer->sprite.Name());
    }
    // Sprites at 4 a second, played at 8 frames a second: 0.125 s shows the first, 0.25 s the
    // second, 0.5 s the third, which is held after the clip's end (0.75 s).
    EXPECT_EQ(shown,
              (std::vector<std::string>{"art/f0.svg", "art/f1.svg", "art/f1.svg", "art/f2.svg",
                                        "art/f2.svg", "art/f2.svg", "art/f2.svg", "art/f2.svg"}));
    EXPECT_NEAR(a->NormalizedTime(), 1.0f, 1e-6f);
}

// Frame rates a file may give that make the time-to-frame product leave the int range: the frame
// shown is still the right one (the last, from a huge rate over a state made long by its track).
TEST_F(AnimatorTest, AHugeFrameRateShowsTheLastFrameInsteadOfOverflowing) {
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#0f0"/></svg>)";
    for (const char* f : {"art/g0.svg", "art/g1.svg"})
        Write(f, svg);
    for (const std::string fps : {"3e9", "1e30", "3e38"}) {
        SCOPED_TRACE(fps);
        const std::string file = "anim/fast" + fps + ".anim.xml";
        Write(file, R"(<animator><state name="s" loop="false">
            <frames fps=")" +
                        fps + R"(">art/g0.svg; art/g1.svg</frames>
            <track property="scale"><key time="0" value="1"/><key time="1" value="1"/></track>
          </state></animator>)");
        GameObject* o = nullptr;
        Make(file, &o);
        auto* renderer = o->AddComponent<engine::SpriteRenderer>();
        h.Step(2);
        EXPECT_EQ(renderer->sprite.Name(), "art/g1.svg");
        h.World().DestroyImmediate(o);
    }
}

TEST_F(AnimatorTest, TracksApplyOnTopOfWhatCodeAndTweensSet) {
    Write("anim/bob.anim.xml", R"(<animator><state name="bob" length="1">
        <track property="position"><key time="0" value="0 0"/><key time="1" value="0 1"/></track>
        <track property="scale"><key time="0" value="2"/></track>
        <track property="color"><key time="0" value="1 0.5 1 0.5"/></track>
      </state></animator>)");
    GameObject* o = nullptr;
    Make("anim/bob.anim.xml", &o);
    auto* renderer = o->AddComponent<engine::SpriteRenderer>();
    renderer->color = {0.5f, 1, 1, 1};
    o->SetLocalPosition({3, 0, 0});
    h.Step(2);  // 0.25 s: offset 0.25 up
    EXPECT_EQ(o->LocalPosition(), (engine::Vec3{3, 0.25f, 0}));
    EXPECT_EQ(o->LocalScale(), (engine::Vec3{2, 2, 2}));
    EXPECT_EQ(renderer->color, (engine::Color{0.5f, 0.5f, 1, 0.5f}));
    h.Step(2);  // the offset moves on from the same base, and the factors do not compound
    EXPECT_EQ(o->LocalPosition(), (engine::Vec3{3, 0.5f, 0}));
    EXPECT_EQ(o->LocalScale(), (engine::Vec3{2, 2, 2}));
    EXPECT_EQ(renderer->color, (engine::Color{0.5f, 0.5f, 1, 0.5f}));

    o->SetLocalPosition({-1, 0, 0});           // game code moves it: the new place is the base
    renderer->color = engine::Color::White();  // and tints it
    h.Step(2);
    EXPECT_EQ(o->LocalPosition(), (engine::Vec3{-1, 0.75f, 0}));
    EXPECT_EQ(renderer->color, (engine::Color{1, 0.5f, 1, 0.5f}));
}

TEST_F(AnimatorTest, ReEnablingStartsAfreshAndCopiesStartOnTheirOwn) {
    Animator* a = Make("anim/plant.anim.xml");
    a->SetBool("Eating", true);
    h.Step(3);
    EXPECT_EQ(a->CurrentState(), "eat");
    a->SetEnabled(false);
    h.Step(2);
    a->SetEnabled(true);
    EXPECT_FALSE(a->GetBool("Eating"));  // parameters back to their defaults
    h.Step();
    EXPECT_EQ(a->CurrentState(), "idle");
    EXPECT_NEAR(a->NormalizedTime(), 0.125f, 1e-6f);

    a->SetTrigger("Atk");
    GameObject* copy = h.World().Instantiate(a->Object());
    auto* b = copy->GetComponent<Animator>();
    EXPECT_EQ(b->controller, a->controller);
    h.Step();
    EXPECT_EQ(a->CurrentState(), "attack");
    EXPECT_EQ(b->CurrentState(), "idle");  // the trigger was not copied
}

}  // namespace
