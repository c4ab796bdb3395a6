#pragma once
// One field of a row class, stored as an XML attribute of the row element:
//   engine::xml::Attr("costSun", &PlantInfo::costSun)
// The member may belong to a base class of the row (`id` of a common row base). A row element
// without the attribute keeps the field's default (the value of a default-constructed row) unless
// the field is marked Required(), in which case the read fails. The field's type needs a
// ValueCodec (engine/xml/ValueCodec.h).

#include <string_view>

#include "engine/xml/ValueCodec.h"

namespace engine::xml {

template <class Class, class T>
struct Attr {
    using Owner = Class;
    using Value = T;

    constexpr Attr(std::string_view attributeName, T Class::*field)
        : name(attributeName), member(field) {}

    // The same field, but a row element without the attribute is an error.
    constexpr Attr Required() const {
        Attr copy = *this;
        copy.required = true;
        return copy;
    }

    std::string_view name;  // the attribute's name, exactly as written in files
    T Class::*member;
    bool required = false;
};

}  // namespace engine::xml
