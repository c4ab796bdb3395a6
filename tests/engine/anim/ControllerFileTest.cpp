// Controller files: what a damaged file reports (file and line) and how the rest of it still
// plays; files that are missing or named outside the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectTreeReader.h"
#include "tests/common/Harness.h"
#include "tests/common/TempDir.h"

namespace {

// Feeds controller files written to a temporary data folder through the animator system and checks
// both the log and what still plays. Each test writes its files first, then names one by its path
// relative to that folder, steps the world and reads the animator's state. Console output is a
// process-wide switch, so the constructor turns it off and the destructor turns it back on for
// later tests. Errors are therefore read from the log capture alone.
class ControllerFileTest : public ::testing::Test {
protected:
    ControllerFileTest() {
        h.World().SetDataDir(data.Path());
        engine::Log::SetConsoleEnabled(false);
    }
    ~ControllerFileTest() override { engine::Log::SetConsoleEnabled(true); }

    // The folders are created first because an output stream does not create them. The stream is a
    // temporary, so the file is flushed and closed before the function returns and can be loaded
    // at once.
    void Write(const std::string& rel, const std::string& text) {
        const auto path = data.Path() / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Declared before the harness, so it is destroyed after it and the folder outlives the world
    // that reads from it.
    testing_support::TempDir data{"lawnguard-anim-files"};
    testing_support::Harness h{0.125};
    engine::LogCapture cap;
};

TEST_F(ControllerFileTest, DamagedPartsAreReportedWithTheirLineAndSkipped) {
    Write("anim/damaged.anim.xml", R"(<animator default="idle">
  <parameter name="Atk" type="trigger"/>
  <parameter name="Odd" type="float"/>
  <state name="idle" length="1">
    <track property="wobble"><key time="0" value="1"/></track>
    <track property="position"><key time="x" value="0 0"/><key time="0" value="1 2"/></track>
  </state>
  <state name="attack" loop="maybe" length="0.5"/>
  <transition from="idle" to="nowhere" trigger="Atk"/>
  <transition from="idle" to="attack" trigger="Odd"/>
  <transition from="idle" to="attack"/>
  <transition from="idle" to="attack" trigger="Atk"/>
</animator>)");
    auto c = engine::AnimatorSystem::Of(h.World()).Controller("anim/damaged.anim.xml");
    ASSERT_NE(c, nullptr);
    for (const char* expected :
         {"damaged.anim.xml:3: parameter needs a name and type",
          "damaged.anim.xml:5: unknown track property 'wobble'",
          "damaged.anim.xml:6: key time must be", "damaged.anim.xml:8: loop must be true or false",
          "damaged.anim.xml:9: transition between unknown states 'idle' and 'nowhere'",
          "damaged.anim.xml:10: 'Odd' is not a trigger parameter",
          "damaged.anim.xml:11: transition without a condition"}) {
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, expected)) << expected;
    }
    // What was sound still plays: the valid key and the valid transition.
    EXPECT_EQ(c->States().size(), 2u);
    // One of four transitions survives: the others name an unknown state, a parameter that was
    // rejected, or no condition. The assertion also guards the indexing that follows.
    ASSERT_EQ(c->Transitions().size(), 1u);
    ASSERT_EQ(c->States()[0].tracks.size(), 1u);
    EXPECT_EQ(c->States()[0].tracks[0].keys.size(), 1u);

    auto* a = h.World().CreateObject("o")->AddComponent<engine::Animator>();
    a->controller = "anim/damaged.anim.xml";
    h.Step();
    EXPECT_EQ(a->Object().LocalPosition(), (engine::Vec3{1, 2, 0}));  // idle's one key, held
    a->SetTrigger("Atk");
    h.Step();
    EXPECT_EQ(a->CurrentState(), "attack");
    EXPECT_EQ(a->Object().LocalPosition(), (engine::Vec3{0, 0, 0}));  // no track: back to base
}

TEST_F(ControllerFileTest, MissingUnreadableOrOutsideFilesLeaveTheAnimatorIdle) {
    Write("anim/notxml.anim.xml", "<animator><state name=");
    Write("anim/empty.anim.xml", "<animator><parameter name=\"A\" type=\"bool\"/></animator>");
    struct Case {
        const char* reference;
        const char* error;
    };
    // Each case fails at a different stage: finding the file, parsing it, finding a state in it,
    // or accepting its path.
    for (const Case& c :
         {Case{"anim/missing.anim.xml", "could not be read"},
          Case{"anim/notxml.anim.xml", "not readable XML"},
          Case{"anim/empty.anim.xml", "has no state"},
          Case{"../outside.anim.xml", "leaves the data folder"}, Case{"/etc/passwd", "absolute"}}) {
        // Without this, errors from earlier cases would stay in the capture and could be counted
        // again.
        cap.Clear();
        auto* a = h.World().CreateObject("o")->AddComponent<engine::Animator>();
        a->controller = c.reference;
        a->SetBool("A", true);  // harmless without a controller
        // Two frames, so that an error repeated on every frame would give a count of 2 instead of
        // 1.
        h.Step(2);
        EXPECT_EQ(a->CurrentState(), "") << c.reference;
        EXPECT_EQ(a->Controller(), nullptr);
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, c.error), 1) << c.reference;  // once only
        h.World().DestroyImmediate(&a->Object());
    }
}

TEST_F(ControllerFileTest, UnknownParametersAndStatesWarnOncePerAnimator) {
    Write("anim/one.anim.xml", R"(<animator><state name="only" length="1"/></animator>)");
    auto* a = h.World().CreateObject("o")->AddComponent<engine::Animator>();
    a->controller = "anim/one.anim.xml";
    // Three rounds make three bad calls of each kind, on separate frames, yet one warning of each
    // is expected.
    for (int i = 0; i < 3; ++i) {
        a->SetTrigger("Atk");
        a->Play("elsewhere");
        h.Step();
    }
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "no trigger 'Atk'"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "no state 'elsewhere'"), 1);
    EXPECT_EQ(a->CurrentState(), "only");
}

TEST_F(ControllerFileTest, AnimatorsComeFromFilesAndRememberTheirBundle) {
    Write("anim/one.anim.xml", R"(<animator><state name="only" length="1"/></animator>)");
    engine::RegisterAnimationTypes();
    engine::GameObject* holder = h.World().CreateTemplateRoot("templates");
    // The last argument is the bundle name, which the reader passes on to the animator as its
    // controllerBundle.
    const auto read = engine::ObjectTreeReader::Read(h.World(), R"(<template>
        <object name="Pea"><component type="Animator" controller="anim/one.anim.xml" speed="0.5"/>
        </object></template>)",
                                                     "pea.xml", *holder, "prefab/plants");
    // Stops here on a read error, before the first root is used.
    ASSERT_EQ(read.errors, 0);
    const auto* t = read.roots.at(0)->GetComponent<engine::Animator>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->controller, "anim/one.anim.xml");
    EXPECT_EQ(t->controllerBundle, "prefab/plants");
    EXPECT_EQ(t->speed, 0.5f);
    auto* a = h.World().Instantiate(*read.roots[0])->GetComponent<engine::Animator>();
    EXPECT_EQ(a->controllerBundle, "prefab/plants");
    h.Step(2);  // the default file source serves bundle names from the data folder
    EXPECT_EQ(a->CurrentState(), "only");
    // Two frames of 0.125 s at speed 0.5 play 0.125 s of a 1 s state, so the copy kept the
    // template's speed; at speed 1 this would be 0.25.
    EXPECT_NEAR(a->NormalizedTime(), 0.125f, 1e-6f);
}

}  // namespace
