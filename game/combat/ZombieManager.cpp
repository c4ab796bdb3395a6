#include "game/combat/ZombieManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/GameDef.h"
#include "game/combat/BaseZombie.h"
#include "game/core/EventCenter.h"
#include "game/core/PoolMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/data/StageMapUtils.h"
#include "game/resources/ABResMgr.h"

namespace game {
namespace {

// How far a zombie may have moved since the index was built and still be found where it was.
constexpr float kIndexMargin = 1.0f;
// Zombies per index cell the index aims at, and its cells per group at most.
constexpr int kZombiesPerCell = 4;
constexpr int kMaxCells = 1024;

float Distance(engine::Vec3 a, engine::Vec3 b) {
    return (a - b).Length();
}

}  // namespace

void ZombieManager::CreateZombie(int zombieId, engine::GameObject* parent, engine::Vec3 createPos,
                                 bool display, int sortingOder) {
    const auto& table = GameDataMgr::Instance().zombieDataDic;
    auto found = table.find(zombieId);
    if (found == table.end() || found->second == nullptr) {
        engine::Log::Error("未找到僵尸配置id:" + std::to_string(zombieId));
        return;
    }
    std::shared_ptr<const ZombieInfo> info = found->second;
    const int row = StageMapUtils::ROW_MAX > 0 && engine::World::Current() != nullptr
                        ? engine::World::Current()->Rng().Range(0, StageMapUtils::ROW_MAX)
                        : 0;
    const float lengthSquared =
        createPos.x * createPos.x + createPos.y * createPos.y + createPos.z * createPos.z;
    const engine::Vec3 position =
        lengthSquared < 1e-10f ? StageMapUtils::SetZombiePos(row) : createPos;
    const engine::ObjectRef parentRef(parent);
    const bool hadParent = parent != nullptr;
    const uint64_t battle = battle_;
    ++pendingCreates;
    ABResMgr::Instance().LoadResAsync<engine::ObjectTemplate>(
        AbName, info->resName,
        [this, info, row, position, parentRef, hadParent, battle, display,
         sortingOder](std::shared_ptr<engine::ObjectTemplate> objTemplate) {
            if (battle == battle_ && pendingCreates > 0) --pendingCreates;
            if (objTemplate == nullptr) return;  // the loader said why
            // Asked for by a battle that has ended, or its parent went with it.
            if (battle != battle_ || (hadParent && !parentRef)) return;
            engine::GameObject* obj = PoolMgr::Instance().GetObj(*objTemplate, parentRef.Get());
            if (obj == nullptr) return;
            auto* zombie = obj->GetComponent<BaseZombie>();
            if (zombie == nullptr) {
                engine::Log::Error("Zombie template " + objTemplate->Name() +
                                   " has no BaseZombie: not created");
                PoolMgr::Instance().Recycle(obj);
                return;
            }
            obj->SetPosition(position);
            zombie->display = display;
            zombie->InitInfo(*info);
            zombie->SetSortingOder(sortingOder);
            zombie->row = row;
            zombie->col = 0;
            // Listed once it is complete: nobody can see it in between.
            zombies.emplace_back(zombie);
            ++version_;
        },
        false);
}

void ZombieManager::RemoveZombie(BaseZombie* zombie, bool /*display*/) {
    if (zombie == nullptr) return;
    const engine::Ref<BaseZombie> ref(zombie);
    const size_t before = zombies.size();
    // The zombie, and any entry whose object is gone (it could never leave the list otherwise).
    std::erase_if(zombies, [&](const engine::Ref<BaseZombie>& z) { return z == ref || !z; });
    if (zombies.size() == before) return;
    ++version_;
    if (zombies.empty()) {
        EventCenter::Instance().EventTrigger<engine::Vec3>(E_EventType::E_MAP_ZOMBIES_DEAD,
                                                           zombie->Object().Position());
    }
}

void ZombieManager::Forget(BaseZombie* zombie) {
    if (InstanceIsNull()) return;
    Instance().RemoveZombie(zombie, false);
}

void ZombieManager::ClearAllData() {
    zombies.clear();
    pendingCreates = 0;  // what the ended battle still waits for is dropped on arrival
    ++battle_;
    ++version_;
}

bool ZombieManager::IndexStale() const {
    const engine::World* world = engine::World::Current();
    const uint64_t frame = world != nullptr ? world->Time().frameCount : 0;
    return frame != indexFrame_ || version_ != indexVersion_ || zombies.size() != indexSize_ ||
           static_cast<const void*>(zombies.data()) != indexData_;
}

void ZombieManager::BuildIndex() {
    const engine::World* world = engine::World::Current();
    indexFrame_ = world != nullptr ? world->Time().frameCount : 0;
    indexVersion_ = version_;
    indexSize_ = zombies.size();
    indexData_ = zombies.data();

    placed_.clear();
    float minX = std::numeric_limits<float>::infinity();
    float maxX = -std::numeric_limits<float>::infinity();
    for (int g = 0; g < kGroups; ++g) {
        groupCount_[g] = 0;
        minY_[g] = std::numeric_limits<float>::infinity();
        maxY_[g] = -std::numeric_limits<float>::infinity();
    }
    // First pass: where everyone is. The cell is filled in once the x range is known; until then
    // it holds the group.
    for (size_t i = 0; i < zombies.size(); ++i) {
        const BaseZombie* z = zombies[i].Get();
        if (z == nullptr || z->isDead) continue;
        const engine::Vec3 p = z->Object().Position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        const int group = z->row >= 0 && z->row < kGroups - 1 ? z->row : kGroups - 1;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY_[group] = std::min(minY_[group], p.y);
        maxY_[group] = std::max(maxY_[group], p.y);
        ++groupCount_[group];
        placed_.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(group)});
    }
    const int count = static_cast<int>(placed_.size());
    cellCount_ = std::clamp(count / kZombiesPerCell, 1, kMaxCells);
    minX_ = count > 0 ? minX : 0.0f;
    const float range = count > 0 ? maxX - minX : 0.0f;
    cellWidth_ = range > 0.0f ? range / static_cast<float>(cellCount_) : 1.0f;

    const size_t cells = static_cast<size_t>(kGroups) * static_cast<size_t>(cellCount_);
    cellStart_.assign(cells + 1, 0);
    for (Placed& p : placed_) {
        const float x = zombies[p.order]->Object().Position().x;
        const auto cell = static_cast<int>(
            std::clamp((x - minX_) / cellWidth_, 0.0f, static_cast<float>(cellCount_ - 1)));
        p.cell = p.cell * static_cast<uint32_t>(cellCount_) + static_cast<uint32_t>(cell);
        ++cellStart_[p.cell + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    entries_.resize(placed_.size());
    // Counting sort into the cells; within a cell the list order is kept.
    std::vector<uint32_t>& next = cellStart_;
    for (const Placed& p : placed_) {
        entries_[next[p.cell]++] = {zombies[p.order], p.order};
    }
    // The fill advanced every start to the next cell's: shift back by one.
    for (size_t c = cells; c > 0; --c)
        cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
}

void ZombieManager::SearchGroup(int group, engine::Vec3 pos, int row, BaseZombie*& best,
                                float& bestDistance, uint32_t& bestOrder) const {
    if (groupCount_[group] == 0) return;
    // No zombie of the group can be nearer than this (the index may be a little out of date).
    auto outside = [](float v, float lo, float hi) {
        return v < lo ? lo - v : (v > hi ? v - hi : 0.0f);
    };
    const float dy = outside(pos.y, minY_[group] - kIndexMargin, maxY_[group] + kIndexMargin);
    // A candidate must come strictly inside the 12-unit limit, or tie the best found so far.
    auto hopeless = [&](float lowerBound) {
        return lowerBound > bestDistance || (best == nullptr && lowerBound >= bestDistance);
    };
    if (hopeless(dy)) return;

    const int last = cellCount_ - 1;
    const float inf = std::numeric_limits<float>::infinity();
    auto cellBound = [&](int c) {
        const float lo = c == 0 ? -inf : minX_ + static_cast<float>(c) * cellWidth_ - kIndexMargin;
        const float hi =
            c == last ? inf : minX_ + static_cast<float>(c + 1) * cellWidth_ + kIndexMargin;
        const float dx = outside(pos.x, lo, hi);
        return std::sqrt(dx * dx + dy * dy);
    };
    auto scan = [&](int c) {
        const size_t base = static_cast<size_t>(group) * static_cast<size_t>(cellCount_);
        for (uint32_t e = cellStart_[base + c]; e < cellStart_[base + c + 1]; ++e) {
            BaseZombie* z = entries_[e].zombie.Get();
            if (z == nullptr || z->isDead || (row >= 0 && z->row != row)) continue;
            const float d = Distance(z->Object().Position(), pos);
            const uint32_t order = entries_[e].order;
            const bool better = best == nullptr
                                    ? d < bestDistance
                                    : d < bestDistance || (d == bestDistance && order < bestOrder);
            if (better) {
                best = z;
                bestDistance = d;
                bestOrder = order;
            }
        }
    };

    const float fromMin = std::isfinite(pos.x) ? (pos.x - minX_) / cellWidth_ : 0.0f;
    const int start = static_cast<int>(std::clamp(fromMin, 0.0f, static_cast<float>(last)));
    bool leftOpen = true, rightOpen = true;
    for (int k = 0; leftOpen || rightOpen; ++k) {
        if (leftOpen) {
            const int c = start - k;
            if (c < 0 || hopeless(cellBound(c))) {
                leftOpen = false;
            } else {
                scan(c);
            }
        }
        if (rightOpen && k > 0) {
            const int c = start + k;
            if (c > last || hopeless(cellBound(c))) {
                rightOpen = false;
            } else {
                scan(c);
            }
        }
    }
}

BaseZombie* ZombieManager::GetMinDistanceZombie(engine::Vec3 pos, int row) {
    if (zombies.empty()) return nullptr;
    if (IndexStale()) BuildIndex();
    BaseZombie* best = nullptr;
    float bestDistance = GameDef::MapWidth;
    uint32_t bestOrder = std::numeric_limits<uint32_t>::max();
    if (row < 0) {
        for (int g = 0; g < kGroups; ++g)
            SearchGroup(g, pos, row, best, bestDistance, bestOrder);
    } else {
        SearchGroup(row < kGroups - 1 ? row : kGroups - 1, pos, row, best, bestDistance, bestOrder);
    }
    return best;
}

}  // namespace game
