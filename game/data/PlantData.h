#pragma once
// The plant table as read from "PlantData.xml": its rows in file order.

#include <memory>
#include <vector>

#include "engine/xml/TableDocument.h"
#include "game/data/PlantInfo.h"

namespace game {

struct PlantData {
    using Row = PlantInfo;
    static constexpr engine::xml::TableShape kShape{"PlantData", "plantInfoList", "PlantInfo"};

    // Shared with GameDataMgr's keyed table, which holds the same row objects.
    std::vector<std::shared_ptr<const PlantInfo>> plantInfoList;

    auto& Rows() { return plantInfoList; }
    const auto& Rows() const { return plantInfoList; }
};

}  // namespace game
