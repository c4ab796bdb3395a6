#pragma once
// One plant of the plant table (PlantData.xml). Every field is an attribute of the row element
// under its own name; a missing attribute leaves the default.

#include <string>

#include "engine/xml/Attr.h"
#include "engine/xml/FieldList.h"
#include "game/data/BaseData.h"

namespace game {

struct PlantInfo : BaseData {
    std::string name;    // shown on the reward panel
    std::string des;     // description, shown on the reward panel
    int hp = 0;          // hit points when placed
    int costSun = 0;     // sun price of a placement
    int quality = 0;     // not read by the game
    int cd = 0;          // card cooldown after a placement, seconds of game time
    std::string icon;    // sprite name in the resource bundle "icon"
    std::string prefab;  // template name in the resource bundle "prefab/plants"

    static constexpr auto XmlFields() {
        using engine::xml::Attr;
        return engine::xml::Fields<PlantInfo>(
            Attr("id", &BaseData::id), Attr("name", &PlantInfo::name), Attr("des", &PlantInfo::des),
            Attr("hp", &PlantInfo::hp), Attr("costSun", &PlantInfo::costSun),
            Attr("quality", &PlantInfo::quality), Attr("cd", &PlantInfo::cd),
            Attr("icon", &PlantInfo::icon), Attr("prefab", &PlantInfo::prefab));
    }
};

}  // namespace game
