#pragma once
// One zombie kind of the zombie table (ZombieData.xml).

#include <string>

#include "engine/xml/Attr.h"
#include "engine/xml/FieldList.h"
#include "game/data/BaseData.h"

namespace game {

struct ZombieInfo : BaseData {
    std::string name;     // not read by the game
    std::string resName;  // template name in the resource bundle "prefab/zombies"
    int atk = 0;          // damage per bite
    int hp = 0;           // hit points

    static constexpr auto XmlFields() {
        using engine::xml::Attr;
        return engine::xml::Fields<ZombieInfo>(
            Attr("id", &BaseData::id), Attr("name", &ZombieInfo::name),
            Attr("resName", &ZombieInfo::resName), Attr("atk", &ZombieInfo::atk),
            Attr("hp", &ZombieInfo::hp));
    }
};

}  // namespace game
