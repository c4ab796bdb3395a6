// One case of bench/render_cpu: runs in a window and prints the CPU seconds (user and system, all
// of the process's threads: the GL driver's too) spent over a number of presented frames, after
// frames that let the screen settle (loads, rasterising):
//   render_cpu_probe title   USER_DIR [WARMUP [FRAMES [SHOT]]]   the game's title screen
//   render_cpu_probe battle  USER_DIR [WARMUP [FRAMES [SHOT]]]   a full battle (below)
//   render_cpu_probe minimal [WARMUP [FRAMES]]                   one full-window texture a frame
// SHOT: a PNG the last frame is saved to (the game's --screenshot), to see what was measured.
// Output: "cpu: S s over N frames in R s"; status 1 when the window could not be had. The game's
// cases also print, averaged over the measured frames, what the device was asked to shade (in
// windows' worth of pixels: 1.00 is the window's area once) and how many draws that took:
//   "fill: F windows a frame (blended B, unblended U), D draws, T texture switches, C commands
//    (S of them one copy), R rasterised over the N frames, target WxH"
//
// The minimal program is the least a game can draw: the same window (1280 × 720 points,
// resizable, high density), an accelerated vsynced renderer, one texture as large as the window
// copied and presented each frame, held to the display's refresh rate as the game's frames are
// (drivers that report vsync and return at once, as Xvfb's GL does, would otherwise spin).
//
// The full battle: the shipped battle scene with its HUD, the card bar dealt, 45 plants of the
// shipped templates on the lawn (a column of each of nine kinds: shooters of every bullet, the
// converting pepper and a blocker), 100 zombies of the six shipped kinds crowding the lawn's
// right end and the yard (held there by the last column of plants), and 200 bullets in flight
// from where the shooters stand, both topped up every frame as they die or land (new zombies walk
// in from the yard's edge), so every frame is a full one. The plants are given hit points enough
// to last.
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderStats.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/RegisterAudio.h"
#include "game/battle/CameraMove.h"
#include "game/battle/GameMain.h"
#include "game/battle/PlantManager.h"
#include "game/battle/RegisterBattle.h"
#include "game/combat/BaseBullet.h"
#include "game/combat/BasePlant.h"
#include "game/combat/BaseZombie.h"
#include "game/combat/RegisterCombat.h"
#include "game/combat/ZombieCreate.h"
#include "game/combat/ZombieManager.h"
#include "game/core/EventCenter.h"
#include "game/core/PoolMgr.h"
#include "game/core/PoolObj.h"
#include "game/data/GameDataMgr.h"
#include "game/data/PlantUtils.h"
#include "game/data/StageManager.h"
#include "game/data/StageMapUtils.h"
#include "game/resources/RegisterResources.h"
#include "game/ui/RegisterUI.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

struct Meter {
    int warmup = 180;
    int frames = 600;
    int seen = 0;
    double cpuStart = 0.0;
    std::chrono::steady_clock::time_point realStart;
    bool done = false;
    engine::FrameFill sum;  // over the measured frames, when the game's frames are measured

    // After each frame (`last`: the frame drawn before it, if known): true once the measured
    // frames are over (the result printed).
    bool Frame(const engine::FrameFill* last = nullptr) {
        ++seen;
        if (seen > warmup && last != nullptr) Add(*last);
        if (seen == warmup) {
            cpuStart = CpuSeconds();
            realStart = std::chrono::steady_clock::now();
        } else if (seen == warmup + frames) {
            const double real =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
            std::printf("cpu: %.3f s over %d frames in %.2f s\n", CpuSeconds() - cpuStart, frames,
                        real);
            if (last != nullptr) PrintFill();
            std::fflush(stdout);
            done = true;
        }
        return done;
    }

    void Add(const engine::FrameFill& f) {
        sum.blended += f.blended;
        sum.opaque += f.opaque;
        sum.draws += f.draws;
        sum.textureSwitches += f.textureSwitches;
        sum.rasters += f.rasters;
        sum.commands += f.commands;
        sum.staticCommands += f.staticCommands;
        sum.targetW = f.targetW;
        sum.targetH = f.targetH;
    }

    void PrintFill() const {
        const double n = frames, window = static_cast<double>(sum.targetW) * sum.targetH;
        if (window <= 0.0) return;
        std::printf(
            "fill: %.2f windows a frame (blended %.2f, unblended %.2f), %.0f draws, %.0f texture "
            "switches, %.0f commands (%.0f of them one copy), %d rasterised over the %d frames, "
            "target %dx%d\n",
            sum.Shaded() / window / n, sum.blended / window / n, sum.opaque / window / n,
            sum.draws / n, sum.textureSwitches / n, static_cast<double>(sum.commands) / n,
            static_cast<double>(sum.staticCommands) / n, sum.rasters, frames, sum.targetW,
            sum.targetH);
    }
};

int RunMinimal(Meter meter) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "minimal: no window or renderer: %s\n", SDL_GetError());
        return 1;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y * w + x)] = 0xFF000000u | static_cast<Uint32>(x ^ y);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
    SDL_DisplayMode mode{};
    const int hz =
        SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const auto minFrame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / hz));
    auto last = std::chrono::steady_clock::now();
    while (!meter.done) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        const auto due = last + minFrame;
        if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
        last = std::chrono::steady_clock::now();
        meter.Frame();
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Keeps the battle full: 100 zombies and 200 bullets, topped up before each frame's moves.
class FullBattle : public engine::Component {
public:
    static constexpr int kZombies = 100;
    static constexpr int kBullets = 200;
    static constexpr int kRows = 5;
    static constexpr int kCols = 9;

    void Build() {
        engine::World& world = GetWorld();
        engine::Assets& assets = engine::Assets::Of(world);
        // A column of each kind, as a busy lawn looks.
        const int kinds[kCols] = {1, 6, 7, 8, 10, 11, 13, 9, 3};
        game::GameMain* main = game::GameMain::Instance();
        for (int col = 0; col < kCols; ++col) {
            auto info = game::PlantUtils::GetPlantInfoById(kinds[col]);
            if (!info) continue;
            auto plant = assets.LoadNow<engine::ObjectTemplate>("prefab/plants", info->prefab);
            if (!plant) continue;
            game::PlantInfo tough = *info;
            tough.hp = 1'000'000'000;
            for (int row = 0; row < kRows; ++row) {
                engine::GameObject* obj = plant->Instantiate(nullptr);
                auto* base = obj->GetComponent<game::BasePlant>();
                base->InitInfo(tough);
                obj->SetPosition(game::StageMapUtils::SetPlantPos(row, col));
                game::PlantManager::Instance().PutPlant(row, col, base, main->plantNode.Get());
            }
        }
        for (const char* name : {"BerryBullet", "FrostBullet", "EmberBullet", "PineconeBullet",
                                 "FireflyBullet", "ThornBullet"}) {
            if (auto t = assets.LoadNow<engine::ObjectTemplate>("prefab/component", name))
                bulletKinds_.push_back(t);
        }
        for (const auto& [id, info] : game::GameDataMgr::Instance().zombieDataDic) {
            if (auto t = assets.LoadNow<engine::ObjectTemplate>("prefab/zombies", info->resName))
                zombieKinds_.emplace_back(info, t);
        }
        // The crowd on the lawn's right end and in the yard, as a wave arrives: the last column
        // of plants holds it there.
        std::uniform_real_distribution<float> anywhere(2.2f, 4.8f);
        for (int i = 0; i < kZombies; ++i)
            Spawn(anywhere(rng_));
        TopUpBullets();
    }

    void Update() override {
        // The battle begins once every component of the scene has started (and listens).
        if (!begun_) {
            begun_ = true;
            game::EventCenter::Instance().EventTrigger(game::E_EventType::E_GAME_BEGIN);
        }
        auto& zombies = game::ZombieManager::Instance().Zombies();
        std::uniform_real_distribution<float> entry(4.6f, 5.6f);
        while (static_cast<int>(zombies.size()) < kZombies)
            Spawn(entry(rng_));
        TopUpBullets();
    }

private:
    // A zombie of a random kind walking in its row from x, off the pool as the spawner's are.
    void Spawn(float x) {
        if (zombieKinds_.empty()) return;
        const int row = std::uniform_int_distribution<int>(0, kRows - 1)(rng_);
        const auto& [info, t] =
            zombieKinds_[std::uniform_int_distribution<size_t>(0, zombieKinds_.size() - 1)(rng_)];
        game::GameMain* main = game::GameMain::Instance();
        engine::GameObject* obj = game::PoolMgr::Instance().GetObj(*t, main->zombieNode.Get());
        obj->SetPosition({x, 2.0f - static_cast<float>(row), 0.0f});
        auto* z = obj->GetComponent<game::BaseZombie>();
        z->display = false;
        z->InitInfo(*info);
        z->SetSortingOder(111 + (order_++ % 400));
        z->SetRowAndCol(row, 0);
        game::ZombieManager::Instance().Zombies().emplace_back(z);
    }

    void TopUpBullets() {
        std::erase_if(bullets_, [](const engine::Ref<game::BaseBullet>& b) {
            return !b || b->IsSpent() || !b->Object().ActiveSelf();
        });
        if (bulletKinds_.empty()) return;
        game::GameMain* main = game::GameMain::Instance();
        // Where the shooters stand: a bullet flies a while before it meets the crowd.
        std::uniform_real_distribution<float> x(-4.3f, 0.5f);
        std::uniform_int_distribution<int> row(0, kRows - 1);
        std::uniform_int_distribution<size_t> kind(0, bulletKinds_.size() - 1);
        while (static_cast<int>(bullets_.size()) < kBullets) {
            const int r = row(rng_);
            engine::GameObject* obj =
                game::PoolMgr::Instance().GetObj(*bulletKinds_[kind(rng_)], main->bulletNode.Get());
            obj->SetPosition({x(rng_), 2.0f - static_cast<float>(r) + 0.35f, 0.0f});
            auto* b = obj->GetComponent<game::BaseBullet>();
            b->InitInfo(r);
            bullets_.emplace_back(b);
        }
    }

    std::mt19937_64 rng_{7};
    int order_ = 0;
    bool begun_ = false;
    std::vector<
        std::pair<std::shared_ptr<const game::ZombieInfo>, std::shared_ptr<engine::ObjectTemplate>>>
        zombieKinds_;
    std::vector<std::shared_ptr<engine::ObjectTemplate>> bulletKinds_;
    std::vector<engine::Ref<game::BaseBullet>> bullets_;
};

// The shipped battle scene on the lawn, its opening and the hand's selection skipped.
void StartBattle(engine::World& world) {
    game::StageManager::Instance();
    game::EventCenter::Instance().EventTrigger(game::E_EventType::E_SELECT_STAGE, 1);
    if (!world.Scenes().LoadSceneNow("GameScene")) return;
    if (auto* pan = world.FindComponent<game::CameraMove>()) world.DestroyImmediate(pan);
    if (auto* waves = world.FindComponent<game::ZombieCreate>()) world.DestroyImmediate(waves);
    game::PlantManager::Instance().SetPlayerSelectPlants({1, 6, 7, 8, 10, 11, 13, 9});
    world.CreateObject("FullBattle")->AddComponent<FullBattle>()->Build();
}

int RunGame(const std::string& which, const std::string& userDir, Meter meter,
            const std::string& shot) {
    engine::AppOptions options;
    options.screenshot = shot;
    options.dataDir = LAWNGUARD_BENCH_DATA_DIR;
    options.userDir = userDir;
    options.seed = 1;
    auto* m = new Meter(meter);  // lives to the end of the run
    return engine::Application::Main(options, {}, [which, m](engine::World& world) {
        game::PoolObj::Register();
        game::RegisterAudio();
        game::RegisterBattle();
        game::RegisterCombat();
        game::RegisterResources();
        game::RegisterUI();
        auto& stats = world.AddService<engine::RenderStats>();
        world.AddPhaseHook(engine::FramePhase::Render, [m, &world, &stats] {
            if (m->Frame(stats.frames > 0 ? &stats.last : nullptr)) world.RequestQuit();
        });
        if (which == "title") {
            world.Scenes().LoadSceneNow("LaunchScene");
        } else {
            StartBattle(world);
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "";
    Meter meter;
    const int firstNumber = which == "minimal" ? 2 : 3;
    if (argc > firstNumber) meter.warmup = std::atoi(argv[firstNumber]);
    if (argc > firstNumber + 1) meter.frames = std::atoi(argv[firstNumber + 1]);
    if (which == "minimal") return RunMinimal(meter);
    if ((which == "title" || which == "battle") && argc > 2) {
        return RunGame(which, argv[2], meter, argc > 5 ? argv[5] : "");
    }
    std::fprintf(stderr,
                 "usage: render_cpu_probe title|battle USER_DIR [WARMUP [FRAMES [SHOT]]]\n"
                 "       render_cpu_probe minimal [WARMUP [FRAMES]]\n");
    return 2;
}
