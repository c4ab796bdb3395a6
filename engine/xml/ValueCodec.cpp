/*
 * Converts attribute text to field values and back. The two integer codecs share ParseInteger and
 * FormatInteger, and float and double share ParseReal and FormatReal, with the type's name passed
 * in for messages. Numeric parsing checks the spelling by hand and then lets std::from_chars
 * compute the value, since from_chars alone would stop quietly at trailing text and has its own
 * rules for signs and for infinity. The caller's variable is assigned only once the text has been
 * accepted.
 */
#include "engine/xml/ValueCodec.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/xml/XmlText.h"

namespace engine::xml {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads an integer whose sign and digits are checked before conversion. "+5" loses its plus and
// reads as 5, while "+-5" is refused: once a plus is taken, a minus no longer counts as a sign and
// fails the digit test.
template <class Int>
bool ParseInteger(std::string_view text, Int& out, std::string& problem, std::string_view what) {
    text = XmlText::TrimSpace(text);
    // from_chars takes a '-' but not a '+'.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    const std::size_t digitsFrom = (!plus && !text.empty() && text.front() == '-') ? 1 : 0;
    // Empty text or a lone sign leaves nothing after digitsFrom, so it is refused.
    bool digits = text.size() > digitsFrom;
    for (std::size_t i = digitsFrom; i < text.size(); ++i)
        digits = digits && IsDigit(text[i]);
    if (!digits) {
        problem = XmlText::Cat({"expected ", what, " (optional sign and decimal digits)"});
        return false;
    }
    Int value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The spelling is known to be good by now, so only the size can be wrong: 2147483648 is one
    // too many for 32 bits.
    if (ec == std::errc::result_out_of_range) {
        problem = XmlText::Cat({"outside the range of ", what});
        return false;
    }
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        problem = XmlText::Cat({"expected ", what});
        return false;
    }
    out = value;
    return true;
}

// Whether `text` is [sign] (digits [. digits] | . digits) [(e|E) [sign] digits]. On success
// `magnitudeOrder` is the decimal exponent of the first significant digit (123 -> 2, 0.05 -> -2),
// or 0 when every digit is zero; it tells overflow from underflow when conversion is out of range.
bool IsDecimalLiteral(std::string_view text, long& magnitudeOrder) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    long integerDigits = 0, leadingFractionZeros = 0;
    bool significant = false, anyDigit = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        anyDigit = true;
        if (text[i] != '0') significant = true;
        // Leading zeros are not counted, so "00123" has three integer digits.
        if (significant) ++integerDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            anyDigit = true;
            if (text[i] != '0') significant = true;
            if (!significant) ++leadingFractionZeros;
        }
    }
    // Refuses empty text, a lone sign, a lone point and an exponent with no number before it.
    if (!anyDigit) return false;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        if (i == text.size()) return false;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            // Digits after the value reaches a million are checked but not added, so the exponent
            // stays below ten million and cannot overflow a long, yet remains far outside what a
            // double can hold.
            if (exponent < 1'000'000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    if (i != text.size()) return false;
    if (!significant) {
        magnitudeOrder = 0;
    } else if (integerDigits > 0) {
        // "12.5e3" has two integer digits, giving 2 - 1 + 3 = 4, the order of 12500.
        magnitudeOrder = integerDigits - 1 + exponent;
    } else {
        // "0.05e1" has one zero after the point, giving -(1 + 1) + 1 = -1, the order of 0.5.
        magnitudeOrder = -(leadingFractionZeros + 1) + exponent;
    }
    return true;
}

// Reads a real number in three steps: the special names, the literal check, then the conversion.
// The names must come first because IsDecimalLiteral refuses letters other than the exponent's;
// that check in turn keeps out spellings such as "inf" and "nan", which from_chars would accept.
template <class Real>
bool ParseReal(std::string_view text, Real& out, std::string& problem, std::string_view what) {
    text = XmlText::TrimSpace(text);
    if (text == "INF" || text == "+INF") {
        out = std::numeric_limits<Real>::infinity();
        return true;
    }
    if (text == "-INF") {
        out = -std::numeric_limits<Real>::infinity();
        return true;
    }
    if (text == "NaN") {
        out = std::numeric_limits<Real>::quiet_NaN();
        return true;
    }
    long magnitudeOrder = 0;
    if (!IsDecimalLiteral(text, magnitudeOrder)) {
        problem = XmlText::Cat({"expected ", what, " (a decimal number, INF, -INF or NaN)"});
        return false;
    }
    // The literal check guarantees at least one character, so front() is valid here. The sign is
    // kept for a result that rounds to zero.
    const bool negative = text.front() == '-';
    if (text.front() == '+') text.remove_prefix(1);
    Real value{};
    const auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports too large and too small with the same code, and the order tells them
        // apart: as a double, "1e400" has order 400 and is refused, while "-1e-400" has order -400
        // and becomes negative zero.
        if (magnitudeOrder >= 0) {
            problem = XmlText::Cat({"beyond the range of ", what});
            return false;
        }
        value = negative ? -Real(0) : Real(0);  // too small to represent: rounds to zero
    } else if (ec != std::errc() || ptr != text.data() + text.size()) {
        problem = XmlText::Cat({"expected ", what});
        return false;
    }
    out = value;
    return true;
}

// NaN and the infinities are spelled out because to_chars would write "nan" and "inf", which
// ParseReal does not accept. For finite values, to_chars without a precision gives the shortest
// text that reads back exactly.
template <class Real>
bool FormatReal(Real value, std::string& out) {
    if (std::isnan(value)) {
        out = "NaN";
    } else if (std::isinf(value)) {
        out = value > 0 ? "INF" : "-INF";
    } else {
        char buffer[64];
        const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        if (ec != std::errc()) return false;
        out.assign(buffer, ptr);
    }
    return true;
}

template <class Int>
bool FormatInteger(Int value, std::string& out) {
    // The longest 64-bit value, with its minus sign, takes 20 characters.
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return false;
    out.assign(buffer, ptr);
    return true;
}

}  // namespace

bool ValueCodec<std::int32_t>::Parse(std::string_view text, std::int32_t& out,
                                     std::string& problem) {
    return ParseInteger(text, out, problem, "a 32-bit int");
}

bool ValueCodec<std::int32_t>::Format(std::int32_t value, std::string& out, std::string&) {
    return FormatInteger(value, out);
}

bool ValueCodec<std::int64_t>::Parse(std::string_view text, std::int64_t& out,
                                     std::string& problem) {
    return ParseInteger(text, out, problem, "a 64-bit long");
}

bool ValueCodec<std::int64_t>::Format(std::int64_t value, std::string& out, std::string&) {
    return FormatInteger(value, out);
}

bool ValueCodec<bool>::Parse(std::string_view text, bool& out, std::string& problem) {
    text = XmlText::TrimSpace(text);
    if (text == "true" || text == "1") {
        out = true;
    } else if (text == "false" || text == "0") {
        out = false;
    } else {
        problem = "expected a boolean (true, false, 1 or 0)";
        return false;
    }
    return true;
}

// Writes only the words, so a value read from "1" goes back out as "true".
bool ValueCodec<bool>::Format(bool value, std::string& out, std::string&) {
    out = value ? "true" : "false";
    return true;
}

bool ValueCodec<float>::Parse(std::string_view text, float& out, std::string& problem) {
    return ParseReal(text, out, problem, "a float");
}

bool ValueCodec<float>::Format(float value, std::string& out, std::string&) {
    return FormatReal(value, out);
}

bool ValueCodec<double>::Parse(std::string_view text, double& out, std::string& problem) {
    return ParseReal(text, out, problem, "a double");
}

bool ValueCodec<double>::Format(double value, std::string& out, std::string&) {
    return FormatReal(value, out);
}

// Unlike the other codecs this one does not trim, so surrounding white space stays part of the
// value.
bool ValueCodec<std::string>::Parse(std::string_view text, std::string& out, std::string&) {
    out.assign(text);
    return true;
}

bool ValueCodec<std::string>::Format(const std::string& value, std::string& out,
                                     std::string& problem) {
    std::size_t offset = 0;
    // CheckChars sets both the problem and the offset, and the position is appended to its
    // message: "ab" followed by the control character 1 is reported at byte 2.
    if (!XmlText::CheckChars(value, offset, problem)) {
        problem += XmlText::Cat({" (at byte ", std::to_string(offset), ")"});
        return false;
    }
    out = value;
    return true;
}

}  // namespace engine::xml
