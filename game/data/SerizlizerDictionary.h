#pragma once
// A keyed table that serialises itself as a field of an XML-serialised class. Inside the field's
// element it writes, for every entry in insertion order, the key's element followed by the
// value's element:
//
//   <scores>                                  the field's element (named by the owner)
//     <int>3</int><string>三</string>          key 3 → "三"
//     <int>1</int><PlantInfo id="1" ... />     a row value is its row element
//   </scores>
//
// Keys and values are int ("int"), bool ("boolean"), float ("float"), double ("double") or
// std::string ("string"), in their XML Schema forms; a value may also be a row type with
// XmlFields() (an empty element named after the type, its fields as attributes). Reading takes the
// field's children in pairs; a child of the wrong name, a value that is not of its type, a key
// without a value, or a key read twice fails the whole read with TableLoadError, leaving the table
// as it was. There is no schema. None of the shipped tables uses it.

#include <pugixml.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/xml/ValueCodec.h"
#include "engine/xml/XmlText.h"
#include "game/core/TypeName.h"
#include "game/data/TableLoadError.h"

namespace game {

template <class K, class V>
class SerizlizerDictionary {
    template <class T>
    static constexpr bool kIsRow = requires {
        T::XmlFields();
    };
    static_assert(!kIsRow<K>, "keys are plain values");

public:
    using Entry = std::pair<K, V>;

    // Adds key → value; a key already present is a programming error (std::invalid_argument).
    void Add(const K& key, V value) {
        if (Contains(key)) throw std::invalid_argument(DuplicateKey(key));
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
    }
    bool Contains(const K& key) const { return index_.find(key) != index_.end(); }
    // The value of `key`, or nullptr.
    const V* Find(const K& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    std::size_t Count() const { return entries_.size(); }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // Appends the key and value elements of every entry to `field`. A value XML cannot carry (a
    // string with a control character) is a programming error (std::invalid_argument).
    void WriteXml(pugi::xml_node field) const {
        for (const auto& [key, value] : entries_) {
            Element<K>::Write(field, key);
            Element<V>::Write(field, value);
        }
    }

    // Replaces the entries with the pairs under `field` (see above).
    void ReadXml(const pugi::xml_node& field) {
        SerizlizerDictionary read;
        pugi::xml_node child = NextElement(field.first_child());
        while (child) {
            K key = Element<K>::Read(child);
            const pugi::xml_node valueNode = NextElement(child.next_sibling());
            if (!valueNode) Fail(child, "a key without its value");
            V value = Element<V>::Read(valueNode);
            if (read.Contains(key)) Fail(child, DuplicateKey(key));
            read.Add(key, std::move(value));
            child = NextElement(valueNode.next_sibling());
        }
        *this = std::move(read);
    }

private:
    // The standard element of one value of type T.
    template <class T>
    struct Element {
        static std::string Name() {
            if constexpr (kIsRow<T>) {
                return TypeName<T>();
            } else {
                using Codec = engine::xml::ValueCodec<T>;
                return std::string(Codec::kTypeName);
            }
        }
        static void Write(pugi::xml_node parent, const T& value) {
            pugi::xml_node node = parent.append_child(Name().c_str());
            std::string text;
            std::string problem;
            if constexpr (kIsRow<T>) {
                T::XmlFields().ForEach([&](const auto& field) {
                    using Value = typename std::decay_t<decltype(field)>::Value;
                    if (!engine::xml::ValueCodec<Value>::Format(value.*field.member, text,
                                                                problem)) {
                        throw std::invalid_argument(std::string(field.name) + ": " + problem);
                    }
                    node.append_attribute(std::string(field.name).c_str()) = text.c_str();
                });
            } else {
                if (!engine::xml::ValueCodec<T>::Format(value, text, problem)) {
                    throw std::invalid_argument(Name() + ": " + problem);
                }
                node.text().set(text.c_str());
            }
        }
        static T Read(const pugi::xml_node& node) {
            if (Name() != node.name()) {
                Fail(node, engine::xml::XmlText::Cat(
                               {"<", node.name(), "> where <", Name(), "> was expected"}));
            }
            T value{};
            std::string problem;
            if constexpr (kIsRow<T>) {
                constexpr auto fields = T::XmlFields();
                for (const pugi::xml_attribute& attribute : node.attributes()) {
                    const std::size_t i = fields.IndexOf(attribute.name());
                    if (i == fields.kNone) continue;  // attributes that name no field are ignored
                    fields.Visit(i, [&](const auto& field) {
                        using Value = typename std::decay_t<decltype(field)>::Value;
                        if (!engine::xml::ValueCodec<Value>::Parse(attribute.value(),
                                                                   value.*field.member, problem)) {
                            Fail(node,
                                 engine::xml::XmlText::Cat({attribute.name(), ": ", problem}));
                        }
                    });
                }
            } else if (!engine::xml::ValueCodec<T>::Parse(node.text().get(), value, problem)) {
                Fail(node, problem);
            }
            return value;
        }
    };

    static pugi::xml_node NextElement(pugi::xml_node node) {
        while (node && node.type() != pugi::node_element)
            node = node.next_sibling();
        return node;
    }
    static std::string DuplicateKey(const K& key) {
        std::string text;
        std::string problem;
        engine::xml::ValueCodec<K>::Format(key, text, problem);
        return engine::xml::XmlText::Cat({"the key ", text, " is read twice"});
    }
    [[noreturn]] static void Fail(const pugi::xml_node& node, std::string_view problem) {
        throw TableLoadError(engine::xml::XmlText::Cat(
            {"SerizlizerDictionary <", node.parent().name(), ">: ", problem}));
    }

    std::vector<Entry> entries_;
    std::unordered_map<K, std::size_t> index_;
};

}  // namespace game
