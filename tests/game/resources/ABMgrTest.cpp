// The bundle loader: when callbacks run (inside the call or in a later frame), placeholders for
// bundles being opened and the requests that wait for them, dependencies, failures that never
// leave anybody waiting, UnLoadAB and ClearAB, and the non-generic forms.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/assets/BinaryAsset.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "game/resources/ABMgr.h"
#include "game/resources/ABResMgr.h"
#include "tests/game/resources/ResourcesTest.h"

namespace {

using engine::TextAsset;
using game::ABMgr;
using resources_test::Into;
using resources_test::Outcome;
using Entry = ABMgr::BundleEntry;

// Fixture and shorthands for the loader tests. Expectations lean on how the test bundles depend on
// each other: "mid" brings in "base", and "top" brings in both. Changing a dependency in that data
// changes which placeholders appear and how many openings are counted.
class ABMgrTest : public resources_test::ResourcesTest {
protected:
    ABMgr& Loader() { return ABMgr::Instance(); }
    // A running total, so a test that has already opened something takes a reading first and
    // compares against it. The main bundle counts as an opening too.
    int BundlesOpened() { return engine::Assets::Of(World()).Stats().bundlesOpened.load(); }

    // An asynchronous request fills `out` in a later frame, so the Outcome has to stay alive until
    // it was called or the request was dropped.
    template <class T = TextAsset>
    void Load(const char* bundle, const char* name, Outcome<T>& out, bool isSync) {
        Loader().LoadResAsync<T>(bundle, name, Into(World(), out), isSync);
    }
};

TEST_F(ABMgrTest, SynchronousRequestCallsBackInsideTheCallAndOpensTheDependenciesToo) {
    Outcome<TextAsset> first, again;
    Load("top", "Top.txt", first, true);
    ASSERT_EQ(first.calls, 1);
    ASSERT_NE(first.value, nullptr);
    EXPECT_EQ(first.value->text, "top note");
    for (const char* bundle : {"base", "mid", "top"}) {
        EXPECT_EQ(Loader().EntryOf(bundle), Entry::Loaded) << bundle;
    }
    EXPECT_TRUE(Loader().MainLoaded());

    // Every bundle involved is held now: a second request neither opens nor waits.
    const int opened = BundlesOpened();
    Load("top", "Top.txt", again, true);
    EXPECT_EQ(again.calls, 1);
    // Compares pointers, not texts: both requests get the very same resource object.
    EXPECT_EQ(again.value, first.value);
    EXPECT_EQ(BundlesOpened(), opened);
}

TEST_F(ABMgrTest, AsynchronousRequestHoldsPlaceholdersUntilItCallsBackInALaterFrame) {
    h.Step(2);
    const uint64_t requested = Frame();
    Outcome<TextAsset> out;
    Load("mid", "Mid.txt", out, false);
    EXPECT_FALSE(out.Called());
    EXPECT_EQ(Loader().EntryOf("base"), Entry::Placeholder);
    EXPECT_EQ(Loader().EntryOf("mid"), Entry::Placeholder);
    // Dependencies are followed downwards only. "top" needs "mid", but asking for "mid" claims
    // nothing for "top".
    EXPECT_EQ(Loader().EntryOf("top"), Entry::None);

    ASSERT_TRUE(h.StepUntil([&] { return out.Called(); }, 1.0));
    // Strictly greater: a callback in the requesting frame would fail here, even if it came after
    // the call had returned.
    EXPECT_GT(out.frame, requested);
    ASSERT_NE(out.value, nullptr);
    EXPECT_EQ(out.value->text, "mid note");
    EXPECT_EQ(Loader().EntryOf("base"), Entry::Loaded);
    EXPECT_EQ(Loader().EntryOf("mid"), Entry::Loaded);
    // Extra frames give a wrongly repeated callback the chance to show up before the count is
    // checked.
    h.Step(3);
    EXPECT_EQ(out.calls, 1);
}

TEST_F(ABMgrTest, SynchronousRequestWaitsForABundleAnEarlierRequestIsOpening) {
    Outcome<TextAsset> async, sync;
    Load("base", "Note.txt", async, false);
    const uint64_t requested = Frame();
    Load("top", "Top.txt", sync, true);  // needs "base", which is still a placeholder
    // isSync does not promise an answer inside the call. It holds only if no needed bundle is a
    // placeholder; otherwise the caller has to cope with a callback in a later frame.
    EXPECT_FALSE(sync.Called());
    EXPECT_EQ(Loader().EntryOf("mid"), Entry::None);  // a synchronous request claims nothing

    ASSERT_TRUE(h.StepUntil([&] { return sync.Called(); }, 1.0));
    EXPECT_GT(sync.frame, requested);
    ASSERT_TRUE(async.Called());
    // The same frame is allowed, since the waiting request may go on as soon as "base" is loaded,
    // but it cannot finish before the request it waits for.
    EXPECT_LE(async.frame, sync.frame);
    ASSERT_NE(sync.value, nullptr);
    EXPECT_EQ(sync.value->text, "top note");
    EXPECT_EQ(Loader().EntryOf("top"), Entry::Loaded);
    EXPECT_EQ(sync.calls, 1);
    EXPECT_EQ(async.calls, 1);
}

TEST_F(ABMgrTest, TwoAsynchronousRequestsOfOneBundleOpenItOnceAndBothCallBack) {
    Outcome<TextAsset> note, other;
    Load("base", "Note.txt", note, false);
    Load("base", "Other.txt", other, false);
    ASSERT_TRUE(h.StepUntil([&] { return note.Called() && other.Called(); }, 1.0));
    EXPECT_EQ(note.value->text, "base note");
    EXPECT_EQ(other.value->text, "other note");
    EXPECT_EQ(BundlesOpened(), 2);  // the main bundle and "base", each once
    // Both were called at least once by now, so a sum of 2 means exactly once each.
    EXPECT_EQ(note.calls + other.calls, 2);
}

// Both requests share one Outcome, so its counter shows how many callbacks ran: 2 when each
// request answers for itself, 1 if equal requests were merged.
TEST_F(ABMgrTest, RequestsDoNotCoalesce) {
    Outcome<TextAsset> out;
    Loader().LoadResAsync<TextAsset>("base", "Note.txt", Into(World(), out), false);
    Loader().LoadResAsync<TextAsset>("base", "Note.txt", Into(World(), out), false);
    h.Step(3);
    EXPECT_EQ(out.calls, 2);
}

TEST_F(ABMgrTest, FailuresCallBackWithNothingAndLeaveNobodyWaiting) {
    engine::LogCapture log;
    // A name the bundle does not hold, and one of another type.
    Outcome<TextAsset> missing;
    Outcome<engine::ObjectTemplate> wrongType;
    Load("base", "Nothing.txt", missing, false);
    Load<engine::ObjectTemplate>("base", "Note", wrongType, false);
    // A bundle the manifest does not know, asked for asynchronously and then synchronously while
    // the first request still holds its placeholder.
    Outcome<TextAsset> ghost, ghostSync;
    Load("ghost", "Boo.txt", ghost, false);
    Load("ghost", "Boo.txt", ghostSync, true);
    EXPECT_FALSE(ghostSync.Called());

    // Needs all four answers: a single request left waiting runs into the time limit and fails the
    // test here.
    ASSERT_TRUE(h.StepUntil(
        [&] {
            return missing.Called() && wrongType.Called() && ghost.Called() && ghostSync.Called();
        },
        1.0));
    EXPECT_EQ(missing.value, nullptr);
    EXPECT_EQ(wrongType.value, nullptr);
    EXPECT_EQ(ghost.value, nullptr);
    EXPECT_EQ(ghostSync.value, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Nothing.txt"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ghost"));
    // The failed bundle's entry is gone altogether. A leftover placeholder would make the next
    // synchronous request wait, as ghostSync had to, with nobody left to finish the opening.
    EXPECT_EQ(Loader().EntryOf("ghost"), Entry::None);

    // Nothing is left to wait for: a later synchronous request answers inside the call.
    Outcome<TextAsset> later;
    Load("ghost", "Boo.txt", later, true);
    EXPECT_TRUE(later.Called());
    EXPECT_EQ(later.value, nullptr);
}

TEST_F(ABMgrTest, NamesThatWouldLeaveTheirFolderAreRefused) {
    engine::LogCapture log;
    // The first pair climbs out through the bundle name, the second through the resource name, so
    // both parts of a request are covered.
    const std::pair<const char*, const char*> requests[] = {{"../base", "Note.txt"},
                                                            {"base", "../../StageData.xml"}};
    for (const auto& [bundle, name] : requests) {
        Outcome<TextAsset> out;
        Load(bundle, name, out, true);
        // A refusal still answers, once and inside the call, so a caller handles it like any other
        // failed load.
        EXPECT_EQ(out.calls, 1) << bundle << " " << name;
        EXPECT_EQ(out.value, nullptr) << bundle << " " << name;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "refused"), 2);
    EXPECT_EQ(Loader().EntryOf("../base"), Entry::None);
}

TEST_F(ABMgrTest, UnLoadABAnswersOnlyForBundlesItHolds) {
    int calls = 0;
    // Starts as true so that the false expected after the second UnLoadAB can only come from the
    // callback.
    bool result = true;
    const auto record = [&](bool r) {
        ++calls;
        result = r;
    };
    Loader().UnLoadAB("base", record);  // never loaded
    // For a bundle without an entry the callback does not run at all, not even with false. Code
    // that continues in this callback would not continue.
    EXPECT_EQ(calls, 0);

    Outcome<TextAsset> out;
    Load("base", "Note.txt", out, false);
    Loader().UnLoadAB("base", record);  // still being opened: it stays
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_EQ(Loader().EntryOf("base"), Entry::Placeholder);

    ASSERT_TRUE(h.StepUntil([&] { return out.Called(); }, 1.0));
    Loader().UnLoadAB("base", record);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(result);
    EXPECT_EQ(Loader().EntryOf("base"), Entry::None);

    // The next request opens it again; what was loaded from it stays the same resource.
    const int opened = BundlesOpened();
    Outcome<TextAsset> again;
    Load("base", "Note.txt", again, true);
    // Exactly one more: unloading "base" left the main bundle loaded, so only "base" is opened
    // again.
    EXPECT_EQ(BundlesOpened(), opened + 1);
    EXPECT_EQ(again.value, out.value);
}

TEST_F(ABMgrTest, ClearABDropsPendingRequestsAndStartsOver) {
    Outcome<TextAsset> pending, fresh;
    Load("top", "Top.txt", pending, false);
    Loader().ClearAB();
    EXPECT_FALSE(Loader().MainLoaded());
    EXPECT_EQ(Loader().EntryOf("top"), Entry::None);
    h.Step(3);
    // A dropped request gets no callback, unlike a failed one, which is called with null. Whoever
    // calls ClearAB must not count on answers still outstanding.
    EXPECT_FALSE(pending.Called());

    Load("top", "Top.txt", fresh, true);
    EXPECT_TRUE(Loader().MainLoaded());
    // Had a placeholder for "top" or its dependencies survived ClearAB, this synchronous request
    // would still be waiting here.
    ASSERT_TRUE(fresh.Called());
    EXPECT_EQ(fresh.value->text, "top note");
}

TEST_F(ABMgrTest, NonGenericFormsHandOverTheResourceWithItsType) {
    // The lambdas write to these locals by reference. The requests are synchronous and nothing is
    // being opened, so all three are filled before the checks.
    ABMgr::Resource byType, byName, text;
    Loader().LoadResAsync(
        "top", "Top.txt", typeid(TextAsset), [&](ABMgr::Resource r) { byType = r; }, true);
    Loader().LoadResAsync(
        "top", "Widget", [&](ABMgr::Resource r) { byName = r; }, true);
    Loader().LoadResAsync(
        "top", "Top.txt", [&](ABMgr::Resource r) { text = r; }, true);

    ASSERT_NE(byType.As<TextAsset>(), nullptr);
    EXPECT_EQ(byType.As<TextAsset>()->text, "top note");
    // Asking for a type other than the stored one gives null instead of a miscast pointer.
    EXPECT_EQ(byType.As<engine::ObjectTemplate>(), nullptr);
    ASSERT_NE(byName.As<engine::ObjectTemplate>(), nullptr);
    EXPECT_EQ(byName.As<engine::ObjectTemplate>()->Root()->Name(), "Widget");
    // A file name no resource type claims comes as its bytes.
    EXPECT_TRUE(text);
    // The same "Top.txt" came as a TextAsset above because that request named the type; without
    // one, the name alone decides.
    EXPECT_EQ(text.type, std::type_index(typeid(engine::BinaryAsset)));
}

TEST_F(ABMgrTest, ABResMgrForwardsToTheLoader) {
    Outcome<TextAsset> out;
    game::ABResMgr::Instance().LoadResAsync<TextAsset>("mid", "Mid.txt", Into(World(), out), true);
    ASSERT_TRUE(out.Called());
    EXPECT_EQ(out.value->text, "mid note");
    EXPECT_TRUE(game::ABResMgr::Instance().isDebug);  // the resource mode is off by default
}

// The game's packaged bundles: every bundle the game loads from is in the main bundle's manifest.
class ShippedBundlesTest : public resources_test::ResourcesTest {
protected:
    // Runs the base fixture on the game's own data instead of the default set that ABMgrTest uses.
    ShippedBundlesTest() : ResourcesTest(resources_test::GameData()) {}
};

TEST_F(ShippedBundlesTest, TheMainBundleAndroidListsEveryBundleOfTheGame) {
    EXPECT_EQ(ABMgr::MainName(), "Android");
    const engine::BundleManifest* manifest = engine::Assets::Of(World()).Manifest();
    ASSERT_NE(manifest, nullptr);
    for (const char* bundle : {"prefab/ui", "prefab/plants", "prefab/zombies", "prefab/component",
                               "icon", "audio/music", "audio/sound"}) {
        EXPECT_TRUE(manifest->Contains(bundle)) << bundle;
    }
    // Being listed does not prove that a bundle opens, so one clip is really loaded. Asking for a
    // BinaryAsset gets its plain bytes, without decoding any audio.
    Outcome<engine::BinaryAsset> clip;
    ABMgr::Instance().LoadResAsync<engine::BinaryAsset>("audio/sound", "tap.ogg",
                                                        Into(World(), clip), true);
    ASSERT_NE(clip.value, nullptr);
    EXPECT_FALSE(clip.value->bytes.empty());
}

}  // namespace
