// Built-in resources by path: loaded once and cached, at once or in the next frame, and templates
// among them instantiated like any other.
#include <gtest/gtest.h>

#include "tests/engine/assets/AssetsFixture.h"

namespace {

using assets_test::AssetsWorld;
using assets_test::Marker;
using engine::LogLevel;
using engine::ObjectTemplate;
using engine::TextAsset;

TEST(BuiltinTest, TemplatesLoadByPathOnceAndInstantiate) {
    AssetsWorld w;
    auto panel = w.Assets().LoadBuiltin<ObjectTemplate>("UI/Panel");
    ASSERT_NE(panel, nullptr);
    // The name is the full address, with "builtin" in the place of a bundle.
    EXPECT_EQ(panel->Name(), "builtin:UI/Panel");
    // Comparing pointers shows that the second load came from the cache. The path with its
    // extension, below, leads to the same cached object.
    EXPECT_EQ(w.Assets().LoadBuiltin<ObjectTemplate>("UI/Panel"), panel);
    EXPECT_EQ(w.Assets().LoadBuiltin<ObjectTemplate>("UI/Panel.xml"), panel);
    engine::GameObject* copy = panel->Instantiate();
    ASSERT_NE(copy, nullptr);
    // The value 9 comes from the fixture's file; a new `Marker` starts at 0.
    EXPECT_EQ(copy->GetComponent<Marker>()->value, 9);
    // The same path as another type is another resource.
    auto text = w.Assets().LoadBuiltin<TextAsset>("UI/Panel.xml");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text.find("<template>"), std::string::npos);
    EXPECT_EQ(w.Assets().LoadBuiltin<TextAsset>("notes/readme.txt")->text, "read me");
}

TEST(BuiltinTest, AsynchronousLoadsCompleteInTheNextFrame) {
    AssetsWorld w;
    std::shared_ptr<ObjectTemplate> got;
    int calls = 0;
    // The callback writes to locals by reference, so they have to live until the frame that
    // delivers the result.
    w.Assets().LoadBuiltinAsync<ObjectTemplate>("UI/Panel", [&](std::shared_ptr<ObjectTemplate> t) {
        ++calls;
        got = std::move(t);
    });
    // The callback must not run inside the request itself, even for a resource that could be read
    // at once.
    EXPECT_EQ(calls, 0);
    // One frame is enough to deliver the result, and the callback runs exactly once.
    w.H().Step();
    EXPECT_EQ(calls, 1);
    ASSERT_NE(got, nullptr);
    // The result delivered later is also the cached one.
    EXPECT_EQ(w.Assets().LoadBuiltin<ObjectTemplate>("UI/Panel"), got);
}

TEST(BuiltinTest, ASynchronousLoadDuringAnAsynchronousOneGivesBothTheSameResource) {
    AssetsWorld w;
    std::shared_ptr<ObjectTemplate> later;
    w.Assets().LoadBuiltinAsync<ObjectTemplate>(
        "UI/Panel", [&](std::shared_ptr<ObjectTemplate> t) { later = t; });
    // Loads the same path while the first request is still waiting. The waiting request has to
    // take over this result instead of building a second template.
    auto now = w.Assets().LoadBuiltin<ObjectTemplate>("UI/Panel");
    ASSERT_NE(now, nullptr);
    w.H().Step();
    EXPECT_EQ(later, now);  // one template, not two trees
}

TEST(BuiltinTest, AMissingPathGivesNothingAndSaysSo) {
    AssetsWorld w;
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    // An immediate load reports a missing path by returning null.
    EXPECT_EQ(w.Assets().LoadBuiltin<ObjectTemplate>("UI/Nothing"), nullptr);
    bool called = false;
    w.Assets().LoadBuiltinAsync<ObjectTemplate>("Sound/Nothing",
                                                [&](std::shared_ptr<ObjectTemplate> t) {
                                                    // The callback runs even when nothing was found, so
                                                    // a caller waiting for it is not left hanging; it
                                                    // has to check for null.
                                                    called = true;
                                                    EXPECT_EQ(t, nullptr);
                                                });
    w.H().Step();
    EXPECT_TRUE(called);
    // The message names both the path and the wanted type, since one path can hold resources of
    // several types.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Built-in resource 'UI/Nothing' (object template) not found"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Built-in resource 'Sound/Nothing'"));
    // The console setting outlasts this test, so it is switched back on.
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
