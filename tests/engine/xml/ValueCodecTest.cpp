// Lexical forms of attribute values: XML Schema int, long, boolean, float and double, strings.

#include "engine/xml/ValueCodec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::xml::ValueCodec;

// One accepted text and the value it must give. The text is a C string, so a case cannot contain
// an embedded NUL.
template <class T>
struct Valid {
    const char* text;
    T expected;
};

// Non-fatal checks let the remaining cases run after a failure. Values are compared with ==, so
// NaN cannot be listed here: it is unequal even to itself.
template <class T>
void ExpectValid(const std::vector<Valid<T>>& cases) {
    for (const auto& c : cases) {
        T value{};
        std::string problem;
        EXPECT_TRUE(ValueCodec<T>::Parse(c.text, value, problem))
            << '"' << c.text << "\" " << problem;
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    }
}

// Checks three things for each text: it is refused, the output keeps its earlier value, and the
// message contains the fragment. Matching a fragment separates malformed texts from out-of-range
// ones without fixing the full wording.
template <class T>
void ExpectInvalid(const std::vector<std::string>& texts, const std::string& problemFragment) {
    for (const std::string& text : texts) {
        // A recognisable starting value reveals a write made before the refusal. For bool, T(7) is
        // true, so a stray false would show.
        T value = T(7);
        std::string problem;
        EXPECT_FALSE(ValueCodec<T>::Parse(text, value, problem)) << '"' << text << '"';
        EXPECT_EQ(value, T(7)) << "a refused text must leave the field alone: \"" << text << '"';
        EXPECT_NE(problem.find(problemFragment), std::string::npos)
            << '"' << text << "\" gave: " << problem;
    }
}

TEST(ValueCodecTest, IntForms) {
    // Surrounding spaces, tabs, line feeds and carriage returns are dropped. Leading zeros do not
    // switch to octal: "007" is 7.
    ExpectValid<std::int32_t>({{"0", 0},
                               {"-0", 0},
                               {"+7", 7},
                               {"007", 7},
                               {" 42 ", 42},
                               {"\t\n-13\r ", -13},
                               {"2147483647", 2147483647},
                               {"-2147483648", std::numeric_limits<std::int32_t>::min()}});
    // Whitespace inside the number is refused, and so is a leading vertical tab, which is not XML
    // whitespace.
    ExpectInvalid<std::int32_t>({"", " ", "+", "-", "1.0", "1e3", "0x10", "1 2", "+-1", "--1",
                                 "12a", "\v5", "\xD9\xA1", "five"},
                                "expected a 32-bit int");
    // The first two lie one past each end of the range. The third does not fit 64 bits either, yet
    // must still be reported as a range problem, not as malformed text.
    ExpectInvalid<std::int32_t>({"2147483648", "-2147483649", "99999999999999999999"},
                                "outside the range of a 32-bit int");
}

TEST(ValueCodecTest, LongForms) {
    // The first value is one more than the 32-bit maximum. The second has a magnitude that does
    // not fit a positive 64-bit integer, so parsing the digits first and negating afterwards would
    // overflow.
    ExpectValid<std::int64_t>({{" 2147483648 ", 2147483648LL},
                               {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()}});
    ExpectInvalid<std::int64_t>({"9223372036854775808"}, "outside the range");
}

TEST(ValueCodecTest, BooleanForms) {
    ExpectValid<bool>({{"true", true},
                       {"false", false},
                       {"1", true},
                       {"0", false},
                       {" true\n", true},
                       {"\t0 ", false}});
    // The text is matched as a word, not as a number or prefix: "01" equals 1 numerically and "t"
    // begins "true", but both are refused.
    ExpectInvalid<bool>({"", "True", "TRUE", "yes", "2", "-1", "01", "t", "true false"},
                        "expected a boolean");
}

TEST(ValueCodecTest, FloatForms) {
    // Digits may be missing on one side of the point, but not on both. "3.4028234e38" is slightly
    // below the largest float and rounds to it.
    ExpectValid<float>({{"1", 1.0f},
                        {"-.5", -0.5f},
                        {"1.", 1.0f},
                        {"+2.5E-3", 2.5e-3f},
                        {"1e+2", 100.0f},
                        {" 3.25\t", 3.25f},
                        {"3.4028234e38", std::numeric_limits<float>::max()},
                        {"INF", std::numeric_limits<float>::infinity()},
                        {"+INF", std::numeric_limits<float>::infinity()},
                        {"-INF", -std::numeric_limits<float>::infinity()}});
    ExpectInvalid<float>({"", ".", "e5", "1e", "1e+", "inf", "nan", "Infinity", "0x1p3", "1,5",
                          "- 1", "++1", "1.5f", "INF0"},
                         "expected a float");
    // A finite number that is too large is an error and does not become infinity; -3.5e38 is just
    // past the limit of about 3.4028e38. The last exponent would not fit a 32-bit int itself.
    ExpectInvalid<float>({"1e39", "-3.5e38", "1e999999999999"}, "beyond the range of a float");

    // Starting from 1 shows that the zero expected further down was really written.
    float value = 1;
    std::string problem;
    ASSERT_TRUE(ValueCodec<float>::Parse("NaN", value, problem));
    EXPECT_TRUE(std::isnan(value));
    // Too small to represent: rounds to a zero that keeps its sign.
    ASSERT_TRUE(ValueCodec<float>::Parse("-1e-50", value, problem)) << problem;
    EXPECT_EQ(value, 0.0f);
    // Negative zero equals zero under ==, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(value));
    // The same underflow reached through leading zeros instead of an exponent.
    ASSERT_TRUE(ValueCodec<float>::Parse("0.0000000000000000000000000000000000000000000000001",
                                         value, problem));
    EXPECT_EQ(value, 0.0f);
}

TEST(ValueCodecTest, DoubleRangeIsWider) {
    ExpectValid<double>({{"1e39", 1e39}, {"-2.5e-300", -2.5e-300}});
    // The largest double is about 1.798e308.
    ExpectInvalid<double>({"1e309"}, "beyond the range of a double");
}

TEST(ValueCodecTest, FloatsWrittenReadBackToTheSameBits) {
    // The samples include both ends of the normal range and the smallest subnormal. 16777217 is
    // 2^24 + 1, which a float cannot hold, so that sample is already 16777216 when it is
    // formatted.
    const float samples[] = {0.1f,
                             -0.0f,
                             1.0f / 3.0f,
                             16777217.0f,
                             1e20f,
                             -7.5e-12f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::min(),
                             std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    for (float sample : samples) {
        std::string text, problem;
        ASSERT_TRUE(ValueCodec<float>::Format(sample, text, problem));
        float back = 0;
        ASSERT_TRUE(ValueCodec<float>::Parse(text, back, problem)) << text << ": " << problem;
        // NaN has many bit patterns and its text names none of them, so the spelling and the class
        // are checked instead of the bits.
        if (std::isnan(sample)) {
            EXPECT_EQ(text, "NaN");
            EXPECT_TRUE(std::isnan(back));
        } else {
            // Comparing bits also catches a lost sign on -0.0, which == would miss.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(sample))
                << text;
        }
    }
    std::string text, problem;
    ValueCodec<float>::Format(-std::numeric_limits<float>::infinity(), text, problem);
    EXPECT_EQ(text, "-INF");
}

TEST(ValueCodecTest, StringsReadAsWrittenAndRefuseWhatXmlCannotCarry) {
    std::string value, problem;
    // Unlike the numeric forms, a string keeps its surrounding spaces.
    ASSERT_TRUE(ValueCodec<std::string>::Parse("  spaced  ", value, problem));
    EXPECT_EQ(value, "  spaced  ");

    std::string text;
    EXPECT_TRUE(ValueCodec<std::string>::Format("tab\there\nline \xE6\x99\xA8", text, problem));
    // The explicit length 5 keeps the character after the NUL; built from the literal alone, the
    // string would end at "nul". The last sample is the valid three-byte sequence from above with
    // its final byte cut off.
    for (const std::string& bad : {std::string("bell\x07"), std::string("nul\0x", 5),
                                   std::string("bad utf8 \xFF"), std::string("cut \xE6\x99")}) {
        // Clearing first proves that each refusal writes its own message.
        problem.clear();
        EXPECT_FALSE(ValueCodec<std::string>::Format(bad, text, problem)) << bad;
        EXPECT_FALSE(problem.empty());
    }
}

}  // namespace
