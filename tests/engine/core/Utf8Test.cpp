// Strict UTF-8: what is well-formed, how ill-formed text is repaired, and that the editing
// helpers count a bad byte as one code point.
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace utf8 = engine::utf8;

// Feeds well-formed and ill-formed byte strings to the validity check, the repair and the editing
// helpers. This constant is U+FFFD in UTF-8, the replacement the expected repaired texts are built
// from.
const std::string kFFFD = "\xEF\xBF\xBD";

TEST(Utf8, IllFormedTextIsRefusedAndRepairedOneReplacementPerBadPart) {
    const struct {
        const char* what;
        std::string text;
        bool valid;
        // A cut-off but so far correct start counts as one bad part: E6 98 gives one replacement.
        // Where the second byte cannot follow the first, each byte counts alone: E0 80 AF gives
        // three.
        std::string sanitized;
    } cases[] = {
        {"ASCII", "Lee 42", true, "Lee 42"},
        {"Chinese", "小明", true, "小明"},
        {"four bytes", "\xF0\x9F\x8C\xBB", true, "\xF0\x9F\x8C\xBB"},
        {"the last code point", "\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},
        {"overlong NUL", "a\xC0\x80z", false, "a" + kFFFD + kFFFD + "z"},
        {"overlong three bytes", "\xE0\x80\xAF", false, kFFFD + kFFFD + kFFFD},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false, kFFFD + kFFFD + kFFFD + kFFFD},
        {"high surrogate", "\xED\xA0\x80", false, kFFFD + kFFFD + kFFFD},
        {"low surrogate", "x\xED\xBF\xBF", false, "x" + kFFFD + kFFFD + kFFFD},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, kFFFD + kFFFD + kFFFD + kFFFD},
        {"F5 and up", "\xF5\x80", false, kFFFD + kFFFD},
        {"cut short at the end", "小\xE6\x98", false, "小" + kFFFD},
        {"cut short before ASCII",
         "\xE6\x98"
         "A",
         false, kFFFD + "A"},
        {"four bytes cut short", "\xF0\x9F\x8C", false, kFFFD},
        {"a lone continuation byte", "\x80", false, kFFFD},
        {"FF", "\xFF", false, kFFFD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8::IsValid(c.text), c.valid);
        const std::string repaired = utf8::Sanitized(c.text);
        EXPECT_EQ(repaired, c.sanitized);
        // Repaired text must itself pass the check, whatever went in.
        EXPECT_TRUE(utf8::IsValid(repaired));
    }
}

TEST(Utf8, EditingHelpersStepOverBadBytesOneAtATime) {
    const std::string text = "小\xED\xA0\x80明";  // a surrogate between two characters
    // One character, three bad bytes counted singly, one character: 1 + 3 + 1.
    EXPECT_EQ(utf8::Count(text), 5u);
    EXPECT_EQ(utf8::Decode(text, 0), U'小');
    EXPECT_EQ(utf8::Decode(text, 3), utf8::kReplacement);
    // Four code points lie before the last character: 3 bytes for the first and 1 for each bad
    // byte, so 6.
    EXPECT_EQ(utf8::Offset(text, 4), 6u);
    EXPECT_EQ(utf8::Prefix(text, 1), "小");
}

}  // namespace
