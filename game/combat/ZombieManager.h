#pragma once
// The zombies of the current battle: creates them from the zombie table and their templates in
// "prefab/zombies", keeps the living ones in one list (in the order their templates finished
// loading; shooting plants keep a reference to this very list), answers the nearest zombie to a
// point, and raises E_MAP_ZOMBIES_DEAD (the removed zombie's position) whenever a removal leaves
// the list empty. The scene switch empties the list before every scene change; a zombie whose
// template arrives after that belonged to the battle that is gone and is not created.
//
// Nearest-zombie queries (every homing bullet asks every frame) go through an index of the list
// by row and by x, rebuilt at the first query of each frame and whenever the list has changed, so
// a query looks at the zombies near the point instead of all of them. The distances it compares
// are the zombies' world positions at the moment of the query; the index only decides which
// zombies are worth measuring, with a margin of a whole unit for zombies that moved since it was
// built (a zombie walks a few hundredths of a unit per frame).

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/BaseManager.h"

namespace engine {
class GameObject;
}

namespace game {

class BaseZombie;

class ZombieManager : public BaseManager<ZombieManager> {
public:
    static constexpr std::string_view AbName = "prefab/zombies";

    // The living zombies (display zombies included). Never replaced during a battle.
    std::vector<engine::Ref<BaseZombie>>& Zombies() { return zombies; }

    // Asks for a zombie of the table id; it is created under parent once its template has loaded
    // (nothing when the parent is gone by then, or the list was cleared meanwhile). Its row is
    // random (0..4); createPos (0, 0, 0) means a random entry point of that row. An unknown id logs
    // "未找到僵尸配置id:<id>".
    void CreateZombie(int zombieId, engine::GameObject* parent, engine::Vec3 createPos,
                      bool display, int sortingOder);
    // Takes the zombie off the list (display is ignored); raises E_MAP_ZOMBIES_DEAD with its world
    // position when that removal leaves the list empty. Entries whose object is gone are dropped
    // with it.
    void RemoveZombie(BaseZombie* zombie, bool display);
    // The nearest living zombie to pos within 12 units (strictly), in row (any row when row < 0);
    // ties keep the one earlier in the list. nullptr when there is none.
    BaseZombie* GetMinDistanceZombie(engine::Vec3 pos, int row);
    // Empties the list (nothing is destroyed: the scene's objects go with the scene).
    void ClearAllData();
    // Zombies asked for whose template has not arrived yet (the wave spawner waits for them
    // before it counts a stage as cleared).
    int PendingCount() const { return pendingCreates; }

    // A zombie that is going away without dying leaves the list. Nothing when no ZombieManager
    // exists (it is not created for this).
    static void Forget(BaseZombie* zombie);

private:
    friend class BaseManager<ZombieManager>;
    ZombieManager() = default;

    // --- the nearest-zombie index ---
    struct Entry {
        engine::Ref<BaseZombie> zombie;
        uint32_t order;  // place in the list when the index was built: ties go to the lower
    };
    bool IndexStale() const;
    void BuildIndex();
    // Searches one group of the index (a row, or the zombies of no lawn row).
    void SearchGroup(int group, engine::Vec3 pos, int row, BaseZombie*& best, float& bestDistance,
                     uint32_t& bestOrder) const;

    std::vector<engine::Ref<BaseZombie>> zombies;
    // Counts ClearAllData calls: a template that arrives for an older battle is dropped.
    uint64_t battle_ = 0;

    static constexpr int kGroups = 6;  // rows 0..4, and one for any other row
    uint64_t version_ = 0;             // counts list changes made here
    uint64_t indexVersion_ = ~0ull;
    uint64_t indexFrame_ = ~0ull;
    size_t indexSize_ = 0;
    const void* indexData_ = nullptr;
    int cellCount_ = 1;  // cells per group along x
    float minX_ = 0.0f;
    float cellWidth_ = 1.0f;
    float minY_[kGroups] = {};
    float maxY_[kGroups] = {};
    int groupCount_[kGroups] = {};
    std::vector<uint32_t> cellStart_;  // by group × cell, then one past the end
    std::vector<Entry> entries_;       // sorted by group and cell
    struct Placed {
        uint32_t order;
        uint32_t cell;  // group × cellCount_ + cell
    };
    std::vector<Placed> placed_;  // scratch of BuildIndex
    int pendingCreates = 0;
};

}  // namespace game
