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
// Zombies per grid cell the index aims at, and its cells at most.
constexpr int kZombiesPerCell = 4;
constexpr int kMaxCells = 16384;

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
            Add(zombie);
        },
        false);
}

void ZombieManager::Add(BaseZombie* zombie) {
    zombies.emplace_back(zombie);
    zombie->listed_ = true;
    ++zombie->listings_;
    extras_.push_back({engine::Ref<BaseZombie>(zombie), nextKey_++, zombie->listings_});
    ++expectedSize_;
}

void ZombieManager::RemoveZombie(BaseZombie* zombie, bool /*display*/) {
    if (zombie == nullptr) return;
    auto it = std::find(zombies.begin(), zombies.end(), engine::Ref<BaseZombie>(zombie));
    if (it == zombies.end()) return;
    zombies.erase(it);
    zombie->listed_ = false;
    if (expectedSize_ > 0) --expectedSize_;
    if (zombie->isDead && !zombie->display && !zombie->enterHouse) ++killed_;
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
    for (const engine::Ref<BaseZombie>& z : zombies) {
        if (z) z->listed_ = false;
    }
    zombies.clear();
    pendingCreates = 0;  // what the ended battle still waits for is dropped on arrival
    extras_.clear();
    expectedSize_ = 0;
    killed_ = 0;
    ++battle_;
}

bool ZombieManager::IndexStale() const {
    const engine::World* world = engine::World::Current();
    const uint64_t frame = world != nullptr ? world->Time().frameCount : 0;
    return frame != indexFrame_ || battle_ != indexBattle_ || zombies.size() != expectedSize_;
}

bool ZombieManager::Current(const Entry& entry, BaseZombie*& zombie) {
    zombie = entry.zombie.Get();
    return zombie != nullptr && zombie->listed_ && zombie->listings_ == entry.listing;
}

void ZombieManager::GatherListed() {
    // One pass over the scattered zombies, reading each once and writing only those listed from
    // outside since (the list is public): entries whose object is gone leave (a zombie destroyed
    // before it ever woke cannot take itself off), and the positions of those that can be found
    // are copied into found_, which the rest of the build reads instead of the zombies. Their
    // keys are their places in the list.
    found_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < zombies.size(); ++i) {
        BaseZombie* z = zombies[i].Get();
        if (z == nullptr) continue;
        if (!z->listed_) {
            z->listed_ = true;
            ++z->listings_;
        }
        if (!z->isDead) {
            const engine::Vec3 p = z->Object().Position();
            if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
                found_.push_back({static_cast<uint32_t>(kept), z->listings_, p.x, p.y});
            }
        }
        zombies[kept++] = zombies[i];
    }
    zombies.resize(kept);
    expectedSize_ = zombies.size();
    extras_.clear();
    nextKey_ = static_cast<uint32_t>(zombies.size());
}

void ZombieManager::BuildIndex() {
    const size_t listed = zombies.size();
    GatherListed();
    if (zombies.size() != listed && zombies.empty()) {
        EventCenter::Instance().EventTrigger<engine::Vec3>(E_EventType::E_MAP_ZOMBIES_DEAD,
                                                           engine::Vec3{});
        GatherListed();  // whatever the event's handlers listed meanwhile
    }
    const engine::World* world = engine::World::Current();
    indexFrame_ = world != nullptr ? world->Time().frameCount : 0;
    indexBattle_ = battle_;

    // The bounding box of everyone that can be found.
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX;
    float minY = minX, maxY = -minX;
    for (const Found& f : found_) {
        minX = std::min(minX, f.x);
        maxX = std::max(maxX, f.x);
        minY = std::min(minY, f.y);
        maxY = std::max(maxY, f.y);
    }
    const int count = static_cast<int>(found_.size());
    // About kZombiesPerCell zombies a cell, the cells as square as the box allows.
    const int cells = std::clamp(count / kZombiesPerCell, 1, kMaxCells);
    const float width = count > 0 ? std::max(maxX - minX, 1e-3f) : 1.0f;
    const float height = count > 0 ? std::max(maxY - minY, 1e-3f) : 1.0f;
    cellsX_ =
        std::clamp(static_cast<int>(std::lround(std::sqrt(cells * width / height))), 1, cells);
    cellsY_ = std::max(1, (cells + cellsX_ - 1) / cellsX_);
    minX_ = count > 0 ? minX : 0.0f;
    minY_ = count > 0 ? minY : 0.0f;
    cellW_ = width / static_cast<float>(cellsX_);
    cellH_ = height / static_cast<float>(cellsY_);

    // Counting sort by cell; within a cell the list order is kept.
    const size_t cellCount = static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsY_);
    // Room for the most cells a crowd of this size can be given whatever the shape of its box
    // (cellsX_ × cellsY_ stays below twice `cells`), so a crowd of steady size never grows the
    // table again however it moves.
    const size_t mostCells = 2 * static_cast<size_t>(cells) + 1;
    if (cellStart_.capacity() < mostCells) cellStart_.reserve(mostCells);
    cellStart_.assign(cellCount + 1, 0);
    for (Found& f : found_) {
        f.cell = static_cast<uint32_t>(CellY(f.y) * cellsX_ + CellX(f.x));
        ++cellStart_[f.cell + 1];
    }
    for (size_t c = 0; c < cellCount; ++c)
        cellStart_[c + 1] += cellStart_[c];
    entries_.resize(found_.size());
    for (const Found& f : found_)
        entries_[cellStart_[f.cell]++] = {zombies[f.listIndex], f.listIndex, f.listing, f.x, f.y};
    // The fill advanced every start to the next cell's: shift back by one.
    for (size_t c = cellCount; c > 0; --c)
        cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
}

int ZombieManager::CellX(float x) const {
    const float f = std::isfinite(x) ? (x - minX_) / cellW_ : 0.0f;
    return static_cast<int>(std::clamp(f, 0.0f, static_cast<float>(cellsX_ - 1)));
}

int ZombieManager::CellY(float y) const {
    const float f = std::isfinite(y) ? (y - minY_) / cellH_ : 0.0f;
    return static_cast<int>(std::clamp(f, 0.0f, static_cast<float>(cellsY_ - 1)));
}

BaseZombie* ZombieManager::GetMinDistanceZombie(engine::Vec3 pos, int row) {
    if (zombies.empty()) return nullptr;
    if (IndexStale()) BuildIndex();
    BaseZombie* best = nullptr;
    float bestDistance = GameDef::MapWidth;
    uint32_t bestKey = std::numeric_limits<uint32_t>::max();
    // A candidate must come strictly inside the 12-unit limit, or tie the best found so far.
    auto hopeless = [&](float lowerBound) {
        return lowerBound > bestDistance || (best == nullptr && lowerBound >= bestDistance);
    };
    auto consider = [&](const Entry& entry) {
        BaseZombie* z = nullptr;
        if (!Current(entry, z) || z->isDead || (row >= 0 && z->row != row)) return;
        const float d = Distance(z->Object().Position(), pos);
        const bool better = best == nullptr
                                ? d < bestDistance
                                : d < bestDistance || (d == bestDistance && entry.key < bestKey);
        if (better) {
            best = z;
            bestDistance = d;
            bestKey = entry.key;
        }
    };
    auto scan = [&](int cx, int cy) {
        const size_t cell =
            static_cast<size_t>(cy) * static_cast<size_t>(cellsX_) + static_cast<size_t>(cx);
        for (uint32_t e = cellStart_[cell]; e < cellStart_[cell + 1]; ++e) {
            // Where the zombie was when the grid was made tells, with the margin, whether it can
            // be near enough to matter: only then is the zombie itself read (a cache miss each).
            const Entry& entry = entries_[e];
            const float dx = entry.x - pos.x, dy = entry.y - pos.y;
            if (hopeless(std::sqrt(dx * dx + dy * dy) - kIndexMargin)) continue;
            consider(entry);
        }
    };
    for (const Entry& entry : extras_)
        consider(entry);
    // Rings of cells around the one nearest the point: every cell of ring k lies at least k - 1
    // cells away along one axis, less the margin for zombies that moved since the grid was made.
    const int cx = CellX(pos.x), cy = CellY(pos.y);
    const float step = std::min(cellW_, cellH_);
    const int rings = std::max(cellsX_, cellsY_);
    for (int k = 0; k <= rings; ++k) {
        const float lowerBound = std::max(0.0f, static_cast<float>(k - 1) * step - kIndexMargin);
        if (k > 0 && hopeless(lowerBound)) break;
        const int x0 = cx - k, x1 = cx + k, y0 = cy - k, y1 = cy + k;
        for (int y = std::max(y0, 0); y <= std::min(y1, cellsY_ - 1); ++y) {
            if (y == y0 || y == y1) {
                for (int x = std::max(x0, 0); x <= std::min(x1, cellsX_ - 1); ++x)
                    scan(x, y);
            } else {
                if (x0 >= 0) scan(x0, y);
                if (x1 < cellsX_) scan(x1, y);
            }
        }
    }
    return best;
}

}  // namespace game
