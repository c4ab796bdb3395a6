#pragma once
// Scene objects: a name, a tag, an active flag, a place in the hierarchy, a transform (local
// position, rotation about z in degrees, local scale) and components. Objects are owned by their
// World; game code keeps ObjectRef handles, which read as empty once the object is destroyed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class World;

// Aligned to a cache line, whose first one holds what the frame reads of most objects (the
// transform, the parent, the active flags, the world and the handle): walks over thousands of
// scattered objects then miss once per object, not twice or three times.
class alignas(64) GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& GetWorld() const { return *world_; }
    SlotId Id() const { return id_; }
    ObjectRef Handle() const { return ObjectRef(this); }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Kept across scene loads (a root object; a child follows its root).
    bool IsPersistent() const;
    // Part of a loaded template: never active, never dispatched, only copied.
    bool IsTemplate() const;
    // Destroy() was called and the end of the frame has not come yet.
    bool IsDestroying() const { return destroying_; }

    // --- hierarchy ---
    GameObject* Parent() const { return parent_; }
    // worldPositionStays keeps the world position, rotation and scale (as far as they can be kept).
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t i) const { return children_[i]; }
    // A direct child by name, or a path "a/b/c" below this object.
    GameObject* FindChild(std::string_view pathOrName) const;
    // Depth-first search of the whole subtree (this object excluded).
    GameObject* FindDescendant(std::string_view name) const;
    bool IsChildOf(const GameObject& ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    GameObject* Root();

    // --- transform ---
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;
    Vec3 LossyScale() const;
    Affine2 LocalToWorld() const;
    Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }

    // --- components ---
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), ComponentType::Of<T>());
        return raw;
    }
    // Adds a component of a registered type created with its default values.
    Component* AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = ComponentCast<T>(*c)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // This object first, then its subtree depth-first in child order. Inactive objects are
    // skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const GameObject& o) {
            o.AppendComponents(out);
            return true;
        });
        return out;
    }
    // This object first, then its parents up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Component;
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = ComponentCast<T>(*c)) out.push_back(t);
        }
    }
    GameObject(World& world, std::string name);

    void Attach(std::unique_ptr<Component> component, const ComponentType& type);
    // Calls visit(object) over the subtree while it returns true.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplateRoot_ && !InTemplate())
            return true;
        if (!visit(*this)) return false;
        for (const GameObject* child : children_) {
            if (!includeInactive && !child->activeSelf_) continue;
            if (!child->VisitSubtree(includeInactive, visit)) return false;
        }
        return true;
    }
    bool InTemplate() const;

    // The first cache line (64 bytes).
    GameObject* parent_ = nullptr;
    Vec3 localPosition_;
    float localRotation_ = 0.0f;
    Vec3 localScale_{1, 1, 1};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool isTemplateRoot_ = false;
    bool destroying_ = false;
    bool dying_ = false;  // being destroyed right now (World::DestroyNow is under way)
    World* world_;
    SlotId id_;
    // The rest.
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<GameObject*> children_;  // owned: destroyed with this object
    std::string tag_ = "Untagged";
    std::string name_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
