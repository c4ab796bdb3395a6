// Bad names and bad data: names that would leave their folder are refused; a missing or damaged
// bundle is reported once and every request for it gets nothing, at the time it would have
// completed; a resource the bundle lacks gives nothing and an error line.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/assets/AssetsFixture.h"

namespace {

using assets_test::AssetsWorld;
using assets_test::DataCopy;
using engine::BundleState;
using engine::LogLevel;
using engine::TextAsset;

class LoadFailureTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    // Issues a synchronous and two asynchronous requests; returns how many callbacks got
    // something, checking that the synchronous one ran in the call and the others a frame later.
    static int RequestThreeTimes(AssetsWorld& w, const std::string& bundle,
                                 const std::string& name) {
        int called = 0, got = 0;
        auto cb = [&](std::shared_ptr<TextAsset> t) {
            ++called;
            if (t) ++got;
        };
        w.Assets().Load<TextAsset>(bundle, name, cb, true);
        EXPECT_EQ(called, 1) << bundle << ":" << name << " (synchronous)";
        w.Assets().Load<TextAsset>(bundle, name, cb);
        w.Assets().Load<TextAsset>(bundle, name, cb);
        EXPECT_EQ(called, 1);
        w.H().Step();
        EXPECT_EQ(called, 3) << bundle << ":" << name << " (asynchronous)";
        return got;
    }
};

TEST_F(LoadFailureTest, NamesThatLeaveTheirFolderAreRefused) {
    DataCopy data;
    // Files that the refused names would reach if they were followed.
    std::ofstream(data.Path() / "secret.txt") << "secret";
    std::ofstream(data.Path() / "bundles" / "secret.txt") << "secret";
    AssetsWorld w(data.Path());
    struct Case {
        std::string bundle;
        std::string name;
    };
    const Case cases[] = {
        {"base", "../mid/Note.txt"},
        {"base", "../../secret.txt"},
        {"../base", "Greeting.txt"},
        {"base/..", "secret.txt"},
        {"base", (data.Path() / "secret.txt").string()},
        {"/base", "Greeting.txt"},
        {"base", "..\\..\\secret.txt"},
        {"base", "./Greeting.txt"},
        {"base", ""},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(RequestThreeTimes(w, c.bundle, c.name), 0) << c.bundle << " " << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error, "refused"), 3) << c.bundle << " " << c.name;
        EXPECT_EQ(w.Assets().LoadNow<TextAsset>(c.bundle, c.name), nullptr);
    }
    engine::LogCapture log;
    EXPECT_EQ(w.Assets().LoadBuiltin<TextAsset>("../secret.txt"), nullptr);
    EXPECT_EQ(w.Assets().LoadBuiltin<TextAsset>("../bundles/base/Greeting.txt"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "refused"), 2);
}

TEST_F(LoadFailureTest, MissingBundleIsReportedOnceAndNoRequestWaits) {
    DataCopy data;
    std::filesystem::remove_all(data.Path() / "bundles" / "base");
    AssetsWorld w(data.Path());
    engine::LogCapture log;
    EXPECT_EQ(RequestThreeTimes(w, "base", "Greeting.txt"), 0);
    EXPECT_EQ(RequestThreeTimes(w, "base", "Shared.xml"), 0);
    EXPECT_EQ(w.Assets().StateOf("base"), BundleState::Failed);
    EXPECT_EQ(log.Count(LogLevel::Error, "Bundle 'base' cannot be opened"), 1);
    EXPECT_EQ(w.Assets().PendingCount(), 0u);
    // A bundle that depends on it still loads its own resources.
    EXPECT_EQ(RequestThreeTimes(w, "mid", "Note.txt"), 3);
    EXPECT_EQ(log.Count(LogLevel::Error, "Bundle 'base' cannot be opened"), 1);
}

TEST_F(LoadFailureTest, DamagedOrUnknownBundlesFailTheSameWay) {
    DataCopy data;
    std::ofstream(data.Path() / "bundles" / "mid" / "index.xml", std::ios::trunc)
        << "\x01garbage<<";
    AssetsWorld w(data.Path());
    engine::LogCapture log;
    EXPECT_EQ(RequestThreeTimes(w, "mid", "Note.txt"), 0);
    EXPECT_EQ(RequestThreeTimes(w, "mid", "Note.txt"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "Bundle 'mid' cannot be opened"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a readable bundle index"));

    EXPECT_EQ(RequestThreeTimes(w, "no/such", "x.txt"), 0);
    EXPECT_EQ(RequestThreeTimes(w, "no/such", "x.txt"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Bundle 'no/such' cannot be opened: it is not in the bundle manifest"),
              1);
}

TEST_F(LoadFailureTest, WithoutTheMainBundleNothingLoadsAndNothingWaits) {
    DataCopy data;
    std::filesystem::remove(data.Path() / "bundles" / "Android" / "manifest.xml");
    AssetsWorld w(data.Path());
    engine::LogCapture log;
    EXPECT_EQ(w.Assets().Manifest(), nullptr);
    EXPECT_EQ(RequestThreeTimes(w, "base", "Greeting.txt"), 0);
    EXPECT_EQ(RequestThreeTimes(w, "base", "Greeting.txt"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "bundle manifest"), 2);  // the manifest, then "base" once
    EXPECT_EQ(w.Assets().PendingCount(), 0u);
}

TEST_F(LoadFailureTest, MissingOrUnreadableResourcesGiveNothingAndSaySo) {
    DataCopy data;
    std::filesystem::remove(data.Path() / "bundles" / "mid" / "Note.txt");  // still in the index
    AssetsWorld w(data.Path());
    engine::LogCapture log;
    EXPECT_EQ(RequestThreeTimes(w, "mid", "Note.txt"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "bundles/mid/Note.txt: cannot be read"), 3);
    EXPECT_EQ(RequestThreeTimes(w, "base", "Absent.txt"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "Bundle 'base' has no text 'Absent.txt'"), 3);
    // A type nobody registered a loader for.
    struct Unloadable {};
    bool called = false;
    w.Assets().Load<Unloadable>("base", "Greeting.txt", [&](std::shared_ptr<Unloadable> u) {
        called = true;
        EXPECT_EQ(u, nullptr);
    });
    w.H().Step();
    EXPECT_TRUE(called);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No resource loader is registered for type"));
}

TEST_F(LoadFailureTest, AFailingCallbackDoesNotStopTheOthers) {
    AssetsWorld w;
    engine::LogCapture log;
    bool second = false;
    w.Assets().Load<TextAsset>("base", "Greeting.txt", [](std::shared_ptr<TextAsset>) {
        throw std::runtime_error("boom");
    });
    w.Assets().Load<TextAsset>("base", "Greeting.txt",
                               [&](std::shared_ptr<TextAsset>) { second = true; });
    w.H().Step();
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

// A loader that breaks its no-throw contract on a worker thread: the exception reaches the main
// thread through the job's future and fails that request alone (its callback still runs, with
// nothing); a throw of something that is no exception also ends the run.
TEST_F(LoadFailureTest, AWorkersExceptionFailsItsRequestAloneThroughTheFuture) {
    struct Fragile {
        std::string file;
    };
    engine::RegisterResourceLoader<Fragile>({
        .typeName = "fragile",
        .extensions = {".txt"},
        .prepare = [](const engine::ResourceFile& f) -> std::shared_ptr<Fragile> {
            if (f.name == "Greeting.txt") throw 7;
            return std::make_shared<Fragile>(Fragile{f.name});
        },
    });
    AssetsWorld w;
    engine::LogCapture log;
    std::vector<std::string> got;
    const auto record = [&got](std::shared_ptr<Fragile> f) { got.push_back(f ? f->file : "none"); };
    w.Assets().Load<Fragile>("base", "Greeting.txt", record);
    w.Assets().Load<Fragile>("mid", "Note.txt", record);
    w.H().Step();
    EXPECT_EQ(got, (std::vector<std::string>{"none", "Note.txt"}));
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Loading 'base/Greeting.txt' failed with a non-standard exception"),
              1);
    EXPECT_TRUE(w.World().Failed());
    EXPECT_EQ(w.Assets().PendingCount(), 0u);
}

}  // namespace
