#pragma once
// The wave table as read from "ZombieWavesData.xml": its rows in file order.

#include <memory>
#include <vector>

#include "engine/xml/TableDocument.h"
#include "game/data/ZombieWavesInfo.h"

namespace game {

struct ZombieWavesData {
    using Row = ZombieWavesInfo;
    static constexpr engine::xml::TableShape kShape{"ZombieWavesData", "zombieWavesList",
                                                    "ZombieWavesInfo"};

    // Shared with GameDataMgr's keyed table, which holds the same row objects.
    std::vector<std::shared_ptr<const ZombieWavesInfo>> zombieWavesList;

    auto& Rows() { return zombieWavesList; }
    const auto& Rows() const { return zombieWavesList; }
};

}  // namespace game
