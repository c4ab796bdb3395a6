// Counts heap allocations in steady-state frames of a drawn scene, run by the real main loop
// (1/60 s a frame, so a physics step on most frames) and drawn every frame: headless by the SDL
// software renderer into an off-screen 1920×1080 surface, or with --window into a real window
// through the platform's renderer (under Xvfb: OpenGL on llvmpipe), exactly as the game draws:
//   - the demo scene: sprites from SVG and PNG art, world-space Chinese text, animators, and a
//     contact that begins and ends as its walker lunges;
//   - a UI canvas with an image, labels and a button;
//   - 200 box colliders (a third of them triggers) bouncing through each other, so contacts begin
//     and end every physics step and are delivered to listeners;
//   - 1,000 objects with updating components, waiting routines and running tweens.
// Both our C++ allocations (the global operator new, replaced here) and SDL's own (through
// SDL_SetMemoryFunctions) are counted, after 120 frames of warm-up (first rasterisations, lists
// growing to size). SDL's software renderer takes scratch memory inside SDL_RenderGeometry for
// every textured quad, so the headless SDL count says more about that renderer than about us.
//
// Then (built with the game) the battle case: the logic of a battle frame without drawing, 1,000
// zombies walking, eating and dying, 1,000 bullets in flight and 45 plants (bench/game/
// BattleScene.h), 600 frames counted once the pools are warm.
//   build/bench/frame_alloc
//   xvfb-run -a build/bench/frame_alloc --window
// With --trace, each allocation counted prints its call stack to stderr (module+offset
// addresses; `addr2line -C -f -e build/bench/frame_alloc 0x...` names them), to find where a
// steady frame still allocates.
#include <SDL.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string_view>

#include "engine/app/AppModule.h"
#include "engine/app/Application.h"
#include "engine/backends/OffscreenRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Physics2D.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#if LAWNGUARD_FRAME_ALLOC_BATTLE
#include "bench/game/BattleScene.h"
#include "engine/core/Log.h"
#endif

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_sdlAllocations{0};
// --trace: stacks of the allocations made while counting (g_measuring).
bool g_trace = false;
std::atomic<bool> g_measuring{false};
thread_local bool t_inTrace = false;

void Trace(const char* header, size_t length);

void Counted() {
    ++g_allocations;
    Trace("--- allocation\n", 15);
}

void Trace(const char* header, size_t length) {
    if (!g_trace || !g_measuring || t_inTrace) return;
    t_inTrace = true;  // backtrace itself may allocate the first time
    void* frames[24];
    const int n = backtrace(frames, 24);
    (void)!write(2, header, length);
    backtrace_symbols_fd(frames, n, 2);
    t_inTrace = false;
}

void* CountedMalloc(size_t size) {
    ++g_sdlAllocations;
    Trace("--- SDL allocation\n", 19);
    return std::malloc(size);
}
void* CountedCalloc(size_t count, size_t size) {
    ++g_sdlAllocations;
    Trace("--- SDL allocation\n", 19);
    return std::calloc(count, size);
}
void* CountedRealloc(void* p, size_t size) {
    ++g_sdlAllocations;
    Trace("--- SDL allocation\n", 19);
    return std::realloc(p, size);
}
void CountedFree(void* p) {
    std::free(p);
}
// Not inlined into the operators below: GCC would take a free() of what operator new returned
// for a mismatched pair.
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    Counted();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    Counted();
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}

namespace {

constexpr int kWarmup = 120;
constexpr int kFrames = 600;

class Spinner : public engine::Component {
public:
    float angle = 0.0f;
    void Update() override {
        angle += 90.0f * GetWorld().Time().deltaTime;
        Object().SetLocalRotation(angle);
    }
};

engine::Routine Wander(engine::GameObject* self) {
    for (;;) {
        co_await engine::WaitSeconds{0.25};
        engine::Vec3 p = self->LocalPosition();
        p.y = -p.y;
        self->SetLocalPosition(p);
        co_await engine::NextFrame{};
    }
}

// Bounces inside a 10 × 6 field; hears its contacts.
class Bouncer : public engine::Component, public engine::ContactListener {
public:
    engine::Vec2 velocity;
    long contacts = 0;
    void FixedUpdate() override {
        const float dt = GetWorld().Time().deltaTime;
        engine::Vec3 p = Object().LocalPosition();
        p.x += velocity.x * dt;
        p.y += velocity.y * dt;
        if (p.x < -5 || p.x > 5) velocity.x = -velocity.x;
        if (p.y < -3 || p.y > 3) velocity.y = -velocity.y;
        Object().SetLocalPosition(p);
    }
    void OnTriggerEnter2D(const engine::Contact2D&) override { ++contacts; }
    void OnTriggerExit2D(const engine::Contact2D&) override { ++contacts; }
    void OnCollisionEnter2D(const engine::Contact2D&) override { ++contacts; }
    void OnCollisionExit2D(const engine::Contact2D&) override { ++contacts; }
};

void BuildScene(engine::World& world) {
    if (!world.Scenes().LoadSceneNow("Demo")) std::fprintf(stderr, "the demo scene is missing\n");

    engine::Canvas* canvas = engine::UIFactory::CreateCanvas(world, {"Bottom", "Top"});
    engine::GameObject& bottom = *canvas->Layer("Bottom");
    engine::UIFactory::CreateImage(bottom, "Panel", {600, 300});
    engine::UIFactory::CreateLabel(bottom, "阳光 150", "Sun", {200, 40});
    engine::UIFactory::CreateRichLabel(bottom, "<b>第一关</b> 开始", "Title", {400, 60});
    engine::UIFactory::CreateButton(*canvas->Layer("Top"), "Begin", "开始", {240, 60});

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(-5, 5), uy(-3, 3), uv(-2, 2);
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* o = world.CreateObject("bouncer");
        o->SetLocalPosition({ux(rng), uy(rng), 0});
        auto* c = o->AddComponent<engine::BoxCollider2D>();
        c->size = {0.4f, 0.4f};
        c->isTrigger = i % 3 == 0;
        o->AddComponent<Bouncer>()->velocity = {uv(rng), uv(rng)};
    }

    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* o = world.CreateObject("thing");
        o->SetLocalPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
        auto* spinner = o->AddComponent<Spinner>();
        spinner->StartRoutine(Wander(o));
        // A long tween per object keeps 1,000 tweens running through the whole measurement.
        engine::tween::LocalMoveX(o, 100.0f, 1000.0f).SetEase(engine::Ease::InOutSine);
    }
}

// Draws every frame off-screen (headless; a window draws itself) and takes the counts at the
// start and end of the measurement.
class DrawAndCount : public engine::AppModule {
public:
    explicit DrawAndCount(bool offscreen) : offscreen_(offscreen) {}
    void BeginFrame(engine::World&) override {
        if (frame_ == kWarmup) {
            cppBefore_ = g_allocations.load();
            sdlBefore_ = g_sdlAllocations.load();
            g_measuring = true;
        }
    }
    bool EndFrame(engine::World& world) override {
        if (offscreen_) {
            if (!target_) target_ = std::make_unique<engine::OffscreenRenderer>();
            if (!target_->Render(world)) ++failedFrames_;
        }
        if (++frame_ == kWarmup + kFrames) {
            cppDuring_ = g_allocations.load() - cppBefore_;
            sdlDuring_ = g_sdlAllocations.load() - sdlBefore_;
            g_measuring = false;
        }
        return true;
    }
    void Report(engine::World& world) const {
        const engine::Physics2D& physics = engine::Physics2D::Of(world);
        std::printf("%s frames: %d (%d failed), colliders: %zu, contacts now: %zu\n",
                    offscreen_ ? "off-screen" : "window", frame_, failedFrames_,
                    physics.ColliderCount(), physics.ContactCount());
        std::printf("routines: %zu, tweens: %zu\n", world.Routines().RunningCount(),
                    world.Tweens().ActiveCount());
        std::printf("heap allocations per frame: %g (C++ new), %g (SDL)\n",
                    static_cast<double>(cppDuring_) / kFrames,
                    static_cast<double>(sdlDuring_) / kFrames);
    }

private:
    bool offscreen_;
    std::unique_ptr<engine::OffscreenRenderer> target_;
    int frame_ = 0;
    int failedFrames_ = 0;
    long cppBefore_ = 0, sdlBefore_ = 0, cppDuring_ = 0, sdlDuring_ = 0;
};

#if LAWNGUARD_FRAME_ALLOC_BATTLE
void BattleCase() {
    constexpr int kCrowd = 1000;
    constexpr int kBattleWarmup = 900;  // 18 s: every pool has met its largest crowd
    engine::Log::SetConsoleEnabled(false);
    engine::World world;
    battle_bench::BattleScene battle(world, kCrowd, kCrowd);
    for (int i = 0; i < kBattleWarmup; ++i)
        battle.Step();
    const long before = g_allocations.load();
    g_measuring = true;
    for (int i = 0; i < kFrames; ++i)
        battle.Step();
    g_measuring = false;
    const long during = g_allocations.load() - before;
    engine::Log::SetConsoleEnabled(true);
    std::printf("battle frames: %d, zombies: %d (eating %d), bullets: %d, plants: 45\n", kFrames,
                battle.ZombieCount(), battle.EatingCount(), battle.BulletCount());
    std::printf("battle heap allocations per frame: %g (C++ new)\n",
                static_cast<double>(during) / kFrames);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, CountedFree);
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        window = window || arg == "--window";
        g_trace = g_trace || arg == "--trace";
    }
    if (!window) setenv("SDL_VIDEODRIVER", "dummy", 1);
    const std::filesystem::path user =
        std::filesystem::temp_directory_path() / "lawnguard-frame-alloc";
    engine::AppOptions options;
    options.headless = !window;
    options.dataDir = LAWNGUARD_BENCH_DATA_DIR;
    options.userDir = user;
    options.frames = kWarmup + kFrames;
    options.fixedDt = 1.0 / 60.0;
    options.seed = 1;
    int status = 0;
    {
        engine::Application app(options);
        auto counter = std::make_unique<DrawAndCount>(!window);
        DrawAndCount& count = *counter;
        app.AddModule(std::move(counter));
        status = app.Run(BuildScene);
        count.Report(app.GetWorld());
    }
    std::error_code ec;
    std::filesystem::remove_all(user, ec);
#if LAWNGUARD_FRAME_ALLOC_BATTLE
    BattleCase();
#endif
    return status;
}
