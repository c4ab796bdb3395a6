/*
 * Turns XML text into game objects and components under a given holder, in two stages. The text is
 * first checked as UTF-8 and parsed, and a failure there returns before anything is built. The
 * tree is then walked depth first: elements create their object or component and set its fields at
 * once, while references by id are queued with the byte offset of their element. After the walk
 * the queue is resolved against the ids collected on the way. Field codecs get the reader itself
 * as their context, which ties their messages and references to the element being read.
 */
#include "engine/scene/ObjectTreeReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Serves one tree, since ids and pending references pile up in it. text_ and bundle_ are views, so
// the characters behind them must outlive the reader.
class Reader final : public FieldReadContext {
public:
    Reader(World& world, std::string_view text, std::string fileName, std::string_view bundle)
        : world_(world), text_(text), file_(std::move(fileName)), bundle_(bundle) {}

    // `depth` is the object's level: 1 for a top-level object.
    void ReadObject(const pugi::xml_node& node, GameObject& parent, TreeReadResult& result,
                    int depth) {
        // Set before any value is parsed, because codecs report and defer against it. Attributes
        // are read before children, so a nested element may change it freely.
        current_ = node;
        // With the limit at 64, an object at level 65 is never created. Returning here also ends
        // the recursion, so its children are not visited.
        if (depth > ObjectTreeReader::kMaxDepth) {
            Report(node, "object nested deeper than " +
                             std::to_string(ObjectTreeReader::kMaxDepth) +
                             " levels: left out with everything inside it");
            return;
        }
        const bool topLevel = depth == 1;
        GameObject* object =
            world_.CreateObject(node.attribute("name").as_string("GameObject"), &parent);
        if (topLevel) result.roots.push_back(object);
        for (const pugi::xml_attribute& a : node.attributes()) {
            const std::string_view name = a.name();
            const std::string_view value = a.value();
            if (name == "name") continue;
            if (name == "tag") {
                object->SetTag(a.value());
            } else if (name == "active") {
                bool v = true;
                // After a bad value the setter still runs, with whatever v holds once the parse
                // has failed; position, rotation and scale work the same way.
                if (!FieldCodec<bool>::Parse(value, v, *this)) BadValue(node, "active", value);
                object->SetActive(v);
            } else if (name == "id") {
                // emplace leaves an existing entry alone: of two objects with the id "goal" both
                // are built, but "@goal" leads to the first.
                if (!ids_.emplace(std::string(value), object).second) {
                    Report(node, "duplicate object id '" + std::string(value) + "'");
                }
            } else if (name == "position") {
                Vec3 v;
                if (!FieldCodec<Vec3>::Parse(value, v, *this)) BadValue(node, "position", value);
                object->SetLocalPosition(v);
            } else if (name == "rotation") {
                float v = 0;
                if (!FieldCodec<float>::Parse(value, v, *this)) BadValue(node, "rotation", value);
                object->SetLocalRotation(v);
            } else if (name == "scale") {
                Vec3 v{1, 1, 1};
                float f[3];
                int n = 0;
                // A single number scales all axes: "2" gives {2, 2, 2}. Other input goes to the
                // Vec3 codec.
                if (detail::ParseFloats(value, f, 1, 3, n) && n == 1) {
                    v = {f[0], f[0], f[0]};
                } else if (!FieldCodec<Vec3>::Parse(value, v, *this)) {
                    BadValue(node, "scale", value);
                }
                // With two numbers z becomes 1, whatever the codec left there: "2 3" gives {2, 3,
                // 1}.
                if (n == 2) v.z = 1.0f;
                object->SetLocalScale(v);
            } else {
                Report(node, "unknown object attribute '" + std::string(name) + "'");
            }
        }
        for (const pugi::xml_node& child : node.children()) {
            // Text between elements is a node too; it is passed over without a message.
            if (child.type() != pugi::node_element) continue;
            const std::string_view kind = child.name();
            if (kind == "component") {
                ReadComponent(child, *object);
            } else if (kind == "object") {
                ReadObject(child, *object, result, depth + 1);
            } else {
                Report(child, "unknown element <" + std::string(kind) + ">");
            }
        }
    }

    void ReadComponent(const pugi::xml_node& node, GameObject& object) {
        current_ = node;
        const std::string typeName = node.attribute("type").as_string();
        const ComponentType* type = ComponentType::Find(typeName);
        if (!type) {
            Report(node, "unknown component type '" + typeName + "'");
            return;
        }
        Component* c = object.AddComponent(*type);
        if (!c) {
            Report(node, "component type '" + typeName + "' cannot be created from a file");
            return;
        }
        // Each field is read once: a field given again (as an attribute or a <list>) would
        // replace a value whose "@id" references are still waiting to be resolved into it.
        std::vector<const FieldInfo*> seen;
        // A field counts as seen before its value is read, so a second value is refused even if
        // the first was bad. Comparing pointers relies on FindField returning the same FieldInfo
        // for the same name.
        auto firstTime = [&](const FieldInfo* f, const pugi::xml_node& where) {
            if (std::find(seen.begin(), seen.end(), f) == seen.end()) {
                seen.push_back(f);
                return true;
            }
            Report(where, "field '" + f->name + "' of '" + typeName + "' is given twice");
            return false;
        };
        for (const pugi::xml_attribute& a : node.attributes()) {
            const std::string_view name = a.name();
            if (name == "type") continue;
            // Handled before the field lookup, so this attribute never reaches a component field
            // of the same name.
            if (name == "enabled") {
                bool v = true;
                if (!FieldCodec<bool>::Parse(a.value(), v, *this))
                    BadValue(node, "enabled", a.value());
                c->SetEnabled(v);
                continue;
            }
            const FieldInfo* field = type->FindField(name);
            if (!field) {
                Report(node,
                       "component '" + typeName + "' has no field '" + std::string(name) + "'");
                continue;
            }
            if (!firstTime(field, node)) continue;
            if (!field->read(*c, a.value(), *this)) BadValue(node, name, a.value());
        }
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) != "list") {
                Report(child, "unknown element <" + std::string(child.name()) + "> in a component");
                continue;
            }
            const std::string fieldName = child.attribute("field").as_string();
            const FieldInfo* field = type->FindField(fieldName);
            // A field without readItems does not take a list and is refused like an unknown name.
            if (!field || !field->readItems) {
                std::string what = "component '" + typeName;
                what += "' has no list field '";
                what += fieldName;
                what += "'";
                Report(child, what);
                continue;
            }
            if (!firstTime(field, child)) continue;
            // An empty <item/> adds an empty string, so the items keep their count and order.
            std::vector<std::string> items;
            for (const pugi::xml_node& item : child.children("item"))
                items.emplace_back(item.text().as_string());
            // From here on messages and references belong to the <list> element, which may stand
            // on another line than its component.
            current_ = child;
            if (!field->readItems(*c, items, *this))
                Report(child, "bad item in list '" + fieldName + "'");
        }
    }

    void ResolveReferences() {
        for (Pending& p : pending_) {
            // "@goal/Mover" becomes "goal/Mover" here, then splits into type "Mover" and id
            // "goal". The first character is dropped unseen, so DeferReference must be given texts
            // that start with '@'.
            std::string_view text = std::string_view(p.text).substr(1);  // drop '@'
            std::string_view typeName;
            const size_t slash = text.find('/');
            if (slash != std::string_view::npos) {
                typeName = text.substr(slash + 1);
                text = text.substr(0, slash);
            }
            auto it = ids_.find(std::string(text));
            // For a reference that cannot be resolved the callback is not called, and the field
            // stays as the codec left it.
            if (it == ids_.end()) {
                ReportAt(p.offset, "unknown object id in reference '" + p.text + "'");
                continue;
            }
            // Stays null for a plain "@goal", so the callback gets the object and a null
            // component.
            Component* component = nullptr;
            if (!typeName.empty()) {
                for (const auto& c : it->second->Components()) {
                    if (c->Type().name == typeName) {
                        component = c.get();
                        break;
                    }
                }
                if (!component) {
                    ReportAt(p.offset, "object '" + std::string(text) + "' has no component '" +
                                           std::string(typeName) + "'");
                    continue;
                }
            }
            // The callback must not defer another reference: pending_ is being walked, and growing
            // it would invalidate the loop.
            p.assign(it->second, component);
        }
        pending_.clear();
    }

    void DeferReference(std::string_view text,
                        std::function<void(GameObject*, Component*)> assign) override {
        // The text is copied because list items are gone once their <list> has been read. The
        // offset is saved because current_ will have moved on by the time references are resolved.
        pending_.push_back({std::string(text), std::move(assign), current_.offset_debug()});
    }
    void Error(std::string_view message) override { Report(current_, std::string(message)); }
    void ErrorAt(const pugi::xml_node& node, const std::string& message) { Report(node, message); }
    std::string_view CurrentBundle() const override { return bundle_; }

    int errors = 0;

private:
    struct Pending {
        std::string text;
        std::function<void(GameObject*, Component*)> assign;
        ptrdiff_t offset;
    };

    // Line starts are found once, at the first message: a file full of mistakes must not cost a
    // scan from its beginning per message.
    int LineOf(ptrdiff_t offset) {
        if (offset < 0) return 0;
        if (lineStarts_.empty()) {
            lineStarts_.push_back(0);
            for (size_t i = 0; i < text_.size(); ++i) {
                if (text_[i] == '\n') lineStarts_.push_back(i + 1);
            }
        }
        const auto after =
            std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<size_t>(offset));
        return static_cast<int>(after - lineStarts_.begin());
    }
    void ReportAt(ptrdiff_t offset, const std::string& what) {
        // The reader's other reporting methods all end up here, so errors equals the number of
        // messages it logged.
        ++errors;
        Log::Error(file_ + ":" + std::to_string(LineOf(offset)) + ": " + what);
    }
    void Report(const pugi::xml_node& node, const std::string& what) {
        ReportAt(node.offset_debug(), what);
    }
    void BadValue(const pugi::xml_node& node, std::string_view field, std::string_view value) {
        Report(node, "bad value '" + std::string(value) + "' for '" + std::string(field) + "'");
    }

    World& world_;
    std::string_view text_;
    std::string file_;
    std::string_view bundle_;
    pugi::xml_node current_;
    std::unordered_map<std::string, GameObject*> ids_;
    std::vector<Pending> pending_;
    std::vector<size_t> lineStarts_;
};

}  // namespace

TreeReadResult ObjectTreeReader::ReadNode(World& world, const pugi::xml_node& root,
                                          std::string_view text, const std::string& fileName,
                                          GameObject& holder, std::string_view bundle) {
    TreeReadResult result;
    // Speaks of the XML alone: it stays true however many problems are reported below.
    result.parsed = true;
    // text must be the source that root was parsed from, because node offsets are turned into
    // lines by looking them up in it.
    Reader reader(world, text, fileName, bundle);
    for (const pugi::xml_node& node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        if (std::string_view(node.name()) == "object") {
            reader.ReadObject(node, holder, result, 1);
        } else {
            reader.ErrorAt(node, "unknown element <" + std::string(node.name()) + ">");
        }
    }
    reader.ResolveReferences();
    // Copied after resolving, which can add errors of its own.
    result.errors = reader.errors;
    return result;
}

TreeReadResult ObjectTreeReader::Read(World& world, std::string_view xmlText,
                                      const std::string& fileName, GameObject& holder,
                                      std::string_view bundle) {
    // pugixml takes any bytes; texts read here end up on screen and in text fields.
    for (size_t i = 0; i < xmlText.size();) {
        char32_t cp = 0;
        const size_t length = utf8::ValidLength(xmlText, i, cp);
        if (length > 0) {
            i += length;
            continue;
        }
        // The first bad byte ends the read, so this count from the beginning runs once at most.
        // For "a", a newline and the byte 0xFF, i is 2 and the line is 2.
        const auto line = 1 + std::count(xmlText.begin(), xmlText.begin() + i, '\n');
        char byte[8];
        // Without the cast a byte of 0x80 or more could widen to a negative int and print as a
        // long number cut off by the buffer; with it the result is four characters, such as 0xFF.
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(xmlText[i]));
        Log::Error(fileName + ":" + std::to_string(line) + ": byte " + byte +
                   " is not valid UTF-8; file not read");
        TreeReadResult result;
        result.errors = 1;
        return result;
    }
    pugi::xml_document doc;
    // load_buffer parses its own copy, so xmlText stays unchanged and can still be used to find
    // line numbers.
    const pugi::xml_parse_result parsed = doc.load_buffer(xmlText.data(), xmlText.size());
    if (!parsed) {
        Log::Error(fileName + ": not a readable XML file (" + parsed.description() + " at byte " +
                   std::to_string(parsed.offset) + ")");
        TreeReadResult result;
        result.errors = 1;
        return result;
    }
    // doc owns the nodes, so it has to live until ReadNode has returned, references included.
    return ReadNode(world, doc.document_element(), xmlText, fileName, holder, bundle);
}

TreeReadResult ObjectTreeReader::ReadFile(World& world, const std::string& path, GameObject& holder,
                                          std::string_view bundle) {
    // Binary mode keeps line endings as they are in the file, so byte offsets in messages match
    // it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(path + ": cannot be opened");
        TreeReadResult result;
        result.errors = 1;
        return result;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    return Read(world, text, path, holder, bundle);
}

}  // namespace engine
