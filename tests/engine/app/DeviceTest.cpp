// The device and application services: web pages only through a checked address and never a
// shell, quit, the screen kept awake, the multi-touch switch, the seeded shared generator and the
// memory collection.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Device.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "tests/common/Harness.h"

namespace {

using engine::Device;
using engine::LogLevel;

// Replaces the opener of web pages for each test with one that records the address, so that no
// browser starts and a test can check exactly what would have been opened.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The opener is set on the class, not on one device, and it captures this fixture. It
        // reports success, which lets `OpenUrl` return true for an accepted address.
        Device::SetUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
    }
    // Has to run before the fixture is destroyed; the static opener would otherwise keep a pointer
    // to a dead object.
    void TearDown() override { Device::SetUrlOpener({}); }

    std::vector<std::string> opened_;
    testing_support::Harness h_;
};

TEST_F(DeviceTest, OnlyWebAddressesAreOpened) {
    // The refusals below are expected, so they are kept off the console; the capture still sees
    // them.
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    // The last address has an upper-case scheme, a query, an escape and a fragment, all of which
    // must pass through untouched.
    const std::vector<std::string> good = {"https://lawnguard.example/about", "http://x.example",
                                           "HTTPS://Example.org/a?b=c&d=%20e#f"};
    for (const std::string& url : good)
        EXPECT_TRUE(Device::OpenUrl(url)) << url;
    EXPECT_EQ(opened_, good);  // handed on unchanged

    opened_.clear();
    const std::string bad[] = {
        "",
        "lawnguard.example",
        "ftp://files.example",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "https://",
        "https:///path",
        "https://a b.example",
        "https://a.example/\nrm -rf /",
        "https://a.example/;$(reboot)\t",
        "--help https://a.example",
        std::string("https://a.example\0.evil", 24),
    };
    for (const std::string& url : bad)
        EXPECT_FALSE(Device::OpenUrl(url)) << url;
    // Refusal comes before the opener is called, so nothing was recorded.
    EXPECT_TRUE(opened_.empty());
    // One error for each bad address, the empty one included.
    EXPECT_EQ(log.Count(LogLevel::Error, "Web page address refused"),
              static_cast<int>(std::size(bad)));
    engine::Log::SetConsoleEnabled(true);
}

TEST_F(DeviceTest, DataPagesOpenByFileUrlOnlyInsideTheDataFolder) {
    Device& device = Device::Of(h_.World());
    // The name has a space and a character outside ASCII, so the path needs encoding before it can
    // be a URL.
    EXPECT_TRUE(device.OpenDataPage("about/页 1.html", "v=1.0"));
    ASSERT_EQ(opened_.size(), 1u);
    const std::string expected =
        Device::FileUrl(h_.World().DataDir() / "about" / "页 1.html") + "?v=1.0";
    EXPECT_EQ(opened_[0], expected);
    EXPECT_EQ(opened_[0].rfind("file://", 0), 0u);
    EXPECT_NE(opened_[0].find("%20"), std::string::npos) << "spaces are percent-encoded";
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    // Neither a step up to the parent folder nor an absolute path may leave the data folder.
    EXPECT_FALSE(device.OpenDataPage("../outside.html"));
    EXPECT_FALSE(device.OpenDataPage("/etc/passwd"));
    engine::Log::SetConsoleEnabled(true);
    // Still just the page opened at the start.
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "Data page refused"), 2);
}

TEST_F(DeviceTest, QuitEndsTheLoop) {
    Device& device = Device::Of(h_.World());
    // Asking twice for the device of one world gives the same object, so its settings are shared
    // by all who ask.
    EXPECT_EQ(&Device::Of(h_.World()), &device);
    EXPECT_FALSE(h_.World().QuitRequested());
    device.Quit();
    EXPECT_TRUE(h_.World().QuitRequested());
}

TEST_F(DeviceTest, KeepsTheScreenAwake) {
    // The dummy driver lets the video subsystem start on a machine without a display. The hint has
    // to be set before the subsystem starts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Device& device = Device::Of(h_.World());
    // Starts from a known state, so that the change seen below comes from the device.
    SDL_EnableScreenSaver();
    device.KeepScreenAwake(true);
    EXPECT_TRUE(device.ScreenKeptAwake());
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    device.KeepScreenAwake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    // Asked before the video subsystem starts, the choice holds once it does.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // With the hint at "1" SDL would start with the screen saver allowed. Finding it off after the
    // start shows that the call made without a running video subsystem was remembered.
    device.KeepScreenAwake(true);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(DeviceTest, MultiTouchIsOffUnlessSwitchedOn) {
    Device& device = Device::Of(h_.World());
    EXPECT_FALSE(device.MultiTouchEnabled());
    device.SetMultiTouchEnabled(true);
    EXPECT_TRUE(device.MultiTouchEnabled());
    device.SetMultiTouchEnabled(false);
    EXPECT_FALSE(device.MultiTouchEnabled());
}

TEST_F(DeviceTest, VersionIsTheProjectVersion) {
    // The whole string has to match, so "1.2" passes but "1.2.3" does not.
    EXPECT_TRUE(std::regex_match(Device::Version(), std::regex(R"(\d+\.\d+)")))
        << Device::Version();
    EXPECT_EQ(Device::Version(), LAWNGUARD_VERSION);
}

TEST_F(DeviceTest, SharedGeneratorIsSeededAndKeepsItsRanges) {
    // Draws 100 values, switching between the float and the integer overload, so that one
    // comparison covers both kinds and their order.
    auto draw = [](engine::Random& rng) {
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(rng.Range(-2.0f, 3.0f));
            out.push_back(rng.Range(0, 9));
        }
        return out;
    };
    Device& device = Device::Of(h_.World());
    // The device hands out the world's own generator, not a copy, so seeding through either
    // affects both.
    EXPECT_EQ(&device.Rng(), &h_.World().Rng());
    // The same seed has to repeat the whole sequence, and another seed has to change it.
    device.Rng().Seed(42);
    const auto first = draw(device.Rng());
    device.Rng().Seed(42);
    EXPECT_EQ(draw(device.Rng()), first);
    device.Rng().Seed(43);
    EXPECT_NE(draw(device.Rng()), first);

    engine::Random& rng = device.Rng();
    // Shows that the largest allowed integer, 5, does turn up; the bounds alone would also hold if
    // it never did.
    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        // The float range includes both ends, while the integer range below leaves out its upper
        // end.
        const float f = rng.Range(0.25f, 0.75f);
        EXPECT_GE(f, 0.25f);
        EXPECT_LE(f, 0.75f);
        const int n = rng.Range(3, 6);  // 3, 4 or 5
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 6);
        sawTop = sawTop || n == 5;
    }
    EXPECT_TRUE(sawTop);
    EXPECT_EQ(rng.Range(1.5f, 1.5f), 1.5f);  // a closed range of one point
    EXPECT_EQ(rng.Range(7, 8), 7);
    EXPECT_EQ(rng.Range(7, 7), 7);  // an empty half-open range gives its start
}

TEST_F(DeviceTest, ProgramSeedReachesTheSharedGenerator) {
    engine::AppOptions options;
    options.headless = true;
    options.seed = 7;
    engine::Application app(options);
    // A separate generator with the same seed predicts the first draw. The two agree only if
    // building the application takes no number from the shared generator beforehand.
    engine::Random expected(7);
    EXPECT_EQ(Device::Of(app.GetWorld()).Rng().Range(0, 1000000), expected.Range(0, 1000000));
}

TEST_F(DeviceTest, HeadlessRunsDoNotLaunchABrowser) {
    Device::SetUrlOpener({});  // the real opener
    engine::AppOptions options;
    options.headless = true;
    engine::Application app(options);
    engine::LogCapture log;
    // A skipped page still counts as success, so callers need no special case for headless runs;
    // the log line is the visible trace.
    EXPECT_TRUE(Device::OpenUrl("https://lawnguard.example/"));
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Headless run: not opening the web page https://lawnguard.example/"));
}

TEST_F(DeviceTest, MemoryCollectionKeepsLoadedAssetsCached) {
    Device& device = Device::Of(h_.World());
    device.CollectMemory();  // nothing loaded yet: nothing to do
    engine::Assets& assets = engine::Assets::Of(h_.World());
    testing_support::TempDir data("lawnguard-device");
    std::filesystem::create_directories(data.Path() / "resources");
    for (const char* name : {"Kept", "Dropped"}) {
        std::ofstream(data.Path() / "resources" / (std::string(name) + ".xml"))
            << "<template><object name=\"" << name << "\"/></template>";
    }
    // Has to come before the loads, which look for the "resources" folder inside the data folder.
    h_.World().SetDataDir(data.Path());
    auto kept = assets.LoadBuiltin<engine::ObjectTemplate>("Kept");
    // The returned pointer is a temporary, so after this statement no variable here owns the
    // template. The reference to its holder object only observes, and turns false once that object
    // is destroyed.
    engine::ObjectRef dropped = assets.LoadBuiltin<engine::ObjectTemplate>("Dropped")->Holder();
    ASSERT_TRUE(kept && dropped);
    device.CollectMemory();
    EXPECT_TRUE(dropped) << "templates are loaded by name and kept for the run";
    ASSERT_NE(kept->Root(), nullptr);
    // The same pointer comes back, so the collection did not force a second load.
    EXPECT_EQ(assets.LoadBuiltin<engine::ObjectTemplate>("Kept"), kept);
    assets.ReleaseUnreferenced();  // only on request: now the unused one goes
    // "Dropped" had no owner outside the service, while `kept` still holds the other template and
    // its tree.
    EXPECT_FALSE(dropped);
    EXPECT_NE(kept->Root(), nullptr);
}

}  // namespace
