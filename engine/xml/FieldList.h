#pragma once
// The fields of a row class, as a compile-time list of Attr descriptions:
//   constexpr auto kPlantFields = engine::xml::Fields<PlantInfo>(
//       engine::xml::Attr("id", &BaseData::id), engine::xml::Attr("name", &PlantInfo::name), ...);
// Fields() throws std::logic_error for an empty or repeated attribute name (in a constexpr
// definition that is a compile error).

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/xml/Attr.h"

namespace engine::xml {

template <class Row, class... Attrs>
class FieldList {
public:
    static constexpr std::size_t kSize = sizeof...(Attrs);
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    constexpr explicit FieldList(Attrs... attrs) : attrs_(attrs...) {
        std::size_t i = 0;
        ((names_[i++] = attrs.name), ...);
        for (std::size_t a = 0; a < kSize; ++a) {
            if (names_[a].empty()) throw std::logic_error("xml field with an empty name");
            for (std::size_t b = a + 1; b < kSize; ++b) {
                if (names_[a] == names_[b]) throw std::logic_error("xml field name used twice");
            }
        }
    }

    // Position of the field called `name`, or kNone. Rows have a handful of fields, so a linear
    // scan beats any hashing.
    constexpr std::size_t IndexOf(std::string_view name) const {
        for (std::size_t i = 0; i < kSize; ++i) {
            if (names_[i] == name) return i;
        }
        return kNone;
    }

    constexpr std::string_view Name(std::size_t index) const { return names_[index]; }

    // Calls f(attr) for the field at `index`.
    template <class F>
    constexpr void Visit(std::size_t index, F&& f) const {
        VisitImpl(index, f, std::index_sequence_for<Attrs...>{});
    }

    // Calls f(attr) for every field, in declaration order.
    template <class F>
    constexpr void ForEach(F&& f) const {
        std::apply([&](const auto&... attr) { (f(attr), ...); }, attrs_);
    }

private:
    template <class F, std::size_t... I>
    constexpr void VisitImpl(std::size_t index, F& f, std::index_sequence<I...>) const {
        // Stops at the match: || short-circuits once a call has been made.
        static_cast<void>(((I == index ? (f(std::get<I>(attrs_)), true) : false) || ...));
    }

    std::tuple<Attrs...> attrs_;
    std::array<std::string_view, kSize> names_{};
};

template <class Row, class... Attrs>
constexpr FieldList<Row, Attrs...> Fields(Attrs... attrs) {
    static_assert((std::is_base_of_v<typename Attrs::Owner, Row> && ...),
                  "every field must be a member of the row class or of one of its bases");
    static_assert(std::is_default_constructible_v<Row>, "rows are built default-constructed");
    return FieldList<Row, Attrs...>(attrs...);
}

}  // namespace engine::xml
