// BM_BattleFrame/N: one frame (one fixed physics step of 0.02 s) of a battle with N zombies walking
// and eating, N bullets in flight and 45 plants (5 × 9 full): the game logic, the contacts, the
// routines, tweens and animation, and no drawing (BattleScene.h). Near-linear growth means /4000
// costs at most about 4-5× /1000.
#include <benchmark/benchmark.h>

#include "bench/game/BattleScene.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"

namespace {

void BM_BattleFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Log::SetConsoleEnabled(false);
    engine::World world;
    battle_bench::BattleScene battle(world, n, n);
    for (auto _ : state)
        battle.Step();
    state.counters["zombies"] = battle.ZombieCount();
    state.counters["eating"] = battle.EatingCount();
    state.counters["bullets"] = battle.BulletCount();
    state.counters["contacts"] = static_cast<double>(engine::Physics2D::Of(world).ContactCount());
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_BattleFrame)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
