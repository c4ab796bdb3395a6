// Rich-text markup: the tags labels understand, nesting, and everything else shown as typed.
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace {

using engine::Color;
using engine::RichText;
using engine::RichTextRun;

// Builds the run a case expects. The colour comes as a pointer so that null can mean "no colour
// tag": hasColor then stays false and color keeps its default.
RichTextRun Styled(std::string text, bool bold = false, const Color* color = nullptr,
                   float size = 0) {
    RichTextRun r;
    r.text = std::move(text);
    r.bold = bold;
    r.hasColor = color != nullptr;
    if (color) r.color = *color;
    r.size = size;
    return r;
}

TEST(RichTextTest, ParsesTagsIntoStyledRuns) {
    const Color red{1, 0, 0, 1};
    // The fourth hex pair of #00ff0080 is the alpha: 80 hex is 128, and 128 / 255 is about 0.502.
    const Color halfGreen{0, 1, 0, 128.0f / 255.0f};
    const Color white{1, 1, 1, 1};
    struct Case {
        const char* markup;
        std::vector<RichTextRun> runs;
    };
    const Case cases[] = {
        {"plain", {Styled("plain")}},
        {"", {}},
        {"a<b>b</b>c", {Styled("a"), Styled("b", true), Styled("c")}},
        {"<color=#ff0000>红</color>字", {Styled("红", false, &red), Styled("字")}},
        {"<color=#00ff0080>x</color>", {Styled("x", false, &halfGreen)}},
        {"<color=white>w</color>", {Styled("w", false, &white)}},
        {"<size=48>大</size>小", {Styled("大", false, nullptr, 48), Styled("小")}},
        {"<size=50%>s</size>", {Styled("s", false, nullptr, 16)}},
        {"<b><color=#ff0000>both</b>red</color>",
         {Styled("both", true, &red), Styled("red", false, &red)}},
        {"<b>unclosed", {Styled("unclosed", true)}},
        {"<i>not ours</i>", {Styled("<i>not ours</i>")}},
        {"<color=nonsense>x</color>", {Styled("<color=nonsense>x</color>")}},
        {"</b>stray", {Styled("</b>stray")}},
        {"a < b > c", {Styled("a < b > c")}},
        {"<<b>x", {Styled("<"), Styled("x", true)}},
        {"HP:<b>100", {Styled("HP:"), Styled("100", true)}},
        {"1<2", {Styled("1<2")}},
        {"<b></b>", {}},
        {"<size=0>x</size>", {Styled("<size=0>x</size>")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        // 32 is the base size that percentages scale, so <size=50%> yields 16, while <size=48> is
        // taken as it stands. Whole vectors are compared, so markup that isn't understood has to
        // come back joined to its neighbours: "<i>not ours</i>" is one run, not three.
        EXPECT_EQ(RichText::Parse(c.markup, 32.0f), c.runs);
    }
}

TEST(RichTextTest, StripKeepsOnlyTheText) {
    EXPECT_EQ(RichText::Strip("<b>V</b><color=#aabbcc>1.0</color>"), "V1.0");
    // Strip takes no base size, yet still recognises the percentage tag and drops it. The unknown
    // <q> stays, as it does in Parse.
    EXPECT_EQ(RichText::Strip("<size=80%>a</size><q>"), "a<q>");
}

}  // namespace
