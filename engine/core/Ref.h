#pragma once
// Handles to scene objects and components. They read as empty (nullptr) once their target is
// destroyed, which is how game code tests whether something it refers to still exists. Cheap to
// copy (8 bytes); resolving is a bounds check and a generation compare.

#include <cstddef>
#include <functional>

#include "engine/core/SlotTable.h"

namespace engine {

class GameObject;
class Component;

// The process-wide tables behind every handle (plain globals: resolving a handle is on hot paths).
extern SlotTable<GameObject> gObjectTable;
extern SlotTable<Component> gComponentTable;
inline SlotTable<GameObject>& ObjectTable() {
    return gObjectTable;
}
inline SlotTable<Component>& ComponentTable() {
    return gComponentTable;
}

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const GameObject* object);  // NOLINT: implicit like a pointer

    GameObject* Get() const { return ObjectTable().Get(id_); }
    GameObject* operator->() const { return Get(); }
    GameObject& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return id_ == o.id_; }
    SlotId Id() const { return id_; }
    static ObjectRef FromId(SlotId id) {
        ObjectRef r;
        r.id_ = id;
        return r;
    }

private:
    SlotId id_;
};

// Typed component handle. Ref<Derived> converts to Ref<Base>.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* component);  // NOLINT: implicit like a pointer
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : id_(other.Id()) {}  // NOLINT

    T* Get() const { return static_cast<T*>(ComponentTable().Get(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return ComponentTable().IsValid(id_); }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return id_ == o.Id();
    }
    SlotId Id() const { return id_; }
    static Ref FromId(SlotId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

private:
    SlotId id_;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectRef> {
    size_t operator()(const engine::ObjectRef& r) const noexcept {
        return (static_cast<size_t>(r.Id().index) << 32) ^ r.Id().generation;
    }
};
