#pragma once
// A table file parsed and checked, ready for its rows to be read (engine/xml/TableReader.h does
// that for a row class). The shape of a table file:
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <PlantData xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">   document element
//     <plantInfoList>                                                   the list element
//       <PlantInfo id="1" name="..." hp="300" />                        one empty element per row
//       <PlantInfo id="2" name="..." hp="300" />
//     </plantInfoList>
//   </PlantData>
//
// - The document element must have the expected name and no namespace; a wrong one fails the read.
//   Namespace declarations are allowed anywhere and otherwise ignored.
// - The rows are the elements named like the row under every list element (in document order), or
//   directly under the document element when the shape has no list element. A missing list
//   element is an empty table.
// - Other elements are unknown: ignored, warned about or refused, as ReadOptions say. The same
//   goes for attributes that name no field.
// - pugixml accepts some text that is not well-formed XML; this class also refuses invalid UTF-8
//   or characters XML does not allow, unknown entities, a raw '<' or '&' in a value, repeated
//   attributes, more than one document element, text outside it and a misplaced XML declaration.
//
// Every problem is reported as "<source>:<line>: <message>" (line from 1), logged when
// ReadOptions::log is set, and kept for the caller. After kMaxErrors problems the rest of the
// document is not looked at.

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::xml {

struct TableShape {
    std::string_view document;  // name of the document element, e.g. "PlantData"
    std::string_view list;      // element under it holding the rows, e.g. "plantInfoList";
                                // empty when the rows sit directly under the document element
    std::string_view row;       // name of a row element, e.g. "PlantInfo"
};

enum class UnknownPolicy {
    Ignore,  // skip it silently
    Warn,    // skip it, with a warning
    Reject,  // an error: the read fails
};

struct ReadOptions {
    std::string_view source = "XML text";  // how messages name the document, usually its file
    UnknownPolicy unknownAttributes = UnknownPolicy::Ignore;
    UnknownPolicy unknownElements = UnknownPolicy::Ignore;
    bool log = true;  // log problems through engine::Log as they are found
};

class TableDocument {
public:
    static constexpr std::size_t kMaxErrors = 25;

    // Parses and checks `text`, which must stay alive while this object is used (messages quote
    // lines from it).
    TableDocument(std::string_view text, const TableShape& shape, const ReadOptions& options);
    TableDocument(const TableDocument&) = delete;
    TableDocument& operator=(const TableDocument&) = delete;

    // Whether the text was well-formed with the expected document element. Rows() is empty if not.
    bool Parsed() const { return parsed_; }
    // The row elements, in document order. Their attribute values are already decoded.
    const std::vector<pugi::xml_node>& Rows() const { return rows_; }

    // Reports about one row, with the row's line.
    void BadValue(const pugi::xml_node& row, const pugi::xml_attribute& attribute,
                  std::string_view typeName, std::string_view problem);
    void MissingAttribute(const pugi::xml_node& row, std::string_view name);
    void UnknownAttribute(const pugi::xml_node& row, const pugi::xml_attribute& attribute);

    static bool IsNamespaceDeclaration(std::string_view attributeName);

    bool TooManyErrors() const { return errors_.size() >= kMaxErrors; }
    std::vector<std::string> TakeErrors() { return std::move(errors_); }
    std::vector<std::string> TakeWarnings() { return std::move(warnings_); }

private:
    bool CheckWellFormed();
    bool CheckTopLevel();
    bool CheckElement(const pugi::xml_node& element);
    bool CheckText(const pugi::xml_node& text);
    void CollectRows(const pugi::xml_node& root, const TableShape& shape);
    void UnknownElement(const pugi::xml_node& element);
    static bool InNoNamespace(pugi::xml_node element);

    std::size_t OffsetOf(const char* p) const;
    std::size_t LineAt(std::size_t offset) const;
    std::size_t LineOf(const pugi::xml_node& node) const;
    void Error(std::size_t line, std::string_view message);
    void Warning(std::size_t line, std::string_view message);
    std::string Located(std::size_t line, std::string_view message) const;

    std::string_view text_;
    std::string source_;
    ReadOptions options_;
    std::vector<char> buffer_;  // pugixml parses in place, so node names point into it
    pugi::xml_document document_;
    std::vector<pugi::xml_node> rows_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
    mutable std::vector<std::size_t> lineStarts_;  // built at the first message
    std::vector<std::string_view> scratchNames_;
    std::string scratch_;
    bool parsed_ = false;
};

}  // namespace engine::xml
