#pragma once
// The zombies of the current battle: creates them from the zombie table and their templates in
// "prefab/zombies", keeps the living ones in one list (in the order their templates finished
// loading; shooting plants keep a reference to this very list), answers the nearest zombie to a
// point, and raises E_MAP_ZOMBIES_DEAD (the removed zombie's position) whenever a removal leaves
// the list empty. The scene switch empties the list before every scene change.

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
    // (nothing when the parent is gone by then). Its row is random (0..4); createPos (0, 0, 0)
    // means a random entry point of that row. An unknown id logs "未找到僵尸配置id:<id>".
    void CreateZombie(int zombieId, engine::GameObject* parent, engine::Vec3 createPos,
                      bool display, int sortingOder);
    // Takes the zombie off the list (display is ignored); raises E_MAP_ZOMBIES_DEAD with its world
    // position when the list is then empty.
    void RemoveZombie(BaseZombie* zombie, bool display);
    // The nearest living zombie to pos within 12 units (strictly), in row (any row when row < 0);
    // ties keep the one earlier in the list. nullptr when there is none.
    BaseZombie* GetMinDistanceZombie(engine::Vec3 pos, int row);
    void ClearAllData();

private:
    friend class BaseManager<ZombieManager>;
    ZombieManager() = default;

    std::vector<engine::Ref<BaseZombie>> zombies;
};

}  // namespace game
