#pragma once
// One wave of the wave table (ZombieWavesData.xml).

#include <string>

#include "engine/xml/Attr.h"
#include "engine/xml/FieldList.h"
#include "game/data/BaseData.h"

namespace game {

struct ZombieWavesInfo : BaseData {
    bool tips = false;    // not read by the game
    std::string zombies;  // ZombieInfo ids joined by "_", one entry per zombie (ids may repeat)
    int time = 0;         // milliseconds of game time from the previous wave's release (or the
                          // battle's start) to this wave's warning

    static constexpr auto XmlFields() {
        using engine::xml::Attr;
        return engine::xml::Fields<ZombieWavesInfo>(
            Attr("id", &BaseData::id), Attr("tips", &ZombieWavesInfo::tips),
            Attr("zombies", &ZombieWavesInfo::zombies), Attr("time", &ZombieWavesInfo::time));
    }
};

}  // namespace game
