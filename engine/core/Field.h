#pragma once
// Serialisable fields of components: each field knows how to read itself from the text of a scene
// or template file, write itself back, and remap the references it holds when a tree of objects is
// copied. A field's C++ type picks its codec (FieldCodec<M>); game types join by specialising
// FieldCodec (asset references) or EnumNames (enumerations).
//
// Text forms: numbers as in C ("3", "-0.5"), bools "true"/"false"/"1"/"0", vectors "x y [z]",
// colours "r g b [a]" in 0..1 or "#rrggbb[aa]", enums by name, references "@id" (an object of the
// same file) or "@id/TypeName" (a component on it), "" for none. Lists are written as <item>
// children; see engine/scene/ObjectTreeReader.h for the file format.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class ComponentType;

enum class FieldKind {
    Int,
    Float,
    Bool,
    String,
    Vec2,
    Vec3,
    Color,
    Enum,
    ObjectRef,
    ComponentRef,
    Asset,
    List,
    Other
};

// Maps object and component ids of an original tree to their copies.
class RefRemap {
public:
    void AddObject(SlotId from, GameObject* to) { objects_[Key(from)] = to; }
    void AddComponent(SlotId from, Component* to) { components_[Key(from)] = to; }
    ObjectRef Map(ObjectRef r) const {
        auto it = objects_.find(Key(r.Id()));
        return it == objects_.end() ? r : ObjectRef(it->second);
    }
    template <class T>
    Ref<T> Map(Ref<T> r) const {
        auto it = components_.find(Key(r.Id()));
        if (it == components_.end()) return r;
        return Ref<T>(static_cast<T*>(it->second));
    }

private:
    static uint64_t Key(SlotId id) { return (uint64_t{id.index} << 32) | id.generation; }
    std::unordered_map<uint64_t, GameObject*> objects_;
    std::unordered_map<uint64_t, Component*> components_;
};

// What a field reader may need from the file being read: deferred resolution of "@id" references
// (the objects may come later in the file) and error reporting with the file and line.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    // Resolves "@id" or "@id/Type" once the whole tree exists; `assign` receives the target object
    // and the component (nullptr when only an object was named or the type was not found).
    virtual void DeferReference(std::string_view text,
                                std::function<void(GameObject*, Component*)> assign) = 0;
    virtual void Error(std::string_view message) = 0;
    // Bundle of the file being read (asset references without a bundle resolve there).
    virtual std::string_view CurrentBundle() const { return {}; }
};

template <class M, class Enable = void>
struct FieldCodec;  // not serialisable unless specialised

// Enumerations: specialise EnumNames<E> with a `static constexpr std::array<std::pair<E, const
// char*>, N> values`.
template <class E>
struct EnumNames;

namespace detail {
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return false;
    out = value;
    return true;
}
bool ParseFloats(std::string_view text, float* out, int minCount, int maxCount, int& count);
std::string FormatFloat(float v);
}  // namespace detail

template <>
struct FieldCodec<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static bool Parse(std::string_view t, int& v, FieldReadContext&) {
        return detail::ParseNumber(t, v);
    }
    static std::string Format(int v) { return std::to_string(v); }
};
template <>
struct FieldCodec<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static bool Parse(std::string_view t, float& v, FieldReadContext&) {
        return detail::ParseNumber(t, v);
    }
    static std::string Format(float v) { return detail::FormatFloat(v); }
};
template <>
struct FieldCodec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static bool Parse(std::string_view t, bool& v, FieldReadContext&) {
        if (t == "true" || t == "1") return v = true, true;
        if (t == "false" || t == "0") return v = false, true;
        return false;
    }
    static std::string Format(bool v) { return v ? "true" : "false"; }
};
template <>
struct FieldCodec<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static bool Parse(std::string_view t, std::string& v, FieldReadContext&) {
        return v.assign(t), true;
    }
    static std::string Format(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static bool Parse(std::string_view t, Vec2& v, FieldReadContext&);
    static std::string Format(Vec2 v);
};
template <>
struct FieldCodec<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static bool Parse(std::string_view t, Vec3& v, FieldReadContext&);
    static std::string Format(Vec3 v);
};
template <>
struct FieldCodec<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static bool Parse(std::string_view t, Color& v, FieldReadContext&);
    static std::string Format(Color v);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static bool Parse(std::string_view t, E& v, FieldReadContext&) {
        for (const auto& [value, name] : EnumNames<E>::values) {
            if (t == name) return v = value, true;
        }
        int n = 0;  // numeric values are accepted too
        if (detail::ParseNumber(t, n)) return v = static_cast<E>(n), true;
        return false;
    }
    static std::string Format(E v) {
        for (const auto& [value, name] : EnumNames<E>::values) {
            if (value == v) return name;
        }
        return std::to_string(static_cast<int>(v));
    }
};

template <>
struct FieldCodec<ObjectRef> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static bool Parse(std::string_view t, ObjectRef& v, FieldReadContext& ctx) {
        v = nullptr;
        if (t.empty()) return true;
        if (t.front() != '@') return false;
        ObjectRef* target = &v;
        ctx.DeferReference(t, [target](GameObject* o, Component*) { *target = o; });
        return true;
    }
    static std::string Format(const ObjectRef&) { return {}; }  // ids exist only in files
    static void Remap(ObjectRef& v, const RefRemap& map) { v = map.Map(v); }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static bool Parse(std::string_view t, Ref<T>& v, FieldReadContext& ctx);
    static std::string Format(const Ref<T>&) { return {}; }
    static void Remap(Ref<T>& v, const RefRemap& map) { v = map.Map(v); }
};

template <class X>
struct FieldCodec<std::vector<X>> {
    static constexpr FieldKind kind = FieldKind::List;
    // A list written as one attribute: items separated by ';' (short lists of numbers or names).
    static bool Parse(std::string_view t, std::vector<X>& v, FieldReadContext& ctx) {
        std::vector<std::string> items;
        while (!t.empty()) {
            size_t cut = t.find(';');
            items.emplace_back(t.substr(0, cut));
            if (cut == std::string_view::npos) break;
            t.remove_prefix(cut + 1);
        }
        return ParseItems(items, v, ctx);
    }
    static bool ParseItems(const std::vector<std::string>& items, std::vector<X>& v,
                           FieldReadContext& ctx) {
        v.assign(items.size(), X{});  // sized first: deferred references point into stable storage
        for (size_t i = 0; i < items.size(); ++i) {
            if (!FieldCodec<X>::Parse(items[i], v[i], ctx)) return false;
        }
        return true;
    }
    static std::string Format(const std::vector<X>& v) {
        std::string out;
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ';';
            out += FieldCodec<X>::Format(v[i]);
        }
        return out;
    }
    static void Remap(std::vector<X>& v, const RefRemap& map) {
        if constexpr (requires(X & x) { FieldCodec<X>::Remap(x, map); }) {
            for (X& x : v)
                FieldCodec<X>::Remap(x, map);
        }
    }
};

// One serialisable field of a component type, type-erased.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Other;
    std::function<bool(Component&, std::string_view, FieldReadContext&)> read;
    std::function<bool(Component&, const std::vector<std::string>&, FieldReadContext&)> readItems;
    std::function<std::string(const Component&)> write;
    std::function<void(Component&, const RefRemap&)> remap;  // empty when it holds no reference
};

template <class Base, class T, class M>
FieldInfo MakeField(std::string name, M T::*member) {
    using Codec = FieldCodec<M>;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = Codec::kind;
    f.read = [member](Base& c, std::string_view text, FieldReadContext& ctx) {
        return Codec::Parse(text, static_cast<T&>(c).*member, ctx);
    };
    if constexpr (requires(const std::vector<std::string>& items, M& m, FieldReadContext& ctx) {
                      Codec::ParseItems(items, m, ctx);
                  }) {
        f.readItems = [member](Base& c, const std::vector<std::string>& items,
                               FieldReadContext& ctx) {
            return Codec::ParseItems(items, static_cast<T&>(c).*member, ctx);
        };
    }
    f.write = [member](const Base& c) { return Codec::Format(static_cast<const T&>(c).*member); };
    if constexpr (requires(M & m, const RefRemap& map) { Codec::Remap(m, map); }) {
        f.remap = [member](Base& c, const RefRemap& map) {
            Codec::Remap(static_cast<T&>(c).*member, map);
        };
    }
    return f;
}

}  // namespace engine
