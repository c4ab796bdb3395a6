/*
 * Supplies row structs for table tests, each paired with a compile-time field list that ties XML
 * attribute names to members and a shape that holds element names. The rows inherit their id from
 * one base, and the field lists bind it through the base's member pointer. Defaulted equality lets
 * a test compare whole rows at once. The constants are inline, so several test sources can include
 * them without duplicate definitions.
 */
#pragma once
// Row classes in the shape of the game's configuration tables, for the XML table tests.

#include <string>

#include "engine/xml/FieldList.h"
#include "engine/xml/TableDocument.h"

namespace xml_test {

struct BaseRow {
    int id = 0;
    bool operator==(const BaseRow&) const = default;
};

struct PlantRow : BaseRow {
    std::string name;
    std::string des;
    int hp = 0;
    int costSun = 0;
    int quality = 0;
    int cd = 0;
    std::string icon;
    std::string prefab;
    // The base part takes part in the comparison, so two plants that differ only in id are
    // unequal.
    bool operator==(const PlantRow&) const = default;
};

struct WaveRow : BaseRow {
    bool tips = false;
    std::string zombies;
    int time = 0;
    bool operator==(const WaveRow&) const = default;
};

// Not a game table: covers the float field type.
struct TuningRow : BaseRow {
    // A default other than zero tells a member that was not assigned from one that was set to 0.
    float speed = 1.5f;
    double scale = 0.0;
    bool operator==(const TuningRow&) const = default;
};

namespace xml = engine::xml;

inline constexpr auto kPlantFields = xml::Fields<PlantRow>(
    xml::Attr("id", &BaseRow::id), xml::Attr("name", &PlantRow::name),
    xml::Attr("des", &PlantRow::des), xml::Attr("hp", &PlantRow::hp),
    xml::Attr("costSun", &PlantRow::costSun), xml::Attr("quality", &PlantRow::quality),
    xml::Attr("cd", &PlantRow::cd), xml::Attr("icon", &PlantRow::icon),
    xml::Attr("prefab", &PlantRow::prefab));
inline constexpr xml::TableShape kPlantShape{"PlantData", "plantInfoList", "PlantInfo"};

inline constexpr auto kWaveFields = xml::Fields<WaveRow>(
    xml::Attr("id", &BaseRow::id), xml::Attr("tips", &WaveRow::tips),
    xml::Attr("zombies", &WaveRow::zombies), xml::Attr("time", &WaveRow::time));
inline constexpr xml::TableShape kWaveShape{"ZombieWavesData", "zombieWavesList",
                                            "ZombieWavesInfo"};

inline constexpr auto kTuningFields = xml::Fields<TuningRow>(
    xml::Attr("id", &BaseRow::id).Required(), xml::Attr("speed", &TuningRow::speed),
    xml::Attr("scale", &TuningRow::scale));
inline constexpr xml::TableShape kTuningShape{"Tuning", "", "Entry"};

}  // namespace xml_test
