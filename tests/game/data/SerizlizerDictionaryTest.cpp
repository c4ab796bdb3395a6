// The self-serialising keyed table: key and value elements in pairs, in insertion order, and the
// reads that fail as a whole.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

#include "game/data/PlantInfo.h"
#include "game/data/SerizlizerDictionary.h"
#include "game/data/TableLoadError.h"

namespace {

using game::SerizlizerDictionary;

// Flattens the direct children into "<name>text" with no closing tags, so one string comparison
// covers element names, order and text. Attributes are left out, which is why the PlantInfo
// element further down is checked through its attribute.
std::string Written(const pugi::xml_node& field) {
    std::string text;
    for (pugi::xml_node child = field.first_child(); child; child = child.next_sibling()) {
        text += '<';
        text += child.name();
        text += '>';
        text += child.text().get();
    }
    return text;
}

TEST(SerizlizerDictionaryTest, WritesKeyThenValueInInsertionOrderAndReadsBack) {
    SerizlizerDictionary<int, std::string> names;
    // The keys go in as 3, -1, 2, which is not sorted either way, so a table that ordered its keys
    // would fail the comparison below.
    names.Add(3, "三");
    names.Add(-1, "负一");
    names.Add(2, "");
    pugi::xml_document doc;
    pugi::xml_node field = doc.append_child("names");
    names.WriteXml(field);
    EXPECT_EQ(Written(field), "<int>3<string>三<int>-1<string>负一<int>2<string>");

    SerizlizerDictionary<int, std::string> read;
    read.ReadXml(field);
    // Stops the test on a wrong count, before the iterator and the Find results below are
    // dereferenced.
    ASSERT_EQ(read.Count(), 3u);
    auto it = read.begin();
    EXPECT_EQ(it->first, 3);
    EXPECT_EQ((++it)->first, -1);
    EXPECT_EQ(*read.Find(-1), "负一");
    // An empty value still counts as present: Find gives a pointer to "" here, but null for the
    // absent key 7.
    EXPECT_EQ(*read.Find(2), "");
    EXPECT_EQ(read.Find(7), nullptr);

    SerizlizerDictionary<std::string, game::PlantInfo> plants;
    game::PlantInfo plant;
    plant.id = 4;
    plant.name = "惊雷芋";
    plant.hp = 60;
    plants.Add("mine", plant);
    pugi::xml_node plantField = doc.append_child("plants");
    plants.WriteXml(plantField);
    ASSERT_STREQ(plantField.last_child().name(), "PlantInfo");
    EXPECT_STREQ(plantField.last_child().attribute("name").value(), "惊雷芋");

    SerizlizerDictionary<std::string, game::PlantInfo> plantsRead;
    plantsRead.ReadXml(plantField);
    ASSERT_NE(plantsRead.Find("mine"), nullptr);
    EXPECT_EQ(plantsRead.Find("mine")->id, 4);
    EXPECT_EQ(plantsRead.Find("mine")->hp, 60);
    EXPECT_EQ(plantsRead.Find("mine")->name, "惊雷芋");
}

TEST(SerizlizerDictionaryTest, DamagedFieldFailsTheWholeReadAndKeepsTheTable) {
    struct Case {
        const char* what;
        const char* xml;
        // Part of the expected error text; "<f>" only asks that the message names the field.
        const char* message;
    };
    const Case cases[] = {
        {"a key read twice",
         "<f><int>1</int><boolean>true</boolean><int>1</int><boolean>0</boolean></f>",
         "the key 1 is read twice"},
        {"a key without its value", "<f><int>1</int><boolean>true</boolean><int>2</int></f>",
         "a key without its value"},
        {"a key that is not an int", "<f><int>x</int><boolean>true</boolean></f>", "<f>"},
        {"a value that is not a boolean", "<f><int>1</int><boolean>yes</boolean></f>", "<f>"},
        {"an element of another type", "<f><string>1</string><boolean>true</boolean></f>",
         "<string> where <int> was expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        SerizlizerDictionary<int, bool> table;
        // Key 9 occurs in none of the cases. The first case holds a sound pair for key 1 before
        // its fault, so rows added while reading would make the count 2, and clearing first would
        // lose key 9.
        table.Add(9, true);
        try {
            table.ReadXml(doc.child("f"));
            // Unlike FAIL, this does not return, so the table checks and the remaining cases still
            // run.
            ADD_FAILURE() << "the read did not fail";
        } catch (const game::TableLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        ASSERT_EQ(table.Count(), 1u);
        EXPECT_TRUE(*table.Find(9));
    }
    SerizlizerDictionary<int, bool> table;
    table.Add(1, false);
    // Adding a present key throws even though the new value differs.
    EXPECT_THROW(table.Add(1, true), std::invalid_argument);
}

}  // namespace
