// When bundle loads complete: inside the call for synchronous requests that need not wait, in
// exactly the next frame for asynchronous ones (and for synchronous ones that wait for a bundle an
// earlier request is opening), with dependencies opened first and shared work done once.
#include <gtest/gtest.h>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "tests/engine/assets/AssetsFixture.h"

namespace {

using assets_test::AssetsWorld;
using assets_test::Picture;
using engine::BundleState;
using engine::ObjectTemplate;
using engine::TextAsset;

// One request's result and the frame its callback ran in.
template <class T>
struct Outcome {
    bool called = false;
    int calls = 0;
    uint64_t frame = 0;
    std::shared_ptr<T> value;
};

template <class T>
engine::Assets::Callback<T> Into(AssetsWorld& w, Outcome<T>& out) {
    return [&w, &out](std::shared_ptr<T> v) {
        out.called = true;
        ++out.calls;
        out.frame = w.Frame();
        out.value = std::move(v);
    };
}

TEST(LoadTimingTest, SynchronousRequestCompletesInsideTheCall) {
    AssetsWorld w;
    Outcome<TextAsset> first, second;
    w.Assets().Load<TextAsset>("base", "Greeting.txt", Into(w, first),
                               true);  // bundle not open yet
    ASSERT_TRUE(first.called);
    ASSERT_NE(first.value, nullptr);
    EXPECT_EQ(first.value->text, "hello from base");
    w.Assets().Load<TextAsset>("base", "Greeting.txt", Into(w, second), true);  // bundle open
    ASSERT_TRUE(second.called);
    EXPECT_EQ(second.value, first.value);  // cached: the same resource
}

TEST(LoadTimingTest, AsynchronousRequestCompletesInExactlyTheNextFrame) {
    for (int workers : {0, 1, 2}) {
        AssetsWorld w(assets_test::FixtureData(), {.workerThreads = workers});
        w.H().Step(3);
        Outcome<ObjectTemplate> out;
        w.Assets().Load<ObjectTemplate>("top", "Widget", Into(w, out));
        EXPECT_FALSE(out.called) << workers << " workers";
        w.H().Step();
        ASSERT_TRUE(out.called) << workers << " workers";
        EXPECT_EQ(out.frame, 4u);
        ASSERT_NE(out.value, nullptr);
        EXPECT_EQ(out.value->Root()->Name(), "Widget");
        // A resource already cached still completes in the next frame, not in the call.
        Outcome<ObjectTemplate> again;
        w.Assets().Load<ObjectTemplate>("top", "Widget", Into(w, again));
        EXPECT_FALSE(again.called);
        w.H().Step();
        EXPECT_EQ(again.frame, 5u);
        EXPECT_EQ(again.value, out.value);
        EXPECT_EQ(out.calls + again.calls, 2);
    }
}

TEST(LoadTimingTest, RequestMadeInACallbackCompletesInTheFrameAfter) {
    AssetsWorld w;
    Outcome<TextAsset> inner;
    bool outerCalled = false;
    w.Assets().Load<TextAsset>("base", "Greeting.txt", [&](std::shared_ptr<TextAsset>) {
        outerCalled = true;
        w.Assets().Load<TextAsset>("mid", "Note.txt", Into(w, inner));
    });
    w.H().Step();
    ASSERT_TRUE(outerCalled);
    EXPECT_FALSE(inner.called);
    w.H().Step();
    ASSERT_TRUE(inner.called);
    EXPECT_EQ(inner.frame, 2u);
    ASSERT_NE(inner.value, nullptr);
    EXPECT_EQ(inner.value->text, "a note");
}

TEST(LoadTimingTest, DependenciesAreOpenBeforeTheBundleThatNeedsThem) {
    AssetsWorld w;
    std::vector<BundleState> seen;
    w.Assets().Load<TextAsset>("diamond", "d.txt", [&](std::shared_ptr<TextAsset> t) {
        ASSERT_NE(t, nullptr);
        for (const char* dep : {"shared", "left", "right", "diamond"}) {
            seen.push_back(w.Assets().StateOf(dep));
        }
    });
    // Every bundle of the chain is being opened by this request...
    for (const char* name : {"shared", "left", "right", "diamond"}) {
        EXPECT_EQ(w.Assets().StateOf(name), BundleState::Opening) << name;
    }
    EXPECT_EQ(w.Assets().StateOf("base"), BundleState::NotOpened);
    w.H().Step();
    // ...and all of them are open when its callback runs.
    EXPECT_EQ(seen, std::vector<BundleState>(4, BundleState::Open));
}

TEST(LoadTimingTest, SynchronousRequestWaitsForABundleAnEarlierRequestIsOpening) {
    AssetsWorld w;
    std::vector<std::string> order;
    // "top" depends on "base": the asynchronous request starts opening both.
    w.Assets().Load<ObjectTemplate>("top", "Widget", [&](std::shared_ptr<ObjectTemplate> t) {
        order.push_back(t ? "top" : "top: none");
    });
    ASSERT_EQ(w.Assets().StateOf("base"), BundleState::Opening);
    w.Assets().Load<TextAsset>(
        "base", "Greeting.txt",
        [&](std::shared_ptr<TextAsset> t) { order.push_back(t ? t->text : "base: none"); }, true);
    EXPECT_TRUE(order.empty());  // not inside the call: its bundle was still being opened
    w.H().Step();
    EXPECT_EQ(order, (std::vector<std::string>{"top", "hello from base"}));

    // Once nothing is being opened, synchronous requests complete in the call again.
    bool inCall = false;
    w.Assets().Load<TextAsset>(
        "mid", "Note.txt", [&](std::shared_ptr<TextAsset>) { inCall = true; }, true);
    EXPECT_TRUE(inCall);
}

TEST(LoadTimingTest, RequestsSharingABundleOpenItOnceAndAllCallBack) {
    AssetsWorld w;
    ASSERT_NE(w.Assets().Manifest(), nullptr);  // the main bundle is opened first, by itself
    const int opened = w.Assets().Stats().bundlesOpened;
    Outcome<TextAsset> a, b;
    Outcome<ObjectTemplate> c;
    w.Assets().Load<TextAsset>("base", "Greeting.txt", Into(w, a));
    w.Assets().Load<ObjectTemplate>("base", "Shared", Into(w, c));
    w.H().Step();  // "base" is open now; the next two requests need no opening
    w.Assets().Load<TextAsset>("base", "Greeting.txt", Into(w, b));
    w.H().Step();
    EXPECT_EQ(w.Assets().Stats().bundlesOpened - opened, 1);
    ASSERT_TRUE(a.value && b.value && c.value);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.calls + b.calls + c.calls, 3);
}

TEST(LoadTimingTest, TwoRequestsForOneFileReadItOnce) {
    AssetsWorld w;
    ASSERT_NE(w.Assets().LoadNow<TextAsset>("mid", "Note.txt"), nullptr);  // mid and base open
    const int read = w.Assets().Stats().filesRead;
    Outcome<TextAsset> a, b;
    w.Assets().Load<TextAsset>("base", "Greeting.txt", Into(w, a));
    w.Assets().Load<TextAsset>("base", "Greeting.txt", Into(w, b));
    w.H().Step();
    EXPECT_EQ(w.Assets().Stats().filesRead - read, 1);
    ASSERT_NE(a.value, nullptr);
    EXPECT_EQ(a.value, b.value);
}

TEST(LoadTimingTest, FilesAreDecodedOffTheMainThreadForAsynchronousLoads) {
    AssetsWorld w;
    Outcome<Picture> async;
    w.Assets().Load<Picture>("pics", "Leaf", Into(w, async));
    w.H().Step();
    ASSERT_NE(async.value, nullptr);
    EXPECT_EQ(async.value->file, "Leaf.svg");
    EXPECT_EQ(async.value->bytes, "<svg/>");
    EXPECT_NE(async.value->decodedOn, std::this_thread::get_id());
    auto now = w.Assets().LoadNow<Picture>("pics", "Only");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->decodedOn, std::this_thread::get_id());
}

TEST(LoadTimingTest, RealTimeRunsDeliverInALaterFrameWithoutWaiting) {
    AssetsWorld w(assets_test::FixtureData(), {.completeNextFrame = false});
    Outcome<TextAsset> out;
    w.Assets().Load<TextAsset>("top", "Widget.xml", Into(w, out));
    EXPECT_FALSE(out.called);
    // The workers run at their own pace: step (and give them time) until the callback comes.
    for (int i = 0; i < 10000 && !out.called; ++i) {
        w.H().Step();
        if (!out.called) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(out.called);
    EXPECT_GE(out.frame, 1u);
    ASSERT_NE(out.value, nullptr);
    EXPECT_NE(out.value->text.find("Widget"), std::string::npos);
}

TEST(LoadTimingTest, UnloadingEveryBundleCancelsPendingRequests) {
    AssetsWorld w;
    Outcome<TextAsset> out;
    w.Assets().Load<TextAsset>("mid", "Note.txt", Into(w, out));
    EXPECT_EQ(w.Assets().PendingCount(), 1u);
    w.Assets().UnloadAllBundles();
    w.H().Step(2);
    EXPECT_FALSE(out.called);
    EXPECT_EQ(w.Assets().StateOf("mid"), BundleState::NotOpened);
    // The bundles open again for the next request.
    EXPECT_NE(w.Assets().LoadNow<TextAsset>("mid", "Note.txt"), nullptr);
}

TEST(LoadTimingTest, UnloadingOneBundleSaysWhetherItCould) {
    AssetsWorld w;
    EXPECT_EQ(w.Assets().UnloadBundle("base"), std::nullopt);  // never opened
    Outcome<TextAsset> out;
    w.Assets().Load<TextAsset>("base", "Greeting.txt", Into(w, out));
    EXPECT_EQ(w.Assets().UnloadBundle("base"), false);  // still being opened: it stays
    w.H().Step();
    ASSERT_NE(out.value, nullptr);
    EXPECT_EQ(w.Assets().UnloadBundle("base"), true);
    EXPECT_EQ(w.Assets().StateOf("base"), BundleState::NotOpened);
    // Resources loaded from it stay cached.
    EXPECT_EQ(w.Assets().LoadNow<TextAsset>("base", "Greeting.txt"), out.value);
}

TEST(LoadTimingTest, TheProgramsTimingFollowsItsOptions) {
    for (double fixedDt : {0.0, 0.02}) {
        engine::AppOptions options;
        options.headless = true;
        options.fixedDt = fixedDt;
        engine::Application app(options);
        EXPECT_EQ(engine::Assets::Of(app.GetWorld()).Config().completeNextFrame, fixedDt > 0.0);
    }
}

}  // namespace
