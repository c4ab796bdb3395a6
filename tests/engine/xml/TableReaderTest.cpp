// Reading table files into rows: the table format, defaults, unknown content, and every way a
// document can be refused, with the message naming file, line, element, attribute and value.

#include "engine/xml/TableReader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/xml/TestRows.h"

namespace {

using namespace xml_test;
using engine::LogCapture;
using engine::LogLevel;
using engine::xml::ReadOptions;
using engine::xml::ReadTable;
using engine::xml::TableDocument;
using engine::xml::UnknownPolicy;

// log is left at its default, which is on, so reads with these options also write their errors to
// the log. Tests that count or search log entries rely on that.
constexpr ReadOptions kPlantFile{.source = "PlantData.xml"};

std::string PlantFile(const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<PlantData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
           "  <plantInfoList>\n" +
           rows + "  </plantInfoList>\n</PlantData>\n";
}

TEST(TableReaderTest, ReadsRowsInFileOrderWithEveryField) {
    // The attributes are deliberately not in field order, so they have to be matched by name. The
    // numbers also cover the looser forms that are accepted: " 300 " with spaces around it and
    // "+2" with a sign.
    const std::string text = PlantFile(
        "    <PlantInfo prefab=\"Glowcap\" id=\"7\" name=\"Glowcap\" des=\"Makes &quot;sun&quot; "
        "&amp; light &#x6668;\" hp=\" 300 \" costSun=\"50\" quality=\"+2\" cd=\"7\" "
        "icon=\"glowcap_icon\" />\n"
        "    <PlantInfo id=\"2\" name=\"\xE5\x88\xBA\xE8\x97\xA4\" hp=\"-1\" />\n");
    const auto result = ReadTable(text, kPlantShape, kPlantFields, kPlantFile);
    ASSERT_TRUE(result.Ok()) << result.errors.front();
    ASSERT_EQ(result.rows.size(), 2u);
    const PlantRow& glowcap = result.rows[0];
    EXPECT_EQ(glowcap.id, 7);
    EXPECT_EQ(glowcap.name, "Glowcap");
    // The reference &#x6668; becomes the three UTF-8 bytes E6 99 A8.
    EXPECT_EQ(glowcap.des, "Makes \"sun\" & light \xE6\x99\xA8");
    EXPECT_EQ(glowcap.hp, 300);
    EXPECT_EQ(glowcap.costSun, 50);
    EXPECT_EQ(glowcap.quality, 2);
    EXPECT_EQ(glowcap.cd, 7);
    EXPECT_EQ(glowcap.icon, "glowcap_icon");
    EXPECT_EQ(glowcap.prefab, "Glowcap");
    // Missing attributes keep the defaults of a default-constructed row.
    EXPECT_EQ(result.rows[1], (PlantRow{{2}, "\xE5\x88\xBA\xE8\x97\xA4", "", -1, 0, 0, 0, "", ""}));
}

TEST(TableReaderTest, BooleansAndRowsWithoutOptionalFields) {
    // The three rows cover a boolean as a word, a boolean as a digit with spaces around it, and no
    // boolean at all, which leaves tips false. Single quotes and a missing XML declaration are
    // accepted too.
    const std::string text =
        "<ZombieWavesData><zombieWavesList>"
        "<ZombieWavesInfo id='1' tips='true' zombies='1_1_2' time='20000'/>"
        "<ZombieWavesInfo id='2' tips=' 0 ' zombies='3'/>"
        "<ZombieWavesInfo id='3'/>"
        "</zombieWavesList></ZombieWavesData>";
    const auto result = ReadTable(text, kWaveShape, kWaveFields);
    ASSERT_TRUE(result.Ok()) << result.errors.front();
    ASSERT_EQ(result.rows.size(), 3u);
    EXPECT_EQ(result.rows[0], (WaveRow{{1}, true, "1_1_2", 20000}));
    EXPECT_EQ(result.rows[1], (WaveRow{{2}, false, "3", 0}));
    EXPECT_EQ(result.rows[2], (WaveRow{{3}, false, "", 0}));

    const auto bad = ReadTable(
        "<ZombieWavesData><zombieWavesList>\n<ZombieWavesInfo id='1' tips='yes'/>"
        "</zombieWavesList></ZombieWavesData>",
        kWaveShape, kWaveFields, {.source = "ZombieWavesData.xml", .log = false});
    EXPECT_FALSE(bad.Ok());
    ASSERT_EQ(bad.errors.size(), 1u);
    // Compared in full, so this pins the wording of the message: file, line, element, attribute,
    // the value as written and what was expected.
    EXPECT_EQ(bad.errors[0],
              "ZombieWavesData.xml:2: <ZombieWavesInfo> attribute tips=\"yes\" is not a valid "
              "boolean: expected a boolean (true, false, 1 or 0)");
}

TEST(TableReaderTest, IgnoresUnknownAttributesElementsAndTextByDefault) {
    LogCapture log;
    // Two rows look like PlantInfo but belong to urn:other, one through a prefix and one through a
    // default namespace declared on the element itself. The row that does count carries an unknown
    // attribute, a prefixed attribute, a child element and text, and is still read.
    const std::string text = PlantFile(
        "    <!-- a comment --><Note>not a row</Note>\n"
        "    <PlantInfo id=\"1\" colour=\"green\" xsi:type=\"PlantInfo\"><extra/>text</PlantInfo>\n"
        "    <ns:PlantInfo xmlns:ns=\"urn:other\" id=\"8\"/>\n"
        "    <PlantInfo xmlns=\"urn:other\" id=\"9\"/>\n");
    const auto result = ReadTable(text, kPlantShape, kPlantFields, kPlantFile);
    ASSERT_TRUE(result.Ok()) << result.errors.front();
    // Elements in another namespace are not rows.
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0].id, 1);
    // Ignoring means silence in both places: nothing in the result's warnings and nothing in the
    // log.
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST(TableReaderTest, UnknownContentCanBeWarnedAboutOrRefused) {
    const std::string text = PlantFile("    <PlantInfo id=\"1\" colour=\"green\"/>\n    <Note/>\n");
    {
        // Scoped to this block, so the capture has ended before the second read below.
        LogCapture log;
        const auto result = ReadTable(text, kPlantShape, kPlantFields,
                                      {.source = "PlantData.xml",
                                       .unknownAttributes = UnknownPolicy::Warn,
                                       .unknownElements = UnknownPolicy::Warn});
        // Warn reports the problem but keeps the row, and the read still succeeds.
        ASSERT_TRUE(result.Ok());
        EXPECT_EQ(result.rows.size(), 1u);
        ASSERT_EQ(result.warnings.size(), 2u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "PlantData.xml:4: <PlantInfo> has unknown attribute colour"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "PlantData.xml:5: unknown element <Note> inside <plantInfoList>"));
    }
    const auto refused = ReadTable(text, kPlantShape, kPlantFields,
                                   {.source = "PlantData.xml",
                                    .unknownAttributes = UnknownPolicy::Reject,
                                    .unknownElements = UnknownPolicy::Reject,
                                    .log = false});
    EXPECT_FALSE(refused.Ok());
    // The row itself has a valid id, yet it is dropped: with any error the result holds no rows,
    // so a caller never sees half a table.
    EXPECT_TRUE(refused.rows.empty());
    EXPECT_EQ(refused.errors.size(), 2u);
}

TEST(TableReaderTest, RequiredFieldsAndRowsDirectlyUnderTheDocumentElement) {
    // -1e300 needs a double, since a float ends near 3.4e38. The second entry leaves out speed and
    // scale, which is allowed because id is the required one.
    const auto good =
        ReadTable("<Tuning><Entry id='1' speed='2.5' scale='-1e300'/><Entry id='2'/></Tuning>",
                  kTuningShape, kTuningFields);
    ASSERT_TRUE(good.Ok()) << good.errors.front();
    ASSERT_EQ(good.rows.size(), 2u);
    EXPECT_EQ(good.rows[0], (TuningRow{{1}, 2.5f, -1e300}));
    EXPECT_EQ(good.rows[1], (TuningRow{{2}, 1.5f, 0.0}));  // the member's own default

    LogCapture log;
    const auto missing = ReadTable("<Tuning>\n<Entry speed='2'/>\n</Tuning>", kTuningShape,
                                   kTuningFields, {.source = "tuning.xml"});
    EXPECT_FALSE(missing.Ok());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "tuning.xml:2: <Entry> lacks the required attribute id"));
}

TEST(TableReaderTest, ListElementsAreOptionalAndMayRepeat) {
    // A document without its list element is an empty table, not a failure.
    const auto none = ReadTable("<PlantData/>", kPlantShape, kPlantFields);
    EXPECT_TRUE(none.Ok());
    EXPECT_TRUE(none.rows.empty());

    // Rows from both lists end up in one result, in file order.
    const auto two = ReadTable(
        "<PlantData><plantInfoList><PlantInfo id='1'/></plantInfoList>"
        "<plantInfoList><PlantInfo id='2'/></plantInfoList></PlantData>",
        kPlantShape, kPlantFields);
    ASSERT_TRUE(two.Ok());
    ASSERT_EQ(two.rows.size(), 2u);
    EXPECT_EQ(two.rows[1].id, 2);
}

struct Malformed {
    const char* name;
    // A std::string rather than a C string, because the UTF-16 case contains zero bytes that would
    // otherwise cut it short.
    std::string text;
    // Looked for as a substring, so a case may give just the start of the message, as "4:
    // malformed XML" does. The leading number is the line.
    std::string message;  // expected in the first error, after "PlantData.xml:"
};

TEST(TableReaderTest, MalformedDocumentsFailTheWholeRead) {
    const std::string goodRow = "    <PlantInfo id=\"1\" hp=\"10\"/>\n";  // line 4 of PlantFile
    const Malformed cases[] = {
        {"bad int", PlantFile(goodRow + "    <PlantInfo id=\"2\" hp=\"12x\"/>\n"),
         "5: <PlantInfo> attribute hp=\"12x\" is not a valid int: expected a 32-bit int"},
        {"int out of range", PlantFile("    <PlantInfo id=\"4294967296\"/>\n"),
         "4: <PlantInfo> attribute id=\"4294967296\" is not a valid int: outside the range"},
        {"empty int", PlantFile("    <PlantInfo id=\"\"/>\n"), "4: <PlantInfo> attribute id=\"\""},
        {"unclosed element", "<PlantData>\n<plantInfoList>\n</PlantData>",
         "3: malformed XML: Start-end tags mismatch"},
        {"unquoted attribute", PlantFile("    <PlantInfo id=1/>\n"), "4: malformed XML"},
        {"wrong document element", "<StageData><stageInfoList/></StageData>",
         "1: document element is <StageData>, expected <PlantData>"},
        {"document element in a namespace", "<PlantData xmlns=\"urn:plants\"/>",
         "1: <PlantData> is in namespace \"urn:plants\", expected no namespace"},
        {"prefixed document element", "<p:PlantData xmlns:p=\"urn:plants\"/>",
         "1: document element is <p:PlantData>"},
        {"repeated attribute", PlantFile("    <PlantInfo id=\"1\" hp=\"1\" hp=\"2\"/>\n"),
         "4: <PlantInfo> has attribute hp more than once"},
        {"unknown entity", PlantFile("    <PlantInfo id=\"1\" name=\"a&nbsp;b\"/>\n"),
         "4: <PlantInfo> attribute name: unknown entity &nbsp;"},
        {"raw ampersand", PlantFile("    <PlantInfo id=\"1\" name=\"salt & pepper\"/>\n"),
         "4: <PlantInfo> attribute name: a raw '&' must be written as &amp;"},
        {"raw less-than", PlantFile("    <PlantInfo id=\"1\" name=\"a<b\"/>\n"),
         "4: <PlantInfo> attribute name: a raw '<' must be written as &lt;"},
        {"reference to a forbidden character", PlantFile("    <PlantInfo name=\"&#1;\"/>\n"),
         "4: <PlantInfo> attribute name: &#1; is not a valid character reference"},
        {"entity in text", "<PlantData>\n  <n>&bogus;</n></PlantData>",
         "2: text: unknown entity &bogus;"},
        {"two document elements", "<PlantData/>\n<PlantData/>",
         "2: more than one document element"},
        {"text outside the document element", "<PlantData/>\nx",
         "2: text outside the document element"},
        {"late declaration", "\n<?xml version=\"1.0\"?><PlantData/>",
         "2: the XML declaration must come first"},
        {"empty document", "", "1: no document element"},
        {"only a comment", "<!-- nothing -->\n", "2: no document element"},
        {"invalid UTF-8", PlantFile("    <PlantInfo name=\"\xC3\x28\"/>\n"),
         "4: byte 0xC3 is not valid UTF-8"},
        {"UTF-16 text", std::string("\xFF\xFE<\0P\0/\0>\0", 10), "1: byte 0xFF is not valid UTF-8"},
        {"control character", PlantFile("    <PlantInfo name=\"a\x01\"/>\n"),
         "4: character U+0001 is not allowed in XML"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const auto result = ReadTable(c.text, kPlantShape, kPlantFields, kPlantFile);
        EXPECT_FALSE(result.Ok());
        EXPECT_TRUE(result.rows.empty());
        // An ASSERT, because front() on an empty vector would be undefined behaviour.
        ASSERT_FALSE(result.errors.empty());
        // Checks the first error alone; a case may produce more after it.
        EXPECT_NE(result.errors.front().find("PlantData.xml:" + c.message), std::string::npos)
            << result.errors.front();
        // The text in the log has to contain the very message the result carries.
        EXPECT_TRUE(log.Contains(LogLevel::Error, result.errors.front()));
    }
}

TEST(TableReaderTest, ReportsEveryBadValueUpToALimit) {
    std::string rows;
    for (int i = 0; i < 3; ++i)
        rows += "    <PlantInfo id=\"x\" hp=\"y\"/>\n";
    const auto three = ReadTable(PlantFile(rows), kPlantShape, kPlantFields, kPlantFile);
    // Three rows with two bad values each make 6: a bad id does not stop hp in the same row from
    // being checked.
    EXPECT_EQ(three.errors.size(), 6u);

    rows.clear();
    for (int i = 0; i < 200; ++i)
        rows += "    <PlantInfo id=\"x\" hp=\"y\"/>\n";
    // Created after the first read on purpose: that one logs too, and its six errors would upset
    // the count below.
    LogCapture log;
    const auto many = ReadTable(PlantFile(rows), kPlantShape, kPlantFields, kPlantFile);
    // 200 rows hold 400 bad values, and the list stops at kMaxErrors. The closing notice takes the
    // last place within that limit, so one fewer real problem is listed.
    ASSERT_EQ(many.errors.size(), TableDocument::kMaxErrors);
    EXPECT_NE(many.errors.back().find("further problems not reported"), std::string::npos);
    // The log is capped along with the list, so a badly broken file cannot flood it.
    EXPECT_EQ(log.Count(LogLevel::Error), static_cast<int>(TableDocument::kMaxErrors));
}

TEST(TableReaderTest, DeepNestingIsReadWithoutRecursion) {
    std::string text = "<PlantData><plantInfoList><PlantInfo id='1'/></plantInfoList>";
    // A reader that called itself once per level would need 200000 nested calls here and could run
    // out of stack. The elements are unknown ones placed after the list, so they have to be passed
    // over without disturbing the row already read.
    const int depth = 200000;
    for (int i = 0; i < depth; ++i)
        text += "<n>";
    // Puts an entity at the deepest point, so text is handled there as well and not just tags.
    text += "&amp;";
    for (int i = 0; i < depth; ++i)
        text += "</n>";
    text += "</PlantData>";
    const auto result = ReadTable(text, kPlantShape, kPlantFields);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.rows.size(), 1u);
}

TEST(TableReaderTest, RepeatedFieldNamesAreAProgrammingError) {
    struct Row {
        int a = 0;
        int b = 0;
    };
    // The exception comes from building the field list, before any document is involved. Two
    // members under one attribute name are refused even though the members differ, and an empty
    // name is refused the same way.
    EXPECT_THROW(
        engine::xml::Fields<Row>(engine::xml::Attr("a", &Row::a), engine::xml::Attr("a", &Row::b)),
        std::logic_error);
    EXPECT_THROW(engine::xml::Fields<Row>(engine::xml::Attr("", &Row::a)), std::logic_error);
}

}  // namespace
