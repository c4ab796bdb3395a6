// Fuzzes the XML table reader with documents in the shape of the game's configuration tables.
// Besides not crashing (under address and undefined-behaviour sanitizers), every table it accepts
// must write back and read again to the same rows: read -> write -> read -> write gives the same
// bytes twice.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/xml/TableReader.h"
#include "engine/xml/TableWriter.h"

namespace {

namespace xml = engine::xml;

// The rows need no equality operator, because Check compares written text instead of rows.
struct BaseRow {
    int id = 0;
};

struct PlantRow : BaseRow {
    std::string name, des;
    int hp = 0, costSun = 0, quality = 0, cd = 0;
    std::string icon, prefab;
};

struct StageRow : BaseRow {
    std::string name;
    int defaultSun = 0, cardNum = 0;
    std::string zombieWaves;
    int getPlant = 0;
    std::string bk, bk2;
};

struct ZombieRow : BaseRow {
    std::string name, resName;
    int atk = 0, hp = 0;
};

struct WaveRow : BaseRow {
    bool tips = false;
    std::string zombies;
    int time = 0;
};

// The other value types, which the game's tables do not use.
struct TuningRow : BaseRow {
    float speed = 0;
    double scale = 0;
    std::int64_t big = 0;
};

// The id is bound through BaseRow, as in the other field lists here, while the remaining
// attributes bind to the derived row.
constexpr auto kPlants = xml::Fields<PlantRow>(
    xml::Attr("id", &BaseRow::id), xml::Attr("name", &PlantRow::name),
    xml::Attr("des", &PlantRow::des), xml::Attr("hp", &PlantRow::hp),
    xml::Attr("costSun", &PlantRow::costSun), xml::Attr("quality", &PlantRow::quality),
    xml::Attr("cd", &PlantRow::cd), xml::Attr("icon", &PlantRow::icon),
    xml::Attr("prefab", &PlantRow::prefab));
constexpr auto kStages = xml::Fields<StageRow>(
    xml::Attr("id", &BaseRow::id), xml::Attr("name", &StageRow::name),
    xml::Attr("defaultSun", &StageRow::defaultSun), xml::Attr("cardNum", &StageRow::cardNum),
    xml::Attr("zombieWaves", &StageRow::zombieWaves), xml::Attr("getPlant", &StageRow::getPlant),
    xml::Attr("bk", &StageRow::bk), xml::Attr("bk2", &StageRow::bk2));
constexpr auto kZombies =
    xml::Fields<ZombieRow>(xml::Attr("id", &BaseRow::id), xml::Attr("name", &ZombieRow::name),
                           xml::Attr("resName", &ZombieRow::resName),
                           xml::Attr("atk", &ZombieRow::atk), xml::Attr("hp", &ZombieRow::hp));
constexpr auto kWaves = xml::Fields<WaveRow>(
    xml::Attr("id", &BaseRow::id), xml::Attr("tips", &WaveRow::tips),
    xml::Attr("zombies", &WaveRow::zombies), xml::Attr("time", &WaveRow::time));
// The one list here with a required attribute, so that a row without an id takes a different path
// from the optional fields.
constexpr auto kTuning = xml::Fields<TuningRow>(
    xml::Attr("id", &BaseRow::id).Required(), xml::Attr("speed", &TuningRow::speed),
    xml::Attr("scale", &TuningRow::scale), xml::Attr("big", &TuningRow::big));

// The detail is a view that need not end in a NUL, so it is printed with an explicit length, which
// printf takes as an int.
[[noreturn]] void Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "fuzz_xml_rows: %s\n%.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// Reads the text, writes the rows, reads that output and writes again. The input itself is not
// compared with the output, since an accepted text may use other spacing or number forms; the
// first written text is the baseline.
template <class Row, class Fields>
void Check(std::string_view text, const xml::TableShape& shape, const Fields& fields,
           xml::UnknownPolicy unknown) {
    // One policy covers both unknown attributes and unknown elements. Logging is off because
    // refused inputs are routine here.
    const xml::ReadOptions options{
        .source = "fuzz", .unknownAttributes = unknown, .unknownElements = unknown, .log = false};
    const auto read = xml::ReadTable(text, shape, fields, options);
    if (!read.Ok()) {
        // A read is all or nothing: once it reports an error, no rows may come back, not even
        // those parsed before the error.
        if (!read.rows.empty()) Fail("a failed read returned rows", read.errors.front());
        // Being refused is a normal result for fuzzed text and not a finding.
        return;
    }
    // Accepted text holds only characters XML can carry, so writing cannot fail.
    const auto written = xml::WriteTable(read.rows, shape, fields);
    if (!written.Ok()) Fail("rows that were read could not be written", written.errors.front());
    // Uses the same options as the first read, so under Reject the writer may not emit any name
    // the reader does not know.
    const auto again = xml::ReadTable(written.xml, shape, fields, options);
    if (!again.Ok()) Fail("a written table did not read back", again.errors.front());
    // Checked before the texts are compared, to give a lost or extra row a more precise message.
    if (again.rows.size() != read.rows.size()) Fail("row count changed", written.xml);
    // Comparing text also works for NaN, which has one spelling but is unequal to itself as a
    // value.
    if (xml::WriteTable(again.rows, shape, fields).xml != written.xml) {
        Fail("rows changed in a round trip", written.xml);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The comma expression runs the call and then yields true. Being a static initializer, it runs
    // once, on the first input.
    static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using xml::UnknownPolicy;
    // Only the shape whose document element matches gets past the first checks; the others cost
    // one parse each.
    Check<PlantRow>(text, {"PlantData", "plantInfoList", "PlantInfo"}, kPlants,
                    UnknownPolicy::Ignore);
    // The same table again under the strict policy: a document with an extra attribute can pass
    // the call above and be refused here.
    Check<PlantRow>(text, {"PlantData", "plantInfoList", "PlantInfo"}, kPlants,
                    UnknownPolicy::Reject);
    Check<StageRow>(text, {"StageData", "stageInfoList", "StageInfo"}, kStages,
                    UnknownPolicy::Warn);
    Check<ZombieRow>(text, {"ZombieData", "zombieInfoList", "ZombieInfo"}, kZombies,
                     UnknownPolicy::Ignore);
    Check<WaveRow>(text, {"ZombieWavesData", "zombieWavesList", "ZombieWavesInfo"}, kWaves,
                   UnknownPolicy::Ignore);
    Check<TuningRow>(text, {"Tuning", "", "Entry"}, kTuning, UnknownPolicy::Ignore);
    // Refused and accepted inputs return alike; a broken rule ends in Fail and does not get this
    // far.
    return 0;
}
