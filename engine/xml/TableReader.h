#pragma once
// Reads a table file into row objects:
//
//   struct PlantInfo : BaseData { std::string name; int hp = 0; ... };
//   constexpr auto kPlantFields = engine::xml::Fields<PlantInfo>(
//       engine::xml::Attr("id", &BaseData::id), engine::xml::Attr("name", &PlantInfo::name),
//       engine::xml::Attr("hp", &PlantInfo::hp));
//   auto result = engine::xml::ReadTable(text, {"PlantData", "plantInfoList", "PlantInfo"},
//                                        kPlantFields, {.source = "PlantData.xml"});
//   if (result.Ok()) use(result.rows);
//
// Each row starts default-constructed; every attribute naming a field is parsed into it, a
// missing attribute leaves the default (or is an error for a Required() field), and an attribute
// naming no field follows ReadOptions::unknownAttributes (ignored by default). A value that is not
// a valid form of its field's type is an error. Any error fails the whole read: `rows` is then
// empty and `errors` says what was wrong, where (see TableDocument for the document checks).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xml/FieldList.h"
#include "engine/xml/TableDocument.h"
#include "engine/xml/ValueCodec.h"

namespace engine::xml {

template <class Row>
struct TableReadResult {
    std::vector<Row> rows;            // in document order; empty when the read failed
    std::vector<std::string> errors;  // "<source>:<line>: <message>"
    std::vector<std::string> warnings;
    bool Ok() const { return errors.empty(); }
};

template <class Row, class... Attrs>
Row ReadRow(TableDocument& document, const pugi::xml_node& element,
            const FieldList<Row, Attrs...>& fields) {
    Row row{};
    std::array<bool, sizeof...(Attrs)> seen{};
    std::string problem;
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        const std::string_view name = attribute.name();
        if (TableDocument::IsNamespaceDeclaration(name)) continue;
        const std::size_t index = fields.IndexOf(name);
        if (index == FieldList<Row, Attrs...>::kNone) {
            document.UnknownAttribute(element, attribute);
            continue;
        }
        seen[index] = true;
        fields.Visit(index, [&](const auto& field) {
            using Value = typename std::decay_t<decltype(field)>::Value;
            if (!ValueCodec<Value>::Parse(attribute.value(), row.*field.member, problem)) {
                document.BadValue(element, attribute, ValueCodec<Value>::kTypeName, problem);
            }
        });
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i]) continue;
        fields.Visit(i, [&](const auto& field) {
            if (field.required) document.MissingAttribute(element, field.name);
        });
    }
    return row;
}

template <class Row, class... Attrs>
TableReadResult<Row> ReadTable(std::string_view text, const TableShape& shape,
                               const FieldList<Row, Attrs...>& fields,
                               const ReadOptions& options = {}) {
    TableDocument document(text, shape, options);
    TableReadResult<Row> result;
    result.rows.reserve(document.Rows().size());
    for (const pugi::xml_node& element : document.Rows()) {
        if (document.TooManyErrors()) break;
        result.rows.push_back(ReadRow(document, element, fields));
    }
    result.errors = document.TakeErrors();
    result.warnings = document.TakeWarnings();
    if (!result.Ok()) result.rows.clear();
    return result;
}

}  // namespace engine::xml
