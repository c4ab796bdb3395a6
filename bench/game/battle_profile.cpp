// The battle of BM_BattleFrame (bench/game/BattleScene.h) for profilers: builds the battle with N
// zombies and N bullets, steps it through a warm-up, then steps FRAMES frames inside
// MeasuredFrames, which is never inlined so that callgrind can count only those frames:
//   valgrind --tool=callgrind --collect-atstart=no --cache-sim=yes
//       --toggle-collect='battle_bench::MeasuredFrames(*)' build/bench/battle_profile 4000 200
// Instruction and simulated cache-miss counts are repeatable from run to run, unlike wall times
// on a shared machine; the wall time per frame is printed too, for runs outside a profiler.
//   battle_profile [N=1000] [FRAMES=200] [WARMUP=100]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/game/BattleScene.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"

namespace battle_bench {

[[gnu::noinline]] void MeasuredFrames(BattleScene& battle, int frames) {
    for (int i = 0; i < frames; ++i)
        battle.Step();
}

}  // namespace battle_bench

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 200;
    const int warmup = argc > 3 ? std::atoi(argv[3]) : 100;
    if (n <= 0 || frames <= 0 || warmup < 0) {
        std::fprintf(stderr, "usage: battle_profile [N>0] [FRAMES>0] [WARMUP>=0]\n");
        return 2;
    }
    engine::Log::SetConsoleEnabled(false);
    engine::World world;
    battle_bench::BattleScene battle(world, n, n);
    for (int i = 0; i < warmup; ++i)
        battle.Step();
    const auto start = std::chrono::steady_clock::now();
    battle_bench::MeasuredFrames(battle, frames);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    engine::Log::SetConsoleEnabled(true);
    std::printf(
        "N=%d frames=%d: %.3f ms a frame; zombies %d (eating %d), bullets %d, contacts %zu\n", n,
        frames, took.count() / frames, battle.ZombieCount(), battle.EatingCount(),
        battle.BulletCount(), engine::Physics2D::Of(world).ContactCount());
    return 0;
}
