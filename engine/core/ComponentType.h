#pragma once
// Run-time type information for components: how to create and copy one, which frame callbacks it
// overrides (so per-frame dispatch only walks components that have work), and its serialisable
// fields (for scene and template files and for remapping references when a tree is copied).
//
// Every component type gets an entry the first time it is used (ComponentType::Of<T>()); types
// that appear in files are registered by name with their fields:
//   engine::RegisterComponent<Mover>("Mover").Field("speed", &Mover::speed).Field("target",
//   &Mover::target);

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Field.h"

namespace engine {

class Component;

enum CallbackBits : uint32_t {
    kCallbackUpdate = 1u << 0,
    kCallbackFixedUpdate = 1u << 1,
    kCallbackLateUpdate = 1u << 2,
};

// Made only by Of<T>, once per type, so that each has an index of its own.
class ComponentType {
public:
    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    std::string name;
    uint32_t callbacks = 0;
    std::function<std::unique_ptr<Component>()> create;                 // empty: not creatable
    std::function<std::unique_ptr<Component>(const Component&)> clone;  // empty: not copyable
    std::function<bool(const Component&)> isInstance;                   // dynamic type test
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view fieldName) const;

    template <class T>
    static ComponentType& Of();

    // Dense, from 0 in order of first use: ComponentCast's tables are indexed by it.
    uint32_t Index() const { return index_; }
    // Types that have an entry so far (one more than the highest index).
    static uint32_t Count();

    // Registered types by name (the names used in files).
    static const ComponentType* Find(std::string_view name);
    static void RegisterName(ComponentType& type, std::string name);
    static std::vector<const ComponentType*> Registered();

private:
    ComponentType() = default;
    static uint32_t NextIndex();

    uint32_t index_ = 0;
};

// dynamic_cast<T*>(&c) for a component, remembered per component type: the offset from a
// component to its T part is the same for every component of one dynamic type, so after the
// first cast of a type it is one table look-up. Contact delivery, GetComponent and the pools ask
// this for every component they pass (dynamic_cast walks the class hierarchy each time, hundreds
// of instructions for a cross-cast). A component's ComponentType is always that of its dynamic
// type (the engine takes it from the type it creates), and components live on the main thread.
template <class T>
T* ComponentCast(Component& c);
template <class T>
const T* ComponentCast(const Component& c) {
    return ComponentCast<T>(const_cast<Component&>(c));
}

// A type's unqualified name, demangled ("Camera", "EventInfo<engine::Vec3>").
std::string DemangledName(const std::type_info& info);
std::string DemangledName(const char* mangledName);

template <class T>
uint32_t DetectCallbacks();

template <class T>
ComponentType& ComponentType::Of() {
    static_assert(std::is_base_of_v<Component, T>);
    static ComponentType* type = [] {
        auto* t = new ComponentType;  // lives for the process: types are never unregistered
        t->index_ = NextIndex();
        t->name = DemangledName(typeid(T));
        t->callbacks = DetectCallbacks<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            t->create = [] { return std::unique_ptr<Component>(new T()); };
        }
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
            t->clone = [](const Component& c) {
                return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
            };
        }
        t->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return t;
    }();
    return *type;
}

// Fluent registration of a component type's file name and fields.
template <class T>
class ComponentRegistration {
public:
    explicit ComponentRegistration(ComponentType& type) : type_(type) {}

    template <class M>
    ComponentRegistration& Field(std::string name, M T::*member) {
        type_.fields.push_back(MakeField<Component, T, M>(std::move(name), member));
        return *this;
    }
    ComponentType& Type() { return type_; }

private:
    ComponentType& type_;
};

template <class T>
ComponentRegistration<T> RegisterComponent(std::string name) {
    ComponentType& type = ComponentType::Of<T>();
    ComponentType::RegisterName(type, std::move(name));
    type.fields.clear();  // registering again replaces the field list
    return ComponentRegistration<T>(type);
}

}  // namespace engine
