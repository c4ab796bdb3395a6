#pragma once
// The stage table as read from "StageData.xml": its rows in file order.

#include <memory>
#include <vector>

#include "engine/xml/TableDocument.h"
#include "game/data/StageInfo.h"

namespace game {

struct StageData {
    using Row = StageInfo;
    static constexpr engine::xml::TableShape kShape{"StageData", "stageInfoList", "StageInfo"};

    // Shared with GameDataMgr's keyed table, which holds the same row objects.
    std::vector<std::shared_ptr<const StageInfo>> stageInfoList;

    auto& Rows() { return stageInfoList; }
    const auto& Rows() const { return stageInfoList; }
};

}  // namespace game
