/*
 * Turns the text of a table file into a list of row elements, adding checks that pugixml leaves
 * out. The constructor drives everything in a fixed order: characters, parse, top-level layout, a
 * walk over the whole tree that also decodes attribute values, the document element's name and
 * namespace, and last the rows. A failure before the rows are collected ends the work with an
 * error and no rows. Messages get their line by turning a pointer into the parse buffer into an
 * offset in the original text, so the buffer must stay unchanged in size and place after parsing.
 */
#include "engine/xml/TableDocument.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/xml/XmlText.h"

namespace engine::xml {
namespace {

// parse_fragment keeps text outside the document element (so it can be refused) and the
// declaration, doctype, comments and PIs are kept to check where they stand. References are left
// as written (no parse_escapes) and decoded by XmlText, which refuses the unknown ones.
constexpr unsigned kParseOptions = (pugi::parse_full | pugi::parse_fragment) & ~pugi::parse_escapes;

std::string ElementName(const pugi::xml_node& node) {
    return XmlText::Cat({"<", XmlText::Excerpt(node.name()), ">"});
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return XmlText::IsSpace(c); });
}

}  // namespace

// The members source_ and options_ are copies, but text_ is only a view of the caller's text.
TableDocument::TableDocument(std::string_view text, const TableShape& shape,
                             const ReadOptions& options)
    : text_(text), source_(options.source), options_(options) {
    // The copied options still view the caller's source string; pointing them at source_ keeps
    // that view valid as long as this object lives.
    options_.source = source_;
    std::size_t offset = 0;
    std::string problem;
    if (!XmlText::CheckChars(text, offset, problem)) {
        Error(LineAt(offset), problem);
        return;
    }
    // One spare byte of white space: pugixml's in-place fragment parse writes its terminator over
    // the last byte of trailing text, which would otherwise hide a one-character stray text.
    buffer_.reserve(text.size() + 1);
    buffer_.assign(text.begin(), text.end());
    buffer_.push_back('\n');
    // The nodes point into buffer_, so it has to outlive document_; the member order ensures this,
    // as document_ is declared later and destroyed first. Naming UTF-8 explicitly turns off
    // encoding detection.
    const pugi::xml_parse_result result = document_.load_buffer_inplace(
        buffer_.data(), buffer_.size(), kParseOptions, pugi::encoding_utf8);
    if (!result) {
        // The buffer is one byte longer than the text, so an error found at its very end is pulled
        // back to the end of the text.
        const auto at = std::min(static_cast<std::size_t>(result.offset), text.size());
        Error(LineAt(at), XmlText::Cat({"malformed XML: ", result.description()}));
        return;
    }
    // CheckTopLevel goes first: once it passes there is exactly one document element, which the
    // code below relies on.
    if (!CheckTopLevel() || !CheckWellFormed()) return;

    const pugi::xml_node root = document_.document_element();
    if (std::string_view(root.name()) != shape.document) {
        Error(LineOf(root), XmlText::Cat({"document element is ", ElementName(root), ", expected <",
                                          shape.document, ">"}));
        return;
    }
    if (!InNoNamespace(root)) {
        // The document element has no parent element, so the declaration that failed the check is
        // its own xmlns attribute.
        Error(LineOf(root), XmlText::Cat({ElementName(root), " is in namespace \"",
                                          XmlText::Excerpt(root.attribute("xmlns").value()),
                                          "\", expected no namespace"}));
        return;
    }
    // Set before the rows are collected, so a refused unknown element adds an error yet leaves
    // Parsed() true. Callers must look at the errors as well.
    parsed_ = true;
    CollectRows(root, shape);
}

bool TableDocument::CheckTopLevel() {
    int elements = 0;
    bool first = true;
    // A declaration's name follows "<?", so it must start at offset 2, or 5 after a byte order
    // mark. The offset is compared because white space before the declaration leaves no node under
    // these parse options, and the first flag alone would miss it.
    const std::size_t bom = text_.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (const pugi::xml_node& node : document_.children()) {
        switch (node.type()) {
            case pugi::node_declaration:
                // "<?xml" must be the very first thing (after a byte order mark).
                if (!first || OffsetOf(node.name()) != bom + 2) {
                    Error(LineOf(node), "the XML declaration must come first in the document");
                    return false;
                }
                break;
            case pugi::node_doctype:
                if (elements > 0) {
                    Error(LineOf(node), "a DOCTYPE must come before the document element");
                    return false;
                }
                break;
            case pugi::node_element:
                if (++elements > 1) {
                    Error(LineOf(node), XmlText::Cat({"more than one document element (second: ",
                                                      ElementName(node), ")"}));
                    return false;
                }
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                if (!IsBlank(node.value())) {
                    Error(LineOf(node), "text outside the document element");
                    return false;
                }
                break;
            default:  // comments and processing instructions may stand anywhere
                break;
        }
        first = false;
    }
    if (elements == 0) {
        Error(LineAt(text_.size()), "no document element");
        return false;
    }
    return true;
}

bool TableDocument::CheckWellFormed() {
    // Iterative walk: a deeply nested document must not exhaust the stack.
    const pugi::xml_node top = document_;
    pugi::xml_node node = top.first_child();
    while (node) {
        // Only elements and plain text can hold references; in CDATA, comments and processing
        // instructions an '&' is an ordinary character.
        const bool ok = node.type() == pugi::node_element  ? CheckElement(node)
                        : node.type() == pugi::node_pcdata ? CheckText(node)
                                                           : true;
        if (!ok) return false;
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // At a leaf, climbs to the nearest node that has a next sibling. From the last row of the
        // last list this goes up through the list and the document element, and the walk ends on
        // reaching top.
        while (node && node != top && !node.next_sibling())
            node = node.parent();
        if (!node || node == top) break;
        node = node.next_sibling();
    }
    return true;
}

bool TableDocument::CheckElement(const pugi::xml_node& element) {
    // The names are views into the parse buffer, and the vector is reused to spare an allocation
    // per element. Replacing an attribute's value below does not move its name.
    scratchNames_.clear();
    for (pugi::xml_attribute attribute : element.attributes()) {
        scratchNames_.emplace_back(attribute.name());
        const std::string_view raw = attribute.value();
        // A value without '&' or '<' is already final. One with a raw '<' goes on to the decoder
        // so that it can be refused.
        if (raw.find_first_of("&<") == std::string_view::npos) continue;
        std::string problem;
        if (!XmlText::DecodeReferences(raw, scratch_, problem)) {
            Error(LineOf(element),
                  XmlText::Cat({ElementName(element), " attribute ",
                                XmlText::Excerpt(attribute.name()), ": ", problem}));
            return false;
        }
        // Stores the decoded value in the tree, so readers of the rows must not decode again:
        // "&amp;lt;" becomes "&lt;" here, and a second pass would wrongly make it "<".
        attribute.set_value(scratch_.c_str(), scratch_.size());
    }
    // Sorting puts equal names side by side, so one pass finds a repeat: id, name, id becomes id,
    // id, name.
    std::sort(scratchNames_.begin(), scratchNames_.end());
    const auto repeated = std::adjacent_find(scratchNames_.begin(), scratchNames_.end());
    if (repeated != scratchNames_.end()) {
        Error(LineOf(element), XmlText::Cat({ElementName(element), " has attribute ",
                                             XmlText::Excerpt(*repeated), " more than once"}));
        return false;
    }
    return true;
}

bool TableDocument::CheckText(const pugi::xml_node& text) {
    const std::string_view raw = text.value();
    if (raw.find('&') == std::string_view::npos) return true;
    std::string problem;
    // Decodes only to find bad references. The result is dropped and the node keeps its raw text,
    // because fields are read from attributes.
    if (XmlText::DecodeReferences(raw, scratch_, problem)) return true;
    Error(LineOf(text), XmlText::Cat({"text: ", problem}));
    return false;
}

void TableDocument::CollectRows(const pugi::xml_node& root, const TableShape& shape) {
    std::vector<pugi::xml_node> lists;
    // Without a list element the document element itself serves as the only list, so the loop
    // below handles both shapes.
    if (shape.list.empty()) {
        lists.push_back(root);
    } else {
        for (const pugi::xml_node& child : root.children()) {
            if (child.type() != pugi::node_element) continue;
            // An element with the right name but inside a default namespace counts as unknown.
            if (std::string_view(child.name()) == shape.list && InNoNamespace(child)) {
                lists.push_back(child);
            } else {
                UnknownElement(child);
            }
        }
    }
    for (const pugi::xml_node& list : lists) {
        for (const pugi::xml_node& child : list.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == shape.row && InNoNamespace(child)) {
                // The row is kept even if unknown elements inside it are reported next.
                rows_.push_back(child);
                // Fields are attributes; anything inside a row is unknown.
                for (const pugi::xml_node& inner : child.children()) {
                    if (inner.type() == pugi::node_element) UnknownElement(inner);
                }
            } else {
                UnknownElement(child);
            }
        }
    }
}

void TableDocument::UnknownElement(const pugi::xml_node& element) {
    const std::string message = XmlText::Cat(
        {"unknown element ", ElementName(element), " inside ", ElementName(element.parent())});
    if (options_.unknownElements == UnknownPolicy::Reject) {
        Error(LineOf(element), message);
    } else if (options_.unknownElements == UnknownPolicy::Warn) {
        Warning(LineOf(element), XmlText::Cat({message, " (ignored)"}));
    }
}

void TableDocument::BadValue(const pugi::xml_node& row, const pugi::xml_attribute& attribute,
                             std::string_view typeName, std::string_view problem) {
    // The value quoted here is the decoded one, which may differ from the spelling in the file.
    Error(LineOf(row),
          XmlText::Cat({ElementName(row), " attribute ", XmlText::Excerpt(attribute.name()), "=\"",
                        XmlText::Excerpt(attribute.value()), "\" is not a valid ", typeName, ": ",
                        problem}));
}

void TableDocument::MissingAttribute(const pugi::xml_node& row, std::string_view name) {
    Error(LineOf(row), XmlText::Cat({ElementName(row), " lacks the required attribute ", name}));
}

void TableDocument::UnknownAttribute(const pugi::xml_node& row,
                                     const pugi::xml_attribute& attribute) {
    const std::string message = XmlText::Cat(
        {ElementName(row), " has unknown attribute ", XmlText::Excerpt(attribute.name())});
    if (options_.unknownAttributes == UnknownPolicy::Reject) {
        Error(LineOf(row), message);
    } else if (options_.unknownAttributes == UnknownPolicy::Warn) {
        Warning(LineOf(row), XmlText::Cat({message, " (ignored)"}));
    }
}

bool TableDocument::IsNamespaceDeclaration(std::string_view attributeName) {
    // The colon matters: "xmlns:xsi" is a declaration, while a name such as "xmlnsX" is treated as
    // an ordinary attribute.
    return attributeName == "xmlns" || attributeName.substr(0, 6) == "xmlns:";
}

bool TableDocument::InNoNamespace(pugi::xml_node element) {
    // The nearest default namespace declaration decides; none at all means no namespace.
    for (; element && element.type() == pugi::node_element; element = element.parent()) {
        const pugi::xml_attribute declaration = element.attribute("xmlns");
        // An empty value cancels an outer declaration: a row with xmlns="" is in no namespace even
        // if its list declares one.
        if (declaration) return *declaration.value() == '\0';
    }
    return true;
}

std::size_t TableDocument::OffsetOf(const char* p) const {
    const char* begin = buffer_.data();
    // A pointer outside the buffer maps to the end of the text, and so to its last line. Inside,
    // buffer and text offsets match because the buffer starts as a byte copy of the text.
    if (p < begin || p >= begin + buffer_.size()) return text_.size();
    return static_cast<std::size_t>(p - begin);
}

std::size_t TableDocument::LineAt(std::size_t offset) const {
    if (lineStarts_.empty()) {
        lineStarts_.push_back(0);
        for (std::size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\n') lineStarts_.push_back(i + 1);
        }
    }
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return static_cast<std::size_t>(after - lineStarts_.begin());
}

std::size_t TableDocument::LineOf(const pugi::xml_node& node) const {
    // Element names and text values stay where they were in the buffer (pugixml parses in place).
    if (node.type() != pugi::node_pcdata) return LineAt(OffsetOf(node.name()));
    const char* p = node.value();
    while (XmlText::IsSpace(*p))
        ++p;  // the text's first visible character
    return LineAt(OffsetOf(p));
}

std::string TableDocument::Located(std::size_t line, std::string_view message) const {
    return XmlText::Cat({source_, ":", std::to_string(line), ": ", message});
}

void TableDocument::Error(std::size_t line, std::string_view message) {
    // Once the list is full, later errors are neither kept nor logged. The 25th gets its suffix
    // before logging, so the log and the kept message agree.
    if (errors_.size() >= kMaxErrors) return;
    errors_.push_back(Located(line, message));
    if (errors_.size() == kMaxErrors) errors_.back().append(" (further problems not reported)");
    if (options_.log) Log::Error(errors_.back());
}

void TableDocument::Warning(std::size_t line, std::string_view message) {
    // Warnings have their own cap of the same size, cut off without a note, and do not count
    // towards TooManyErrors().
    if (warnings_.size() >= kMaxErrors) return;
    warnings_.push_back(Located(line, message));
    if (options_.log) Log::Warning(warnings_.back());
}

}  // namespace engine::xml
