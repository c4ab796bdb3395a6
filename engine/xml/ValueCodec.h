#pragma once
// Attribute values of table rows in their XML Schema lexical forms. Each supported field type has a
// ValueCodec<T> with
//   static constexpr std::string_view kTypeName;   // the schema type, named in error messages
//   static bool Parse(std::string_view text, T& out, std::string& problem);
//   static bool Format(const T& value, std::string& out, std::string& problem);
// Parse leaves `out` untouched and says what was expected in `problem` when `text` is not a valid
// form. Another type (an enumeration, say) joins by specialising ValueCodec for it.
//
// Forms read (XML white space is space, tab, line feed, carriage return):
//   int      optional sign, one or more decimal digits, surrounding white space; 32-bit range
//   long     the same with 64-bit range
//   boolean  "true", "false", "1", "0", surrounding white space; case matters
//   float    decimal with optional fraction and exponent ("1", "-.5", "2.5E-3"), or "INF", "+INF",
//   double   "-INF", "NaN", surrounding white space. A finite literal whose magnitude is beyond
//            the type's range is refused (an authoring slip; write INF for infinity); one that is
//            too small to represent reads as zero of its sign.
//   string   taken as written.
// Forms written: shortest decimal text that reads back to the same value; "true"/"false".

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::xml {

template <class T>
struct ValueCodec;  // a field of a type without a codec does not compile

template <>
struct ValueCodec<std::int32_t> {
    static constexpr std::string_view kTypeName = "int";
    static bool Parse(std::string_view text, std::int32_t& out, std::string& problem);
    static bool Format(std::int32_t value, std::string& out, std::string& problem);
};

template <>
struct ValueCodec<std::int64_t> {
    static constexpr std::string_view kTypeName = "long";
    static bool Parse(std::string_view text, std::int64_t& out, std::string& problem);
    static bool Format(std::int64_t value, std::string& out, std::string& problem);
};

template <>
struct ValueCodec<bool> {
    static constexpr std::string_view kTypeName = "boolean";
    static bool Parse(std::string_view text, bool& out, std::string& problem);
    static bool Format(bool value, std::string& out, std::string& problem);
};

template <>
struct ValueCodec<float> {
    static constexpr std::string_view kTypeName = "float";
    static bool Parse(std::string_view text, float& out, std::string& problem);
    static bool Format(float value, std::string& out, std::string& problem);
};

template <>
struct ValueCodec<double> {
    static constexpr std::string_view kTypeName = "double";
    static bool Parse(std::string_view text, double& out, std::string& problem);
    static bool Format(double value, std::string& out, std::string& problem);
};

// Strings read as written. Writing refuses text that XML cannot carry (invalid UTF-8, control
// characters other than tab, line feed and carriage return), which would give an unreadable file.
template <>
struct ValueCodec<std::string> {
    static constexpr std::string_view kTypeName = "string";
    static bool Parse(std::string_view text, std::string& out, std::string& problem);
    static bool Format(const std::string& value, std::string& out, std::string& problem);
};

}  // namespace engine::xml
