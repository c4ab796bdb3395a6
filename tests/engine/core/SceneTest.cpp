// Scene files: reading objects, components, fields and references; switching scenes at the next
// frame with persistent objects kept; the asynchronous load; errors reported with file and line.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectTreeReader.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/Harness.h"
#include "tests/common/TempDir.h"

namespace {

// Writes small XML scenes into a temporary directory, loads them through the scene manager and
// inspects the objects that result. Two component types are registered during static
// initialisation: one offers fields of many kinds to parse, the other changes the object tree
// while it is being woken. LoadSceneNow acts within the call, while LoadScene and LoadSceneAsync
// need a Step before the new scene is there. Tests that expect errors capture the log and switch
// the console off; that switch is global, so each of them turns it on again before its checks.
enum class Mood { Calm, Angry };

// Holds one field for each kind of value the scenes here write, from plain numbers to lists of
// references. The defaults of speed, lane, armoured and mood differ from the values in the first
// test's scene, so a field that was not read shows up.
class Walker : public engine::Component {
public:
    float speed = 1.0f;
    int lane = 0;
    bool armoured = false;
    std::string title;
    engine::Vec3 offset;
    engine::Color tint;
    Mood mood = Mood::Calm;
    engine::ObjectRef goal;
    std::vector<float> steps;
    std::vector<engine::ObjectRef> route;
    // Not registered as a field, so a scene cannot set it; only Awake changes it, which lets tests
    // detect a missing or repeated wake-up.
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};

// In its Awake: looks up `adopt` by name and makes it its child, and destroys `destroy` at once.
class Gatherer : public engine::Component {
public:
    std::string adopt;
    std::string destroy;
    // Stays false if the object to adopt did not exist yet when this component woke.
    bool foundInAwake = false;
    void Awake() override {
        engine::World& w = GetWorld();
        if (engine::GameObject* o = w.FindObject(adopt)) {
            foundInAwake = true;
            o->SetParent(&Object());
        }
        // Removes the object in the middle of the loader's waking pass, possibly before that
        // object's own turn to wake has come.
        if (engine::GameObject* o = w.FindObject(destroy)) w.DestroyImmediate(o);
    }
};

}  // namespace

// A specialisation has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after it. It also has to come before the
// registration below, which uses it for the mood field.
template <>
struct engine::EnumNames<Mood> {
    // The strings are the spellings a scene file uses: mood="Angry" gives Mood::Angry.
    static constexpr std::array<std::pair<Mood, const char*>, 2> values = {
        {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}}};
};

namespace {

// Initialising this constant runs the lambda before the first test starts, so no fixture has to
// register the types. The names given here are those that scenes write as component types and
// attributes, and they also appear in the error messages checked below.
const bool kRegistered = [] {
    engine::RegisterComponent<Walker>("TestWalker")
        .Field("speed", &Walker::speed)
        .Field("lane", &Walker::lane)
        .Field("armoured", &Walker::armoured)
        .Field("title", &Walker::title)
        .Field("offset", &Walker::offset)
        .Field("tint", &Walker::tint)
        .Field("mood", &Walker::mood)
        .Field("goal", &Walker::goal)
        .Field("steps", &Walker::steps)
        .Field("route", &Walker::route);
    engine::RegisterComponent<Gatherer>("TestGatherer")
        .Field("adopt", &Gatherer::adopt)
        .Field("destroy", &Gatherer::destroy);
    // The value carries no information; the constant only needs an initialiser for the lambda to
    // run.
    return true;
}();

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An output file stream does not create missing directories, so this has to happen before
        // the first Write.
        std::filesystem::create_directories(data.Path() / "scenes");
        h.World().SetDataDir(data.Path());
    }
    void Write(const std::string& name, const std::string& xml) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a test asks for the scene.
        std::ofstream(data.Path() / "scenes" / (name + ".xml")) << xml;
    }
    // Members are destroyed in reverse order, so the world in the harness goes before the
    // directory it reads from.
    testing_support::TempDir data{"lawnguard-scenes"};
    testing_support::Harness h;
};

TEST_F(SceneTest, ReadsObjectsFieldsAndForwardReferences) {
    // The goal names "@house" several lines before the object with that id appears, so it can only
    // be resolved once the later object has been read.
    Write("One", R"(<scene>
  <object name="Zombie" tag="Zombie" position="1 2 0" scale="2">
    <component type="TestWalker" speed="0.5" lane="3" armoured="true" title="锈甲" offset="1 2 3"
               tint="#ff000080" mood="Angry" goal="@house">
      <list field="steps"><item>1</item><item>2.5</item></list>
    </component>
    <object name="Head" active="false"/>
  </object>
  <object name="House" id="house"/>
</scene>)");
    ASSERT_TRUE(h.World().Scenes().LoadSceneNow("One"));
    engine::GameObject* z = h.World().FindObject("Zombie");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Tag(), "Zombie");
    EXPECT_EQ(z->LocalPosition(), (engine::Vec3{1, 2, 0}));
    // A single number in the file applies to all three axes.
    EXPECT_EQ(z->LocalScale(), (engine::Vec3{2, 2, 2}));
    auto* walker = z->GetComponent<Walker>();
    ASSERT_NE(walker, nullptr);
    EXPECT_FLOAT_EQ(walker->speed, 0.5f);
    EXPECT_EQ(walker->lane, 3);
    EXPECT_TRUE(walker->armoured);
    EXPECT_EQ(walker->title, "锈甲");
    EXPECT_EQ(walker->offset, (engine::Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(walker->tint.r, 1.0f);
    // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(walker->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(walker->mood, Mood::Angry);
    EXPECT_EQ(walker->goal.Get(), h.World().FindObject("House"));
    EXPECT_EQ(walker->steps, (std::vector<float>{1.0f, 2.5f}));
    EXPECT_EQ(walker->awakeCount, 1) << "woken once, after its fields were set";
    // An inactive child is still created and can be found through its parent.
    EXPECT_FALSE(z->FindChild("Head")->ActiveSelf());
}

TEST_F(SceneTest, ProblemsAreReportedWithFileAndLineAndTheRestLoads) {
    Write("Bad",
          "<scene>\n"
          "  <object name=\"A\">\n"
          "    <component type=\"NoSuchType\"/>\n"
          "    <component type=\"TestWalker\" speed=\"fast\" wings=\"2\" goal=\"@nobody\"/>\n"
          "  </object>\n"
          "</scene>\n");
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    h.World().Scenes().LoadSceneNow("Bad");
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Bad.xml:3: unknown component type 'NoSuchType'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Bad.xml:4: bad value 'fast' for 'speed'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Bad.xml:4: component 'TestWalker' has no field 'wings'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unknown object id in reference '@nobody'"));
    ASSERT_NE(h.World().FindObject("A"), nullptr);
    // Three faults in its attributes do not cost the object its component; only the faulty parts
    // are left out.
    EXPECT_NE(h.World().FindObject("A")->GetComponent<Walker>(), nullptr);
}

TEST_F(SceneTest, AFieldGivenTwiceIsReportedAndReadOnce) {
    // Found by fuzzing: a list read a second time replaced the storage that references of the
    // first reading were still to be resolved into.
    Write("Twice", R"(<scene>
  <object name="A" id="a">
    <component type="TestWalker" speed="2">
      <list field="steps"><item>1</item></list>
      <list field="steps"><item>5</item><item>6</item></list>
      <list field="route"><item>@a</item></list>
      <list field="route"><item>@a</item><item>@a</item><item>@a</item></list>
    </component>
  </object>
</scene>)");
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    h.World().Scenes().LoadSceneNow("Twice");
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "field 'steps' of 'TestWalker' is given twice"));
    auto* walker = h.World().FindObject("A")->GetComponent<Walker>();
    ASSERT_NE(walker, nullptr);
    // The first list wins: 1 is kept, and the second list with 5 and 6 neither replaces it nor is
    // appended.
    EXPECT_EQ(walker->steps, (std::vector<float>{1.0f}));
    // Has to hold before the element is read below. A size of 3 would mean that the second list
    // was taken.
    ASSERT_EQ(walker->route.size(), 1u);
    // The reference points to the very object that holds the component, so an object may refer to
    // itself.
    EXPECT_EQ(walker->route[0].Get(), &walker->Object());
}

TEST_F(SceneTest, SwitchHappensAtTheNextFrameAndKeepsPersistentObjects) {
    Write("First", R"(<scene><object name="InFirst"/></scene>)");
    Write("Second", R"(<scene><object name="InSecond"/></scene>)");
    ASSERT_TRUE(h.World().Scenes().LoadSceneNow("First"));
    auto* keeper = h.World().CreateObject("Keeper");
    auto* keeperChild = h.World().CreateObject("KeeperChild", keeper);
    // Only the parent is marked; its child has to survive with it.
    h.World().DontDestroyOnLoad(keeper);

    // Merely requests the switch; the old scene stays in place until Step.
    h.World().Scenes().LoadScene("Second");
    EXPECT_NE(h.World().FindObject("InFirst"), nullptr) << "nothing changes before the next frame";
    h.Step();
    EXPECT_EQ(h.World().FindObject("InFirst"), nullptr);
    EXPECT_NE(h.World().FindObject("InSecond"), nullptr);
    // Comparing pointers shows that the same object was kept, not one recreated under the same
    // name.
    EXPECT_EQ(h.World().FindObject("Keeper"), keeper);
    EXPECT_EQ(h.World().FindObject("KeeperChild"), keeperChild);
    EXPECT_EQ(h.World().Scenes().ActiveSceneName(), "Second");
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndCompletesOnce) {
    Write("Async", R"(<scene><object name="Loaded"/></scene>)");
    auto op = h.World().Scenes().LoadSceneAsync("Async");
    int completions = 0;
    // Registered before the frame that finishes the load. The counter is read again three frames
    // later to catch a repeated call.
    op->OnCompleted([&] { ++completions; });
    EXPECT_FALSE(op->IsDone());
    EXPECT_LT(op->Progress(), 1.0f);
    h.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Succeeded());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_NE(h.World().FindObject("Loaded"), nullptr);
    h.Step(3);
    EXPECT_EQ(completions, 1);
}

// The whole file is in place before its first object wakes: that object finds a later one by
// name and keeps it as its child, and destroying another at once leaves the loader sound.
TEST_F(SceneTest, ASceneIsWholeBeforeAnythingInItWakes) {
    // The object that acts in Awake comes first in the file, before both objects it looks for.
    // Were objects woken as they are read, it would find neither.
    Write("Whole", R"(<scene>
  <object name="First"><component type="TestGatherer" adopt="Later" destroy="Doomed"/></object>
  <object name="Doomed"><component type="TestWalker"/></object>
  <object name="Later"><component type="TestWalker"/><object name="LaterChild"/></object>
</scene>)");
    // Both ways of loading have to give the same tree. The second pass loads over the result of
    // the first, so leftovers of the old scene would raise the root count.
    for (const bool atNextFrame : {false, true}) {
        SCOPED_TRACE(atNextFrame ? "LoadScene" : "LoadSceneNow");
        if (atNextFrame) {
            h.World().Scenes().LoadScene("Whole");
            h.Step();
        } else {
            ASSERT_TRUE(h.World().Scenes().LoadSceneNow("Whole"));
        }
        engine::GameObject* first = h.World().FindObject("First");
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->GetComponent<Gatherer>()->foundInAwake);
        engine::GameObject* later = h.World().FindObject("Later");
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(later->Parent(), first) << "the loader must not undo a re-parenting";
        // Moving the object under a new parent during the waking pass must neither skip its
        // wake-up nor cause a second one.
        EXPECT_EQ(later->GetComponent<Walker>()->awakeCount, 1);
        EXPECT_NE(h.World().FindObject("LaterChild"), nullptr);
        EXPECT_EQ(h.World().FindObject("Doomed"), nullptr);
        // Of three top-level objects in the file one was destroyed and one became a child, which
        // leaves "First".
        EXPECT_EQ(h.World().Roots().size(), 1u);
        h.Step();
    }
}

TEST_F(SceneTest, ASupersededAsyncLoadCompletesOnceAsCancelled) {
    Write("Old", R"(<scene><object name="FromOld"/></scene>)");
    Write("New", R"(<scene><object name="FromNew"/></scene>)");
    // The second pass replaces the load by LoadScene, which also acts at the next frame but gives
    // no operation to check.
    for (const bool supersededBySync : {false, true}) {
        SCOPED_TRACE(supersededBySync ? "by LoadScene" : "by LoadSceneAsync");
        auto old = h.World().Scenes().LoadSceneAsync("Old");
        int oldCallbacks = 0;
        bool newInPlaceWhenCalled = false;
        old->OnCompleted([&] {
            // Counts calls and notes whether the new scene's object exists at that moment: a
            // cancelled load reports only after its replacement is in place.
            ++oldCallbacks;
            newInPlaceWhenCalled = h.World().FindObject("FromNew") != nullptr;
        });
        std::shared_ptr<engine::SceneLoadOperation> replacement;
        if (supersededBySync) {
            h.World().Scenes().LoadScene("New");
        } else {
            replacement = h.World().Scenes().LoadSceneAsync("New");
        }
        EXPECT_FALSE(old->IsDone()) << "completes in a later frame, like any load";
        h.Step();
        EXPECT_TRUE(old->IsDone());
        EXPECT_TRUE(old->Cancelled());
        EXPECT_FALSE(old->Succeeded());
        // Progress reaches 1 even for a cancelled load, so it does not tell success from
        // cancellation; Succeeded and Cancelled do.
        EXPECT_FLOAT_EQ(old->Progress(), 1.0f);
        EXPECT_EQ(oldCallbacks, 1);
        EXPECT_TRUE(newInPlaceWhenCalled);
        EXPECT_EQ(h.World().FindObject("FromOld"), nullptr);
        EXPECT_EQ(h.World().Scenes().ActiveSceneName(), "New");
        if (replacement) {
            EXPECT_TRUE(replacement->Succeeded());
            EXPECT_FALSE(replacement->Cancelled());
        }
        // Further frames would expose a second call of the callback.
        h.Step(2);
        EXPECT_EQ(oldCallbacks, 1);
    }
}

// 50,000 levels in under 1 MB: the objects past the depth limit are refused with the line of the
// first one, the rest of the file loads, and nothing on the way recurses per level.
TEST_F(SceneTest, ADeepSceneIsRefusedPastTheDepthLimitWithItsLine) {
    constexpr int kLevels = 50000;
    std::string xml = "<scene>\n";  // line 1; the object of level n is on line n + 1
    for (int i = 0; i < kLevels; ++i)
        xml += "<object name=\"L" + std::to_string(i + 1) + "\">\n";
    // The closing tags add no line breaks, so they do not disturb the numbering of the opening
    // lines.
    for (int i = 0; i < kLevels; ++i)
        xml += "</object>";
    xml += "\n<object name=\"After\"/>\n</scene>\n";
    Write("Deep", xml);
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    const bool loaded = h.World().Scenes().LoadSceneNow("Deep");
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(loaded);
    const int limit = engine::ObjectTreeReader::kMaxDepth;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Deep.xml:" + std::to_string(limit + 2) +
                                                          ": object nested deeper than " +
                                                          std::to_string(limit) + " levels"));
    // One message for the whole refused branch, not one for each of the thousands of levels below
    // it.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "nested deeper"), 1);
    const std::string deepest = "L" + std::to_string(limit);
    // The limit itself is still allowed; the next level is the first to be missing.
    EXPECT_NE(h.World().FindObject(deepest), nullptr);
    EXPECT_EQ(h.World().FindObject("L" + std::to_string(limit + 1)), nullptr);
    // This object follows all the closing tags, so finding it shows that the reader came back
    // correctly to the top level.
    EXPECT_NE(h.World().FindObject("After"), nullptr);
    h.Step();
}

// Texts of a scene reach the screen and text fields: a file that is not UTF-8 is refused whole,
// with the line of the first bad byte.
TEST_F(SceneTest, AFileThatIsNotUtf8IsRefusedWithItsLine) {
    Write("Garbled",
          "<scene>\n"
          "  <object name=\"Fine\"/>\n"
          "  <object name=\"Bad\xED\xA0\x80\"/>\n"
          "</scene>\n");
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    h.World().Scenes().LoadSceneNow("Garbled");
    engine::Log::SetConsoleEnabled(true);
    // The bytes ED A0 80 would encode a surrogate, which UTF-8 does not allow. The message names
    // the first of them and its line.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Garbled.xml:3: byte 0xED is not valid UTF-8; file not read"));
    // This object stands on a correct line before the bad byte and still must not appear, as
    // nothing of the file is loaded.
    EXPECT_EQ(h.World().FindObject("Fine"), nullptr);
}

TEST_F(SceneTest, MissingSceneAndEscapingNamesAreRefused) {
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    EXPECT_FALSE(h.World().Scenes().LoadSceneNow("Nowhere"));
    // A name with path parts would lead out of the scenes directory, so it is refused as a name
    // and not looked up as a file.
    EXPECT_FALSE(h.World().Scenes().LoadSceneNow("../etc/passwd"));
    auto op = h.World().Scenes().LoadSceneAsync("..");
    engine::Log::SetConsoleEnabled(true);
    // No Step is needed: a refused name gives an operation that is already finished and failed.
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Scene 'Nowhere' not found"));
    // The two refusals are "../etc/passwd" and ".."; "Nowhere" is an acceptable name that merely
    // has no file, so it gets the other message.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Scene name refused"), 2);
}

}  // namespace
