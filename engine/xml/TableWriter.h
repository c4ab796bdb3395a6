#pragma once
// Writes row objects as a table file, the format TableReader reads (see TableDocument.h):
//
//   auto written = engine::xml::WriteTable(rows, {"PlantData", "plantInfoList", "PlantInfo"},
//                                          kPlantFields);
//   if (written.Ok()) save(written.xml);
//
// Every field is written, in field order, in its canonical form (ValueCodec::Format), under an
// XML declaration, indented by two spaces. A value XML cannot carry (a string with a control
// character, say) fails the write rather than producing a file that would not read back.

#include <pugixml.hpp>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/xml/FieldList.h"
#include "engine/xml/TableDocument.h"
#include "engine/xml/ValueCodec.h"

namespace engine::xml {

struct TableWriteResult {
    std::string xml;  // the document; empty when the write failed
    std::vector<std::string> errors;
    bool Ok() const { return errors.empty(); }
};

// The document being built; WriteTable drives it for a row class.
class TableWriter {
public:
    explicit TableWriter(const TableShape& shape);
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    pugi::xml_node AddRow();
    void SetAttribute(pugi::xml_node& row, std::string_view name, std::string_view value);
    // A value of the last added row that could not be written.
    void Error(std::string_view attribute, std::string_view problem);
    TableWriteResult Finish();

private:
    pugi::xml_document document_;
    pugi::xml_node list_;
    std::string rowName_;
    std::size_t rowCount_ = 0;
    std::vector<std::string> errors_;
};

template <class Row, class... Attrs>
TableWriteResult WriteTable(std::type_identity_t<std::span<const Row>> rows,
                            const TableShape& shape, const FieldList<Row, Attrs...>& fields) {
    TableWriter writer(shape);
    std::string text;
    std::string problem;
    for (const Row& row : rows) {
        pugi::xml_node element = writer.AddRow();
        fields.ForEach([&](const auto& field) {
            using Value = typename std::decay_t<decltype(field)>::Value;
            if (ValueCodec<Value>::Format(row.*field.member, text, problem)) {
                writer.SetAttribute(element, field.name, text);
            } else {
                writer.Error(field.name, problem);
            }
        });
    }
    return writer.Finish();
}

}  // namespace engine::xml
