// Sprites: import settings (pixels per unit, pivot), renderers switched off and on, tint and alpha,
// flips, rotation and scale, the "_Progress" wipe, rasterising once per size, PNG art, sprite
// fields in scene files, and what happens with missing, broken or escaping image paths.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include "engine/assets/ResourceLoader.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/Harness.h"
#include "tests/common/TempDir.h"
#include "tests/engine/render/RenderTestKit.h"

namespace {

using render_test::Near;

// Each test gets its own data folder, world and renderer. The view is 6 units high on 1080 pixels,
// so a unit is 180 pixels and world (x, y) lands on pixel (960 + 180x, 540 - 180y): (3, 0) is
// drawn at (1500, 540). The probe positions in the tests follow from this.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Write opens files but makes no folders, so both have to exist before a test writes.
        std::filesystem::create_directories(data.Path() / "art");
        std::filesystem::create_directories(data.Path() / "scenes");
        h.World().SetDataDir(data.Path());
        render_test::AddMainCamera(h.World());
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line loads it. Binary mode keeps the bytes as given.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(data.Path() / rel, std::ios::binary) << text;
    }
    // Draws a new frame, then reads one pixel. Tests that need several probes call Render(0, 0)
    // just to draw and ignore its result.
    engine::OffscreenRenderer::Rgba Render(int x, int y) {
        target.Render(h.World());
        return target.Pixel(x, y);
    }
    // Reads the frame of the last Render without drawing, so a change to the scene shows only
    // after another Render.
    bool Coloured(int x, int y, int r, int g, int b) { return Near(target.Pixel(x, y), r, g, b); }

    // Declared first and so destroyed last: the folder outlives the world and the renderer that
    // use it.
    testing_support::TempDir data{"lawnguard-sprites"};
    testing_support::Harness h;
    engine::OffscreenRenderer target;
};

TEST_F(SpriteTest, ImportSettingsPlaceThePixels) {
    Write("art/block.svg", render_test::SvgRect(90, 45, "#ff0000"));
    // The settings file is the image's full name plus ".meta", and it is written before Load reads
    // the image.
    Write("art/block.svg.meta", R"(<sprite pixelsPerUnit="90" pivot="0 0"/>)");
    Write("art/plain.svg", render_test::SvgRect(90, 45, "#00ff00"));
    auto& lib = engine::SpriteLibrary::Of(h.World());
    // 90×45 pixels at 90 per unit: 1 × 0.5 units, 180 × 90 design pixels, bottom-left on (0, 0).
    auto* block = render_test::AddSprite(h.World(), lib.Load("art/block.svg"), {0, 0, 0});
    EXPECT_NEAR(block->sprite.WorldSize().x, 1.0f, 1e-6f);
    Render(0, 0);
    // The block covers x 960 to 1140 and y 450 to 540. Two probes sit 3 pixels inside opposite
    // corners and four sit 4 pixels outside the edges, which keeps them off edge pixels that may
    // be blended.
    EXPECT_TRUE(Coloured(963, 453, 255, 0, 0));
    EXPECT_TRUE(Coloured(1137, 537, 255, 0, 0));
    EXPECT_TRUE(Coloured(956, 500, 0, 0, 0));
    EXPECT_TRUE(Coloured(1144, 500, 0, 0, 0));
    EXPECT_TRUE(Coloured(1000, 446, 0, 0, 0));
    EXPECT_TRUE(Coloured(1000, 544, 0, 0, 0));

    // Defaults: 100 pixels per unit, pivot in the middle: 162 × 81 design pixels about (0, -2).
    block->SetEnabled(false);
    render_test::AddSprite(h.World(), lib.Load("art/plain.svg"), {0, -2, 0});
    Render(0, 0);
    // The half sizes are 81 and 40.5, so 78 and 38 fall just inside and 84 and 44 just outside.
    EXPECT_TRUE(Coloured(960 - 78, 900 - 38, 0, 255, 0));
    EXPECT_TRUE(Coloured(960 + 78, 900 + 38, 0, 255, 0));
    EXPECT_TRUE(Coloured(960 - 84, 900, 0, 0, 0));
    EXPECT_TRUE(Coloured(960, 900 + 44, 0, 0, 0));
}

TEST_F(SpriteTest, RenderersSwitchedOffAndOnDrawAgainWhateverTheirPlaceInTheList) {
    auto& rs = engine::RenderService::Of(h.World());
    // Taken before the blocks are added, so the last check finds both a renderer lost from the
    // list and one listed twice.
    const size_t before = rs.SpriteCount();
    // Three blocks side by side; the newest is the last the renderer lists.
    engine::SpriteRenderer* blocks[3];
    // World x of -2, 0 and 2 puts the centres at pixels 600, 960 and 1320. Each block is 180 wide,
    // so the gaps keep one from covering another's probe.
    for (int i = 0; i < 3; ++i) {
        blocks[i] = render_test::AddSprite(h.World(), render_test::Solid("#ff0000"),
                                           {-2.0f + 2.0f * static_cast<float>(i), 0, 0});
    }
    auto drawn = [&](int i) { return Coloured(960 + (i - 1) * 360, 540, 255, 0, 0); };
    // Off and on, by its object and by itself, the last one first, twice over.
    for (int round = 0; round < 2; ++round) {
        // The last listed goes first, then the others, then block 2 again, whose place may have
        // changed by the time the others have left and returned.
        for (int i : {2, 0, 1, 2}) {
            blocks[i]->Object().SetActive(false);
            Render(0, 0);
            EXPECT_FALSE(drawn(i)) << i;
            blocks[i]->Object().SetActive(true);
            // Off and on with no frame between, so leaving and rejoining has to work without a
            // draw in the middle.
            blocks[i]->SetEnabled(false);
            blocks[i]->SetEnabled(true);
            Render(0, 0);
            // All three are checked, not just the one switched: taking one entry out of a list can
            // disturb its neighbours.
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(drawn(k)) << "round " << round << ": " << k << " after " << i;
        }
    }
    EXPECT_EQ(rs.SpriteCount(), before + 3);
}

TEST_F(SpriteTest, TintAlphaAndFlips) {
    // Left half red, right half blue; top half of a second sprite white, bottom half black.
    const auto halves = render_test::SvgRect(
        100, 100, "#ff0000", R"(<rect x="50" y="0" width="50" height="100" fill="#0000ff"/>)");
    // 100 pixels at the default 100 per unit make 180 on screen, x 870 to 1050, so 45 either side
    // of the centre is the middle of each half.
    auto* s =
        render_test::AddSprite(h.World(),
                               engine::SpriteLibrary::FromMemory(
                                   "halves", render_test::Bytes(halves), engine::SpriteFormat::Svg),
                               {0, 0, 0});
    Render(0, 0);
    EXPECT_TRUE(Coloured(960 - 45, 540, 255, 0, 0));
    EXPECT_TRUE(Coloured(960 + 45, 540, 0, 0, 255));
    s->flipX = true;
    Render(0, 0);
    EXPECT_TRUE(Coloured(960 - 45, 540, 0, 0, 255));
    EXPECT_TRUE(Coloured(960 + 45, 540, 255, 0, 0));

    // The flip is undone first so that the probe on the left reads red again.
    s->flipX = false;
    s->color = {1.0f, 1.0f, 1.0f, 0.5f};  // half transparent over the black background
    Render(0, 0);
    // 255 × 0.5 over black is 127.5; the wider tolerance leaves room for rounding in the blend.
    EXPECT_TRUE(Near(target.Pixel(960 - 45, 540), 128, 0, 0, 4))
        << render_test::Describe(target.Pixel(915, 540));
    s->SetAlpha(0.0f);
    EXPECT_TRUE(Near(Render(960 - 45, 540), 0, 0, 0));

    const auto topWhite = render_test::SvgRect(
        100, 100, "#ffffff", R"(<rect x="0" y="50" width="100" height="50" fill="#000000"/>)");
    // Centred on pixel 1500 and spanning 1410 to 1590, clear of the first sprite, which ends at
    // 1050.
    auto* v =
        render_test::AddSprite(h.World(),
                               engine::SpriteLibrary::FromMemory(
                                   "top", render_test::Bytes(topWhite), engine::SpriteFormat::Svg),
                               {3, 0, 0});
    v->color = {0.0f, 1.0f, 0.0f, 1.0f};  // the tint multiplies: white turns green
    Render(0, 0);
    EXPECT_TRUE(Coloured(1500, 540 - 45, 0, 255, 0));
    EXPECT_TRUE(Coloured(1500, 540 + 45, 0, 0, 0));
    v->flipY = true;
    Render(0, 0);
    EXPECT_TRUE(Coloured(1500, 540 - 45, 0, 0, 0));
    EXPECT_TRUE(Coloured(1500, 540 + 45, 0, 255, 0));
}

TEST_F(SpriteTest, RotationAndScaleComeFromTheTransform) {
    // A 2 × 0.2 unit bar: 360 × 36 design pixels.
    engine::GameObject* parent = h.World().CreateObject("Parent");
    // The bar covers x 780 to 1140 and y 522 to 558, so a probe 150 to the right hits it and one
    // 150 above misses. After the quarter turn the two answers swap.
    auto* bar = render_test::AddSprite(h.World(), render_test::Solid("#ffff00", 200, 20), {0, 0, 0},
                                       0, parent);
    Render(0, 0);
    EXPECT_TRUE(Coloured(960 + 150, 540, 255, 255, 0));
    EXPECT_TRUE(Coloured(960, 540 - 150, 0, 0, 0));

    bar->Object().SetLocalRotation(90.0f);  // counter-clockwise: the bar stands up
    Render(0, 0);
    EXPECT_TRUE(Coloured(960, 540 - 150, 255, 255, 0));
    EXPECT_TRUE(Coloured(960 + 150, 540, 0, 0, 0));

    bar->Object().SetLocalRotation(45.0f);  // towards the upper right on screen
    Render(0, 0);
    // This probe lies about 141 pixels along the turned bar, inside its half length of 180. The
    // mirrored probe below lies 141 pixels off the axis, far beyond the half thickness of 18, so a
    // turn the wrong way would fail both checks.
    EXPECT_TRUE(Coloured(960 + 100, 540 - 100, 255, 255, 0));
    EXPECT_TRUE(Coloured(960 + 100, 540 + 100, 0, 0, 0));

    // The turn is undone first so that the parent's x scale stretches the bar along its length.
    // The half length is then 360: 340 is inside, 380 outside.
    bar->Object().SetLocalRotation(0.0f);
    parent->SetLocalScale({2, 1, 1});  // the parent's scale applies: 720 design pixels wide
    Render(0, 0);
    EXPECT_TRUE(Coloured(960 + 340, 540, 255, 255, 0));
    EXPECT_TRUE(Coloured(960 + 380, 540, 0, 0, 0));
}

// The four flags say whether the sprite is still white at y 455, 535, 545 and 625.
struct WipeCase {
    float progress;
    bool nearTop, aboveMiddle, belowMiddle, nearBottom;
};

// Takes SpriteTest's folder, world and renderer and adds the parameter. Only the tests written for
// WipeTest run once per case; those of SpriteTest still run once.
class WipeTest : public SpriteTest, public ::testing::WithParamInterface<WipeCase> {};

// The sprite is kept from its top down to y = 450 + 180 × progress. At 0.5 the cut is at 540,
// between the probes at 535 and 545; at 0.25 it is at 495, so only 455 stays white.
TEST_P(WipeTest, ProgressKeepsTheTopShare) {
    const WipeCase c = GetParam();
    auto* s =
        render_test::AddSprite(h.World(), render_test::Solid("#ffffff"), {0, 0, 0});  // y 450..630
    s->GetMaterial().SetFloat("_Progress", c.progress);
    Render(0, 0);
    auto white = [&](int y) { return Near(target.Pixel(960, y), 255, 255, 255); };
    EXPECT_EQ(white(455), c.nearTop);
    EXPECT_EQ(white(535), c.aboveMiddle);
    EXPECT_EQ(white(545), c.belowMiddle);
    EXPECT_EQ(white(625), c.nearBottom);
}

// 1.5 lies beyond the full range and has to draw like 1, the whole sprite.
INSTANTIATE_TEST_SUITE_P(Progress, WipeTest,
                         ::testing::Values(WipeCase{1.0f, true, true, true, true},
                                           WipeCase{0.5f, true, true, false, false},
                                           WipeCase{0.25f, true, false, false, false},
                                           WipeCase{0.0f, false, false, false, false},
                                           WipeCase{1.5f, true, true, true, true}));

// RasterCount belongs to the renderer and grows with each rasterisation, so a count that stands
// still means the frame was drawn from textures already there.
TEST_F(SpriteTest, SvgIsRasterisedOncePerSize) {
    engine::Sprite art = render_test::Solid("#ff00ff");
    auto* a = render_test::AddSprite(h.World(), art, {-2, 0, 0});
    render_test::AddSprite(h.World(), art, {2, 0, 0});  // shares the size: the same texture
    target.Render(h.World());
    EXPECT_EQ(target.RasterCount(), 1u);
    target.Render(h.World());
    EXPECT_EQ(target.RasterCount(), 1u);

    // Scale 3 needs 540 pixels where the first texture was made for 180. The one larger texture
    // then serves 630 pixels at scale 3.5 and 720 at scale 4 further down.
    a->Object().SetLocalScale({3, 3, 1});  // enlarged: rasterised once more, at the next size up
    target.Render(h.World());
    EXPECT_EQ(target.RasterCount(), 2u);
    a->Object().SetLocalScale({3.5f, 3.5f, 1});  // same size bucket
    target.Render(h.World());
    a->Object().SetLocalScale({0.5f, 0.5f, 1});  // shrunk: the full-size texture serves
    target.Render(h.World());
    EXPECT_EQ(target.RasterCount(), 2u);
    // The shrunk sprite is still 90 pixels wide about pixel 600, its place at world x = -2.
    EXPECT_TRUE(Near(target.Pixel(960 - 360, 540), 255, 0, 255));

    // Turning changes no size. A turned sprite on a turned parent (a walker's hat as it leans)
    // reads a scale a rounding error above its own at some angles (0.2° and -6°: 1.0000001):
    // the unit scale and the fourfold one keep the textures they have at every angle.
    engine::GameObject* arm = h.World().CreateObject("Arm");
    a->Object().SetParent(arm, false);
    a->Object().SetLocalRotation(-6.0f);
    for (const float scale : {1.0f, 4.0f}) {
        a->Object().SetLocalScale({scale, scale, 1});
        // 51 angles from 0 to 5 degrees at each scale. The assertion ends the test at the first
        // extra texture and names the scale and the angle.
        for (int tenths = 0; tenths <= 50; ++tenths) {
            arm->SetLocalRotation(0.1f * static_cast<float>(tenths));
            target.Render(h.World());
            ASSERT_EQ(target.RasterCount(), 2u) << "scale " << scale << ", leaning " << tenths;
        }
    }
    // Back to half size before the smaller target draws. Left at scale 4, this sprite would need a
    // larger raster than its neighbour, and the count below would not be 1.
    a->Object().SetParent(nullptr, false);
    a->Object().SetLocalRotation(0.0f);
    a->Object().SetLocalScale({0.5f, 0.5f, 1});

    // A smaller target needs smaller pixels: its own rasterisation.
    engine::OffscreenRenderer half(960, 540);
    half.Render(h.World());
    EXPECT_EQ(half.RasterCount(), 1u);
    EXPECT_TRUE(Near(half.Pixel(480 + 180, 270), 255, 0, 255));
}

TEST_F(SpriteTest, PngArtLoadsWithItsSettings) {
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(png, nullptr);
    SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 30, 200, 90, 255));
    ASSERT_EQ(IMG_SavePNG(png, (data.Path() / "art/tile.png").string().c_str()), 0);
    SDL_FreeSurface(png);
    // Only the pixels per unit are given, so the pivot keeps its default in the middle. 40 / 20
    // and 20 / 20 give 2 × 1 units.
    Write("art/tile.png.meta", R"(<sprite pixelsPerUnit="20"/>)");

    engine::Sprite tile = engine::SpriteLibrary::Of(h.World()).Load("art/tile.png");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile.PixelWidth(), 40);
    render_test::AddSprite(h.World(), tile, {0, 0, 0});  // 2 × 1 units: 360 × 180 design pixels
    Render(0, 0);
    EXPECT_TRUE(Coloured(960, 540, 30, 200, 90));
    // The tile covers x 780 to 1140 and y 450 to 630, so this probe is 5 pixels inside the lower
    // right corner and the next is 5 pixels past the right edge.
    EXPECT_TRUE(Coloured(960 + 175, 540 + 85, 30, 200, 90));
    EXPECT_TRUE(Coloured(960 + 185, 540, 0, 0, 0));
}

TEST_F(SpriteTest, BadImagePathsLogOnceAndDrawNothing) {
    Write("art/broken.svg", "this is not an image");
    Write("art/notes.txt", "text");
    testing_support::TempDir outside{"lawnguard-outside"};
    // A sound image outside the data folder, reached through a link inside it. The path
    // "link/x.svg" has no ".." and the file exists, so only a check on where the path really leads
    // can refuse it.
    std::ofstream(outside.Path() / "x.svg") << render_test::SvgRect(10, 10, "#ffffff");
    std::filesystem::create_directory_symlink(outside.Path(), data.Path() / "link");

    engine::LogCapture cap;
    // The errors are expected, so they go to the capture and not to the test's console output.
    engine::Log::SetConsoleEnabled(false);
    auto& lib = engine::SpriteLibrary::Of(h.World());
    struct Bad {
        const char* reference;
        const char* fragment;
    };
    // The order matters: "../x.svg" is also part of "art/../../x.svg", so its messages have to be
    // counted before the longer path is tried, or the count could be 2.
    for (Bad b :
         {Bad{"art/missing.svg", "not found"}, Bad{"art/broken.svg", "could not be read"},
          Bad{"art/notes.txt", "only .svg and .png"}, Bad{"../x.svg", "leaves the data folder"},
          Bad{"art/../../x.svg", "leaves the data folder"}, Bad{"/etc/hosts.svg", "absolute"},
          Bad{"link/x.svg", "leaves the data folder"}}) {
        EXPECT_FALSE(lib.Load(b.reference)) << b.reference;
        EXPECT_FALSE(lib.Load(b.reference)) << b.reference;  // asked twice, logged once
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, b.reference), 1) << b.reference;
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, b.fragment)) << b.reference;
    }
    // A damaged .meta file is reported and the defaults stand in.
    Write("art/odd.svg", render_test::SvgRect(50, 50, "#ffffff"));
    Write("art/odd.svg.meta", R"(<sprite pixelsPerUnit="-3" pivot="left bottom"/>)");
    // Neither bad attribute stops the load. -3 gives way to 100 and the worded pivot to the
    // middle, and each is reported with its own message.
    const engine::Sprite odd = lib.Load("art/odd.svg");
    ASSERT_TRUE(odd);
    EXPECT_FLOAT_EQ(odd.Data()->pixelsPerUnit, 100.0f);
    EXPECT_EQ(odd.Data()->pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "pixelsPerUnit must be positive"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "pivot needs two numbers"));
    engine::Log::SetConsoleEnabled(true);

    // A renderer without art draws nothing, and the others still draw.
    render_test::AddSprite(h.World(), lib.Load("art/missing.svg"), {0, 0, 0}, 10);
    // The renderer without art has the higher order, 10 against 0, so anything it drew would cover
    // the cyan at the centre.
    render_test::AddSprite(h.World(), render_test::Solid("#00ffff"), {0, 0, 0}, 0);
    EXPECT_TRUE(Near(Render(960, 540), 0, 255, 255));
}

TEST_F(SpriteTest, BundleLoaderDecodesWithTheMetaBesideTheFile) {
    engine::RegisterRenderComponents();
    const auto loader = engine::ResourceLoaders::Find(typeid(engine::Sprite));
    ASSERT_NE(loader, nullptr);
    // Accepts judges by the name alone: no files with these names exist here.
    EXPECT_TRUE(loader->Accepts("Leaf.svg"));
    EXPECT_TRUE(loader->Accepts("tile.png"));
    EXPECT_FALSE(loader->Accepts("Shooter.xml"));

    const std::string svg = render_test::SvgRect(90, 45, "#ff0000");
    Write("art/icon.svg", svg);
    Write("art/icon.svg.meta", R"(<sprite pixelsPerUnit="45" pivot="0.5 0"/>)");
    // The display path becomes the sprite's name and the path leads to the .meta file, while the
    // image itself is decoded from `bytes`.
    engine::ResourceFile file{.displayPath = "art/icon.svg",
                              .bundle = "icon",
                              .name = "icon.svg",
                              .path = data.Path() / "art/icon.svg",
                              .bytes = {svg.begin(), svg.end()}};
    // prepare returns a pointer without its type. The static cast checks nothing and is right
    // because the loader was looked up by the type Sprite.
    auto prepared = std::static_pointer_cast<engine::Sprite>(loader->prepare(file));
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->Name(), "art/icon.svg");
    // 90 / 45 and 45 / 45 pixels per unit, so the .meta file was applied and not the default of
    // 100.
    EXPECT_EQ(prepared->WorldSize(), (engine::Vec2{2.0f, 1.0f}));
    EXPECT_EQ(prepared->Data()->pivot, (engine::Vec2{0.5f, 0.0f}));

    engine::LogCapture cap;
    engine::Log::SetConsoleEnabled(false);
    // The file on disk is still a good image, so the null result shows that the given bytes are
    // what is decoded. The error names the display path.
    file.bytes = {'n', 'o', 'p', 'e'};
    EXPECT_EQ(loader->prepare(file), nullptr);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "art/icon.svg"));
}

TEST_F(SpriteTest, SceneFilesSetTheFieldsAndCopiesOwnTheirMaterial) {
    Write("art/block.svg", render_test::SvgRect(90, 45, "#ff0000"));
    Write("scenes/S.xml", R"(<scene>
  <object name="Cam" tag="MainCamera"><component type="Camera" orthographicSize="4" backgroundColor="#102030"/></object>
  <object name="Card" position="1 2 0">
    <component type="SpriteRenderer" sprite="art/block.svg" color="#00ff0080" flipX="true"
               sortingOrder="7" material="_Progress=0.25 _Glow=2"/>
  </object>
  <object name="Bad"><component type="SpriteRenderer" material="oops"/></object>
</scene>)");
    engine::LogCapture cap;
    engine::Log::SetConsoleEnabled(false);
    // The scene loads although one material is malformed: the bad attribute is logged with its
    // place and its text and does not fail the load.
    ASSERT_TRUE(h.World().Scenes().LoadSceneNow("S"));
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "S.xml:7"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "oops"));

    engine::GameObject* card = h.World().FindObject("Card");
    ASSERT_NE(card, nullptr);
    auto* s = card->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sprite.Name(), "art/block.svg");
    EXPECT_TRUE(s->flipX);
    EXPECT_FALSE(s->flipY);
    EXPECT_EQ(s->sortingOrder, 7);
    // The fourth pair of "#00ff0080" is alpha: 0x80 is 128, about 0.502 of full.
    EXPECT_NEAR(s->color.a, 128.0f / 255.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s->material.GetFloat("_Progress"), 0.25f);
    EXPECT_FLOAT_EQ(s->material.GetFloat("_Glow"), 2.0f);
    // SetUp also made a main camera. The size of 4 shows that the one found now is the scene's.
    engine::Camera* camera = engine::Camera::Main(h.World());
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4.0f);

    // Counted after the load, so the scene's own renderers are included and only the copy can move
    // the number.
    const size_t before = engine::RenderService::Of(h.World()).SpriteCount();
    engine::GameObject* copy = h.World().Instantiate(*card);
    auto* cs = copy->GetComponent<engine::SpriteRenderer>();
    // Writing through the copy's material must leave the original at 0.25. The sprite, by
    // contrast, compares equal in both.
    cs->GetMaterial().SetFloat("_Progress", 0.9f);
    EXPECT_FLOAT_EQ(s->material.GetFloat("_Progress"), 0.25f);
    EXPECT_EQ(cs->sprite, s->sprite);
    EXPECT_EQ(engine::RenderService::Of(h.World()).SpriteCount(), before + 1);
    // Destroying the copy takes its renderer off the service's list at once, with no frame in
    // between.
    h.World().DestroyImmediate(copy);
    EXPECT_EQ(engine::RenderService::Of(h.World()).SpriteCount(), before);
}

}  // namespace
