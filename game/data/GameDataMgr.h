#pragma once
// The four configuration tables, read from the data folder the first time anybody asks for the
// instance, and then kept unchanged for the run:
//
//   for (const auto& stage : GameDataMgr::Instance().stageData.stageInfoList) ...   file order
//   auto it = GameDataMgr::Instance().zombieDataDic.find(id);                      by id
//
// Each table is held twice: as the list in file order (what the stage list and the "all stages
// unlocked" plant list walk) and as a table keyed by id that shares the same row objects.
//
// Loading reads stages, zombies, waves and plants, in that order. If any file cannot be read, or
// a table repeats an id, the constructor throws TableLoadError (after logging the file and what
// was wrong), no instance is kept, and the next Instance() tries the whole load again.

#include <memory>
#include <unordered_map>

#include "game/core/BaseManager.h"
#include "game/data/PlantData.h"
#include "game/data/StageData.h"
#include "game/data/ZombieData.h"
#include "game/data/ZombieWavesData.h"

namespace game {

class GameDataMgr : public BaseManager<GameDataMgr> {
public:
    template <class Row>
    using Dic = std::unordered_map<int, std::shared_ptr<const Row>>;

    StageData stageData;
    Dic<StageInfo> stageDataDic;

private:
    ZombieData zombieData;

public:
    Dic<ZombieInfo> zombieDataDic;

private:
    ZombieWavesData zombieWavesData;

public:
    Dic<ZombieWavesInfo> zombieWavesDataDic;

    PlantData plantData;
    Dic<PlantInfo> plantDataDic;

private:
    friend class BaseManager<GameDataMgr>;
    GameDataMgr();

    template <class Table>
    static void Load(Table& table, Dic<typename Table::Row>& dic);
};

}  // namespace game
