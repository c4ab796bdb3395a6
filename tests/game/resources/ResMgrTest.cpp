// Built-in resources through ResMgr: entries by path and type with their users, the synchronous
// load overtaking an asynchronous one, releases during a load, and the two clean-ups.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/BinaryAsset.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "game/core/Callback.h"
#include "game/resources/ResMgr.h"
#include "tests/game/resources/ResourcesTest.h"

namespace {

using engine::TextAsset;
using game::Callback;
using game::ResMgr;
using resources_test::Outcome;

constexpr const char* kNote = "notes/readme.txt";

// Each case starts with no entries, since the fixture resets every registered singleton before and
// after it, so the counts below include only the loads of the case itself.
class ResMgrTest : public resources_test::ResourcesTest {
protected:
    ResMgr& Res() { return ResMgr::Instance(); }

    // The callback holds references to `out` and the world, so an Outcome has to stay alive for as
    // long as a load may still answer it.
    template <class T>
    Callback<std::shared_ptr<T>> Into(Outcome<T>& out) {
        return Callback<std::shared_ptr<T>>(resources_test::Into(World(), out));
    }
};

TEST_F(ResMgrTest, OnePathAndTypeIsOneEntryCountingEveryLoad) {
    auto first = Res().Load<TextAsset>(kNote);
    auto second = Res().Load<TextAsset>(kNote);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "built-in note");
    EXPECT_EQ(second, first);
    // The second load got the object already held and still added a user, so each Load needs an
    // UnloadAsset of its own.
    EXPECT_EQ(Res().GetRefCount<TextAsset>(kNote), 2);

    // The same path as another type is an entry of its own.
    auto bytes = Res().Load<engine::BinaryAsset>(kNote);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->bytes.size(), first->text.size());
    EXPECT_EQ(Res().GetRefCount<engine::BinaryAsset>(kNote), 1);
    EXPECT_EQ(Res().GetRefCount<TextAsset>(kNote), 2);
    // The key is the path, an underscore and the type's name without its namespace, which is what
    // keeps the text and the bytes of one file apart.
    EXPECT_EQ(ResMgr::Key(kNote, typeid(TextAsset)), "notes/readme.txt_TextAsset");
}

TEST_F(ResMgrTest, AsynchronousLoadsOfOneEntryShareOneLoadInALaterFrame) {
    Outcome<TextAsset> a, b, late;
    const uint64_t requested = Frame();
    Res().LoadAsync<TextAsset>(kNote, Into(a));
    Res().LoadAsync<TextAsset>(kNote, Into(b));
    EXPECT_FALSE(a.Called());
    ASSERT_TRUE(h.StepUntil([&] { return a.Called() && b.Called(); }, 1.0));
    // Strictly later: an asynchronous request for an entry not yet loaded must not answer within
    // the frame that made it.
    EXPECT_GT(a.frame, requested);
    ASSERT_NE(a.value, nullptr);
    EXPECT_EQ(a.value, b.value);

    Res().LoadAsync<TextAsset>(kNote, Into(late));  // loaded: answered at once
    EXPECT_TRUE(late.Called());
    EXPECT_EQ(late.value, a.value);
    // Requests count as users even when they share a load: two waiters and one late caller make 3.
    EXPECT_EQ(Res().GetRefCount<TextAsset>(kNote), 3);
}

TEST_F(ResMgrTest, SynchronousLoadOvertakesAnAsynchronousOneAndAnswersItsWaitersOnce) {
    Outcome<TextAsset> waiting;
    Res().LoadAsync<TextAsset>(kNote, Into(waiting));
    auto now = Res().Load<TextAsset>(kNote);
    ASSERT_NE(now, nullptr);
    // No frame has been stepped since the request, so the waiter can only have been answered by
    // Load itself.
    ASSERT_EQ(waiting.calls, 1);  // inside the synchronous load
    EXPECT_EQ(waiting.value, now);
    h.Step(3);  // the stopped routine never calls again
    EXPECT_EQ(waiting.calls, 1);
    // One user from the asynchronous request and one from the synchronous load; overtaking does
    // not merge them.
    EXPECT_EQ(Res().GetRefCount<TextAsset>(kNote), 2);
}

TEST_F(ResMgrTest, ReleasingEveryUserDuringTheLoadDropsTheEntryAndItsWaiter) {
    Outcome<TextAsset> out;
    // Kept in a variable so that the release passes the very callback the load was given. A second
    // Into(out) would build another one.
    auto callback = Into(out);
    Res().LoadAsync<TextAsset>(kNote, callback);
    Res().UnloadAsset<TextAsset>(kNote, true, callback, true);
    h.Step(3);
    EXPECT_FALSE(out.Called());
    EXPECT_FALSE(Res().Contains(kNote, typeid(TextAsset)));
}

// The count runs 2, 1, 0 and then one release too many. The first release marks the entry while a
// user is left, the second passes false and the entry stays at zero users, so an earlier mark does
// not outlast a later release without one.
TEST_F(ResMgrTest, UnloadRemovesTheEntryOnlyWhenUnusedAndMarked) {
    Res().Load<TextAsset>(kNote);
    Res().Load<TextAsset>(kNote);
    Res().UnloadAsset<TextAsset>(kNote, true);
    EXPECT_TRUE(Res().Contains(kNote, typeid(TextAsset)));  // one user left
    Res().UnloadAsset<TextAsset>(kNote, false);
    EXPECT_TRUE(Res().Contains(kNote, typeid(TextAsset)));  // unused, not marked
    EXPECT_EQ(Res().GetRefCount<TextAsset>(kNote), 0);

    engine::LogCapture log;
    Res().UnloadAsset<TextAsset>(kNote, true);  // one release too many
    // The message says that the count fell below 0 and that uses and releases should be checked
    // for pairing. It is matched as text, so rewording it in ResMgr breaks this case. The entry is
    // still removed, because this release is marked.
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "引用计数小于0了，请检查使用和卸载是否配对执行"));
    EXPECT_FALSE(Res().Contains(kNote, typeid(TextAsset)));
}

TEST_F(ResMgrTest, MissingResourceGivesNothingAndIsTriedAgain) {
    engine::LogCapture log;
    EXPECT_EQ(Res().Load<TextAsset>("notes/absent.txt"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "notes/absent.txt"));
    // A failed load leaves its entry behind with its user counted, so it has to be released like a
    // successful one.
    EXPECT_TRUE(Res().Contains("notes/absent.txt", typeid(TextAsset)));
    // Cleared so that the error found below can only come from the second load, which proves that
    // the file was tried again rather than the failure remembered.
    log.Clear();
    EXPECT_EQ(Res().Load<TextAsset>("notes/absent.txt"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "notes/absent.txt"));
    EXPECT_EQ(Res().GetRefCount<TextAsset>("notes/absent.txt"), 2);
}

// At the first clean-up the note has one user and the panel none, so only the panel goes. ClearDic
// then drops the note although its user never released it.
TEST_F(ResMgrTest, UnloadUnusedAssetsKeepsWhatIsUsedAndClearDicKeepsNothing) {
    Res().Load<TextAsset>(kNote);
    Res().Load<engine::ObjectTemplate>("UI/Panel");
    Res().UnloadAsset<engine::ObjectTemplate>("UI/Panel");  // unused, not marked: stays
    ASSERT_TRUE(Res().Contains("UI/Panel", typeid(engine::ObjectTemplate)));

    int done = 0;
    Res().UnloadUnusedAssets([&] { ++done; });
    EXPECT_FALSE(Res().Contains("UI/Panel", typeid(engine::ObjectTemplate)));
    EXPECT_TRUE(Res().Contains(kNote, typeid(TextAsset)));
    // Entries are gone when the call returns, but the callback waits for the next frame; code that
    // needs the clean-up finished has to wait for it.
    EXPECT_EQ(done, 0);
    h.Step();
    EXPECT_EQ(done, 1);

    Res().ClearDic([&] { ++done; });
    EXPECT_FALSE(Res().Contains(kNote, typeid(TextAsset)));
    h.Step();
    EXPECT_EQ(done, 2);
}

// An entry made through the type_index form holds a shared_ptr<void>. The typed form finds it
// under the same key and throws instead of reinterpreting it, so one path and type must be loaded
// through one form throughout.
TEST_F(ResMgrTest, RunTimeTypedFormSharesTheKeyButNotTheEntryKind) {
    std::shared_ptr<void> got;
    Res().LoadAsync(kNote, typeid(TextAsset),
                    Callback<std::shared_ptr<void>>([&](std::shared_ptr<void> r) { got = r; }));
    ASSERT_TRUE(h.StepUntil([&] { return got != nullptr; }, 1.0));
    // The void pointer carries no type, so this cast is right only because the request named
    // TextAsset.
    EXPECT_EQ(static_cast<TextAsset*>(got.get())->text, "built-in note");
    EXPECT_THROW(Res().Load<TextAsset>(kNote), std::logic_error);
}

}  // namespace
