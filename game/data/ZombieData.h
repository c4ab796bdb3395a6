#pragma once
// The zombie table as read from "ZombieData.xml": its rows in file order.

#include <memory>
#include <vector>

#include "engine/xml/TableDocument.h"
#include "game/data/ZombieInfo.h"

namespace game {

struct ZombieData {
    using Row = ZombieInfo;
    static constexpr engine::xml::TableShape kShape{"ZombieData", "zombieInfoList", "ZombieInfo"};

    // Shared with GameDataMgr's keyed table, which holds the same row objects.
    std::vector<std::shared_ptr<const ZombieInfo>> zombieInfoList;

    auto& Rows() { return zombieInfoList; }
    const auto& Rows() const { return zombieInfoList; }
};

}  // namespace game
