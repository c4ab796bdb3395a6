/*
 * Builds a table document in memory as a pugixml tree and turns it into text at the end. The
 * constructor lays down the declaration, the root and the list element; rows are then appended
 * under the list, and values that could not be written collect as messages. Finish saves the tree
 * only when no message was collected.
 */
#include "engine/xml/TableWriter.h"

#include "engine/xml/XmlText.h"

namespace engine::xml {
namespace {

class StringSink final : public pugi::xml_writer {
public:
    explicit StringSink(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

}  // namespace

TableWriter::TableWriter(const TableShape& shape) : rowName_(shape.row) {
    pugi::xml_node declaration = document_.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document_.append_child(std::string(shape.document).c_str());
    // Without a list name the rows go straight under the root element.
    list_ = shape.list.empty() ? root : root.append_child(std::string(shape.list).c_str());
}

pugi::xml_node TableWriter::AddRow() {
    // Counted before the row's values are set, so Error calls the first row "row 1".
    ++rowCount_;
    return list_.append_child(rowName_.c_str());
}

void TableWriter::SetAttribute(pugi::xml_node& row, std::string_view name, std::string_view value) {
    row.append_attribute(std::string(name).c_str()).set_value(value.data(), value.size());
}

void TableWriter::Error(std::string_view attribute, std::string_view problem) {
    errors_.push_back(XmlText::Cat({"row ", std::to_string(rowCount_), " <", rowName_,
                                    "> attribute ", attribute, ": ", problem}));
}

TableWriteResult TableWriter::Finish() {
    TableWriteResult result;
    // Moved first, because Ok() looks at the result's own list.
    result.errors = std::move(errors_);
    if (result.Ok()) {
        StringSink sink(result.xml);
        document_.save(sink, "  ", pugi::format_indent, pugi::encoding_utf8);
    }
    return result;
}

}  // namespace engine::xml
