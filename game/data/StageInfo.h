#pragma once
// One stage of the stage table (StageData.xml).

#include <string>

#include "engine/xml/Attr.h"
#include "engine/xml/FieldList.h"
#include "game/data/BaseData.h"

namespace game {

struct StageInfo : BaseData {
    std::string name;         // shown on the stage entry
    int defaultSun = 0;       // sun total at the start of the stage
    int cardNum = 0;          // not read by the game (the hand size follows the owned plants)
    std::string zombieWaves;  // the waves in order: ZombieWavesInfo ids joined by "_"
    int getPlant = 0;         // id of the plant won in this stage
    std::string bk;           // music started when the battle begins ("meadow.mp3")
    std::string bk2;          // music switched to near the last wave

    static constexpr auto XmlFields() {
        using engine::xml::Attr;
        return engine::xml::Fields<StageInfo>(
            Attr("id", &BaseData::id), Attr("name", &StageInfo::name),
            Attr("defaultSun", &StageInfo::defaultSun), Attr("cardNum", &StageInfo::cardNum),
            Attr("zombieWaves", &StageInfo::zombieWaves), Attr("getPlant", &StageInfo::getPlant),
            Attr("bk", &StageInfo::bk), Attr("bk2", &StageInfo::bk2));
    }
};

}  // namespace game
