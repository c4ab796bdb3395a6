// Writing rows as a table file and reading them back.

#include "engine/xml/TableWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/xml/TableReader.h"
#include "tests/engine/xml/TestRows.h"

namespace {

using namespace xml_test;
using engine::xml::ReadTable;
using engine::xml::WriteTable;

TEST(TableWriterTest, RowsRoundTripThroughTheirFile) {
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    // The second row holds what XML would alter if written plainly: quotes, markup characters, and
    // tabs and line breaks, which a parser turns into spaces in an attribute unless they are
    // written as character references.
    const std::vector<PlantRow> rows = {
        {{1}, "Glowcap", "Makes sun.", 300, 50, 1, 7, "glowcap", "Glowcap"},
        {{-2147483647 - 1},
         "  \"Burr\" <Lobber> & co  ",
         "tab\there\nnew line\r\n",
         -5,
         0,
         0,
         0,
         "",
         "\xE5\x88\xBA\xE8\x97\xA4"},
        {{2147483647}, "", "", 0, 0, 0, 0, "", ""},
    };
    const auto written = WriteTable(rows, kPlantShape, kPlantFields);
    ASSERT_TRUE(written.Ok()) << written.errors.front();
    // rfind with position 0 can match at the very start and nowhere else, so this is a "starts
    // with" check.
    EXPECT_EQ(written.xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PlantData>\n"
                                "  <plantInfoList>\n    <PlantInfo id=\"1\" name=\"Glowcap\"",
                                0),
              0u)
        << written.xml;

    const auto read = ReadTable(written.xml, kPlantShape, kPlantFields);
    ASSERT_TRUE(read.Ok()) << read.errors.front();
    EXPECT_EQ(read.rows, rows);
    // Writing what was read gives the same bytes: the written forms are canonical.
    EXPECT_EQ(WriteTable(read.rows, kPlantShape, kPlantFields).xml, written.xml);
}

TEST(TableWriterTest, BooleansFloatsAndRowsWithoutAListElement) {
    const std::vector<WaveRow> waves = {{{1}, true, "1_2_2", 0}, {{2}, false, "3", 15000}};
    const auto wavesRead =
        ReadTable(WriteTable(waves, kWaveShape, kWaveFields).xml, kWaveShape, kWaveFields);
    EXPECT_EQ(wavesRead.rows, waves);

    // The values sit at the edges: the smallest and largest magnitudes, infinity and negative
    // zero. 0.1f has to be written as "0.1", short but still read back as the same float.
    const std::vector<TuningRow> tuning = {
        {{1}, 0.1f, 1e-300},
        {{2}, std::numeric_limits<float>::infinity(), -0.0},
        {{3}, std::numeric_limits<float>::denorm_min(), std::numeric_limits<double>::max()}};
    const auto written = WriteTable(tuning, kTuningShape, kTuningFields);
    ASSERT_TRUE(written.Ok());
    EXPECT_NE(written.xml.find("<Tuning>\n  <Entry id=\"1\" speed=\"0.1\" scale=\"1e-300\" />"),
              std::string::npos)
        << written.xml;
    EXPECT_NE(written.xml.find("speed=\"INF\""), std::string::npos);
    const auto read = ReadTable(written.xml, kTuningShape, kTuningFields);
    ASSERT_TRUE(read.Ok()) << read.errors.front();
    EXPECT_EQ(read.rows, tuning);
    // -0.0 == 0.0 is true, so the row comparison above cannot notice a lost sign.
    EXPECT_TRUE(std::signbit(read.rows[1].scale));
}

TEST(TableWriterTest, TextXmlCannotCarryFailsTheWrite) {
    // The first row is fine and the second has two bad fields. Both get reported, and no partial
    // document is returned.
    const std::vector<PlantRow> rows = {{{1}, "fine", "", 0, 0, 0, 0, "", ""},
                                        {{2}, "bell\x07", "", 0, 0, 0, 0, "", "\xFF"}};
    const auto written = WriteTable(rows, kPlantShape, kPlantFields);
    EXPECT_FALSE(written.Ok());
    EXPECT_TRUE(written.xml.empty());
    ASSERT_EQ(written.errors.size(), 2u);
    // Rows are counted from 1 in messages, so index 1 is "row 2".
    EXPECT_NE(written.errors[0].find("row 2 <PlantInfo> attribute name: character U+0007"),
              std::string::npos)
        << written.errors[0];
    EXPECT_NE(written.errors[1].find("attribute prefab: byte 0xFF is not valid UTF-8"),
              std::string::npos)
        << written.errors[1];
}

}  // namespace
