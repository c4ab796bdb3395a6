#pragma once
// The zombies of the current battle: creates them from the zombie table and their templates in
// "prefab/zombies", keeps the living ones in one list (in the order their templates finished
// loading; shooting plants keep a reference to this very list), answers the nearest zombie to a
// point, and raises E_MAP_ZOMBIES_DEAD (the removed zombie's position) whenever a removal leaves
// the list empty. The scene switch empties the list before every scene change; a zombie whose
// template arrives after that belonged to the battle that is gone and is not created.
//
// Nearest-zombie queries (every homing bullet asks every frame) go through a grid of the listed
// zombies' positions, rebuilt at the first query of each frame and whenever the list has changed,
// so a query looks at the zombies near the point instead of all of them. The distances it compares
// are the zombies' world positions at the moment of the query; the grid, and the position each of
// its entries was indexed at, only decide which zombies are worth reading and measuring, with a
// margin of a whole unit for zombies that moved since it was built (a zombie walks a few
// hundredths of a unit per frame; the house door moves it a tenth).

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
    // Zombies of the waves that died on the lawn (by plant, mine, fire or mower) and left the
    // list since it was last cleared: not the line-up's, not one that died in the house.
    int KilledCount() const { return killed_; }

    // A zombie that is going away without dying leaves the list. Nothing when no ZombieManager
    // exists (it is not created for this).
    static void Forget(BaseZombie* zombie);

private:
    friend class BaseManager<ZombieManager>;
    ZombieManager() = default;

    // --- the nearest-zombie index: a uniform grid over the zombies' bounding box ---
    struct Entry {  // 24 bytes
        engine::Ref<BaseZombie> zombie;
        uint32_t key;  // its place in the list's order when it was indexed: ties go to the lower
        uint32_t listing;  // the zombie's listings_ then: the entry stands for that listing only
        float x = 0.0f, y = 0.0f;  // where it was then (extras_: unused)
    };
    // A listed zombie that can be found, as the index build sees it.
    struct Found {
        uint32_t listIndex;
        uint32_t listing;
        float x, y;
        uint32_t cell = 0;
    };
    void Add(BaseZombie* zombie);
    bool IndexStale() const;
    void GatherListed();
    void BuildIndex();
    // Whether an index entry still stands for a listed zombie.
    static bool Current(const Entry& entry, BaseZombie*& zombie);
    int CellX(float x) const;
    int CellY(float y) const;

    std::vector<engine::Ref<BaseZombie>> zombies;
    // Counts ClearAllData calls: a template that arrives for an older battle is dropped.
    uint64_t battle_ = 0;

    // The grid is made once a frame. Zombies listed since are searched one by one (extras_), those
    // taken off are skipped (their mark); only a change to the list made from outside (its size
    // not what the additions and removals made here account for) or a clear makes it anew.
    uint64_t indexFrame_ = ~0ull;
    uint64_t indexBattle_ = ~0ull;
    size_t expectedSize_ = 0;
    uint32_t nextKey_ = 0;
    std::vector<Entry> extras_;
    int cellsX_ = 1, cellsY_ = 1;
    float minX_ = 0.0f, minY_ = 0.0f;
    float cellW_ = 1.0f, cellH_ = 1.0f;
    std::vector<uint32_t> cellStart_;  // by cell (y × cellsX_ + x), then one past the end
    std::vector<Entry> entries_;       // sorted by cell, list order within a cell
    std::vector<Found> found_;         // scratch of BuildIndex
    int pendingCreates = 0;
    int killed_ = 0;
};

}  // namespace game
