// Object pools: scene-object pools with their cap and take-over, the "Pool" layout, ClearPool and
// the error cases; data pools with first-in first-out reuse and reset on return.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/IPoolObject.h"
#include "game/core/PoolMgr.h"
#include "game/core/PoolObj.h"
#include "tests/game/core/CoreTest.h"

namespace {

using game::PoolMgr;

// Runs the pool manager on templates built in memory: the fixture installs a loader that looks
// them up by path and counts its calls, so a test can tell a newly loaded object from a reused
// one. Scene objects are requested by path with GetObj and given back with PushObj, while data
// records are kept apart, by type and a name-space string, and change hands as unique_ptr. The
// loader and the layout switch are static, so teardown puts both back for the next test.
constexpr const char* kSound = "Sound/SoundObj";
constexpr const char* kUncapped = "Effects/NoCap";

struct Record : game::IPoolObject {
    void ResetInfo() override {
        // Returning a record resets it, so resets tells where a record comes from: 0 means newly
        // built, 1 means it has been through a pool once.
        value = 0;
        ++resets;
    }
    int value = 0;
    int resets = 0;
};

class PoolMgrTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        engine::GameObject* holder = World().CreateTemplateRoot("templates");
        engine::GameObject* sound = World().CreateObject("SoundObj", holder);
        // The cap is read from this component on the template. The second template deliberately
        // has none, to reach the path for a missing cap.
        sound->AddComponent<game::PoolObj>()->maxNum = 2;
        templates_[kSound] = sound;
        templates_[kUncapped] = World().CreateObject("NoCap", holder);
        // The loader captures the fixture, so it must be removed before the fixture is destroyed,
        // which TearDown does. An unknown path gives nullptr, the case of a missing template.
        PoolMgr::SetTemplateLoader([this](const std::string& path) -> engine::GameObject* {
            ++loads;
            auto it = templates_.find(path);
            return it == templates_.end() ? nullptr : it->second;
        });
    }
    void TearDown() override {
        PoolMgr::SetTemplateLoader({});
        PoolMgr::isOpenLayout = true;
        CoreTest::TearDown();
    }

    int loads = 0;

private:
    std::map<std::string, engine::GameObject*> templates_;
};

TEST_F(PoolMgrTest, ThirdRequestAtACapOfTwoTakesOverTheObjectHandedOutFirst) {
    PoolMgr& pools = PoolMgr::Instance();
    engine::GameObject* a = pools.GetObj(kSound);
    engine::GameObject* b = pools.GetObj(kSound);
    ASSERT_NE(a, b);
    // The instance is named after the full path and not after its template "SoundObj". PushObj
    // receives no path, so the object itself has to lead back to its pool.
    EXPECT_EQ(a->Name(), kSound);
    EXPECT_TRUE(a->ActiveInHierarchy());
    a->SetActive(false);  // whatever its user did with it
    // Both objects are in use and the cap is 2, so the oldest, a, is handed out again and becomes
    // the newest; the next request then gets b. The used count stays at 2 and nothing more is
    // loaded. Taking over also activates the object, whatever state it was left in.
    engine::GameObject* c = pools.GetObj(kSound);
    EXPECT_EQ(c, a);
    EXPECT_TRUE(c->ActiveInHierarchy());
    EXPECT_EQ(pools.FindPool(kSound)->UsedCount(), 2);
    EXPECT_EQ(pools.GetObj(kSound), b);  // and then the next oldest
    EXPECT_EQ(loads, 2);
}

TEST_F(PoolMgrTest, ReturnedObjectIsIdleUnderThePoolAndReusedLastInFirstOut) {
    PoolMgr& pools = PoolMgr::Instance();
    engine::GameObject* a = pools.GetObj(kSound);
    engine::GameObject* b = pools.GetObj(kSound);
    pools.PushObj(a);
    pools.PushObj(b);
    const game::PoolData* pool = pools.FindPool(kSound);
    EXPECT_EQ(pool->UsedCount(), 0);
    EXPECT_EQ(pool->Count(), 2);
    EXPECT_FALSE(b->ActiveSelf());
    // Idle objects are sorted into a hierarchy: the root "Pool", below it one object per path, and
    // below that the returned instances.
    ASSERT_NE(pools.PoolRoot(), nullptr);
    EXPECT_EQ(pools.PoolRoot()->Name(), "Pool");
    EXPECT_EQ(b->Parent(), pool->RootObj());
    EXPECT_EQ(pool->RootObj()->Name(), kSound);
    EXPECT_EQ(pool->RootObj()->Parent(), pools.PoolRoot());

    engine::GameObject* again = pools.GetObj(kSound);
    // The idle objects work as a stack: a was returned first and b last, so b comes out first.
    EXPECT_EQ(again, b);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->Parent(), nullptr);  // in use: at the scene root
    EXPECT_EQ(pool->UsedCount(), 1);
    EXPECT_EQ(loads, 2);
}

TEST_F(PoolMgrTest, WithoutLayoutThePoolsLeaveParentsAlone) {
    // Set before the first request, so no root object is ever created. Returning and reusing then
    // change only the object's state, and it stays attached to the speaker throughout.
    PoolMgr::isOpenLayout = false;
    PoolMgr& pools = PoolMgr::Instance();
    engine::GameObject* a = pools.GetObj(kSound);
    engine::GameObject* owner = World().CreateObject("speaker");
    a->SetParent(owner);
    pools.PushObj(a);
    EXPECT_EQ(a->Parent(), owner);
    EXPECT_EQ(pools.GetObj(kSound), a);
    EXPECT_EQ(a->Parent(), owner);
    EXPECT_EQ(pools.PoolRoot(), nullptr);
    EXPECT_EQ(World().FindObject("Pool"), nullptr);
}

TEST_F(PoolMgrTest, TemplateWithoutCapLogsAndKeepsHandingOutTheSameObject) {
    engine::LogCapture cap;
    PoolMgr& pools = PoolMgr::Instance();
    engine::GameObject* first = pools.GetObj(kUncapped);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error,
                             "请为使用缓存池功能的预设体对象挂载PoolObj脚本 用于设置数量上限"));
    // Without a cap the pool behaves as if the cap were 1: the second request takes over the
    // object still in use, and after a return the same one is reused. One load is enough for all
    // of them.
    EXPECT_EQ(pools.GetObj(kUncapped), first);
    pools.PushObj(first);
    EXPECT_EQ(pools.GetObj(kUncapped), first);
    EXPECT_EQ(loads, 1);
}

TEST_F(PoolMgrTest, ObjectWithoutAPoolIsRefusedAndLeftAsItWas) {
    PoolMgr& pools = PoolMgr::Instance();
    engine::GameObject* stranger = World().CreateObject("Sound/Other");
    EXPECT_THROW(pools.PushObj(stranger), std::out_of_range);
    // The refusal comes before any change, so the object is neither deactivated nor moved below
    // the pool root.
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(stranger->Parent(), nullptr);
}

TEST_F(PoolMgrTest, ClearPoolForgetsEveryPool) {
    PoolMgr& pools = PoolMgr::Instance();
    engine::GameObject* before = pools.GetObj(kSound);
    engine::GameObject* oldRoot = pools.PoolRoot();
    // Puts one record into a data pool so that clearing has something to drop there. If the record
    // survived, the request below would return it with resets at 1.
    pools.PushObj(std::make_unique<Record>(), "");
    pools.ClearPool();
    EXPECT_EQ(pools.FindPool(kSound), nullptr);
    EXPECT_EQ(pools.GetObj<Record>("")->resets, 0);  // a new one: the data pool went too
    // An object handed out before the clear can no longer be returned, because its pool is gone.
    // The next request for the same path starts a new pool with a new root.
    EXPECT_THROW(pools.PushObj(before), std::out_of_range);

    engine::GameObject* after = pools.GetObj(kSound);
    EXPECT_NE(after, before);
    ASSERT_NE(pools.PoolRoot(), nullptr);
    EXPECT_NE(pools.PoolRoot(), oldRoot);
    EXPECT_EQ(pools.FindPool(kSound)->UsedCount(), 1);
}

TEST_F(PoolMgrTest, MissingTemplateOrLoaderFailsInTheCaller) {
    PoolMgr& pools = PoolMgr::Instance();
    EXPECT_THROW(pools.GetObj("Sound/Missing"), std::runtime_error);
    // The failed request must not leave an empty pool behind, or a later lookup would find a pool
    // without a template.
    EXPECT_EQ(pools.FindPool("Sound/Missing"), nullptr);
    PoolMgr::SetTemplateLoader({});
    EXPECT_THROW(pools.GetObj(kSound), std::runtime_error);
}

TEST_F(PoolMgrTest, DestroyedPooledObjectIsNotHandedOutAgain) {
    PoolMgr& pools = PoolMgr::Instance();
    engine::GameObject* a = pools.GetObj(kSound);
    engine::GameObject* b = pools.GetObj(kSound);
    pools.PushObj(b);
    // One idle and one used object are destroyed without telling the pool. The next request must
    // pass over both and build a new one, and the used count must then be 1, with the destroyed a
    // no longer included.
    World().DestroyImmediate(b);
    World().DestroyImmediate(a);
    engine::ObjectRef next = pools.GetObj(kSound);
    EXPECT_TRUE(next);
    EXPECT_TRUE(next->ActiveInHierarchy());
    EXPECT_EQ(pools.FindPool(kSound)->UsedCount(), 1);
}

TEST_F(PoolMgrTest, ObjectReturnedTwiceIsHandedOutOnce) {
    PoolMgr& pools = PoolMgr::Instance();
    engine::GameObject* a = pools.GetObj(kSound);
    pools.PushObj(a);
    // If the second return stored the object again, the two requests below would both get a, and
    // two users would share it. Instead the second request yields another object, which the cap of
    // 2 allows.
    pools.PushObj(a);
    EXPECT_EQ(pools.GetObj(kSound), a);
    EXPECT_NE(pools.GetObj(kSound), a);
}

// --- data pools ---

TEST_F(PoolMgrTest, DataPoolHandsOutNewObjectsWhenEmptyAndReusesFirstInFirstOut) {
    PoolMgr& pools = PoolMgr::Instance();
    std::unique_ptr<Record> fresh = pools.GetObj<Record>("battle");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->resets, 0);

    auto first = std::make_unique<Record>();
    auto second = std::make_unique<Record>();
    first->value = 7;
    // The raw addresses are kept for the comparison later, because the unique_ptrs are empty once
    // they have been moved into the pool.
    Record* firstRaw = first.get();
    Record* secondRaw = second.get();
    pools.PushObj(std::move(first), "battle");
    pools.PushObj(std::move(second), "battle");
    pools.PushObj(std::unique_ptr<Record>(), "battle");  // none: ignored

    EXPECT_NE(pools.GetObj<Record>("").get(), firstRaw);  // another name space, another pool
    // Records come out in the order they went in, unlike scene objects. The first was returned
    // with value 7 and comes back with 0, because the reset happens on return. Two were stored, so
    // the third request finds the pool empty and gets a new record.
    std::unique_ptr<Record> out1 = pools.GetObj<Record>("battle");
    std::unique_ptr<Record> out2 = pools.GetObj<Record>("battle");
    EXPECT_EQ(out1.get(), firstRaw);
    EXPECT_EQ(out1->value, 0);
    EXPECT_EQ(out1->resets, 1);
    EXPECT_EQ(out2.get(), secondRaw);
    std::unique_ptr<Record> out3 = pools.GetObj<Record>("battle");
    EXPECT_NE(out3.get(), nullptr);
    EXPECT_EQ(out3->resets, 0);  // the pool was empty again: a new one
}

}  // namespace
