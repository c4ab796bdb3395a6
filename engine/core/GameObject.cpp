/*
 * Keeps the object tree linked and derives world transforms from it. A parent pointer and the
 * parent's child list mirror each other, so reparenting edits both, along with the world's list of
 * roots, and then has the world refresh the active state. World position, rotation and scale are
 * not cached: each query walks up the parents, so moving a parent shows at once in its subtree, at
 * a cost that grows with depth.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    id_ = ObjectTable().Add(this);
}

GameObject::~GameObject() {
    ObjectTable().Remove(id_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActive(*this);
}

// The root's flag decides; one set on a child has no effect while it has a parent.
bool GameObject::IsPersistent() const {
    const GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o->persistent_;
}

bool GameObject::InTemplate() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (o->isTemplateRoot_) return true;
    }
    return false;
}

bool GameObject::IsTemplate() const {
    return InTemplate();
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o != nullptr; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // With a cycle, the loops and recursions that climb parent_ would not end.
    if (parent == this || (parent && parent->IsChildOf(*this))) return;  // would make a cycle
    // Read before relinking, because these values are computed through the current parent_.
    const Vec3 worldPos = Position();
    const float worldRot = Rotation();
    const Vec3 worldScale = LossyScale();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (!isTemplateRoot_) {
        world_->RemoveRoot(*this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        world_->AddRoot(*this);
    }

    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->WorldToLocal().Apply(worldPos);
            // A world rotation of 90 under a parent at 30 becomes a local 60. Likewise world scale
            // 2 under parent scale 4 becomes 0.5, and a zero parent axis gives 0 instead of a
            // division by zero.
            localRotation_ = worldRot - parent_->Rotation();
            const Vec3 ps = parent_->LossyScale();
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Comes last because the new parent may differ in active state from the old one.
    world_->RefreshActive(*this);
}

// Each path part takes the first child of that name, without backtracking: if the first "a" has no
// "b", "a/b" gives null even when a second "a" has one. An empty path gives null too.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty() && node) {
        const size_t cut = path.find('/');
        const std::string_view part = path.substr(0, cut);
        const GameObject* next = nullptr;
        for (const GameObject* child : node->children_) {
            if (child->name_ == part) {
                next = child;
                break;
            }
        }
        node = next;
        if (cut == std::string_view::npos) break;
        path.remove_prefix(cut + 1);
    }
    return node == this ? nullptr : const_cast<GameObject*>(node);
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (GameObject* child : children_) {
        if (child->name_ == name) return child;
        // A child's whole subtree is searched before its next sibling, so a deep match can win
        // over a later direct child.
        if (GameObject* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

int GameObject::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so index is the final place: in A, B, C, moving A to 5 clamps to
    // 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Affine2 GameObject::LocalToWorld() const {
    const Affine2 local = Affine2::FromTRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 GameObject::Position() const {
    return parent_ ? parent_->LocalToWorld().Apply(localPosition_) : localPosition_;
}

void GameObject::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->WorldToLocal().Apply(world) : world;
}

// Angles add up without wrapping: 350 under 20 reads as 370.
float GameObject::Rotation() const {
    return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

Vec3 GameObject::LossyScale() const {
    if (!parent_) return localScale_;
    const Vec3 p = parent_->LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) return nullptr;
    std::unique_ptr<Component> c = type.create();
    Component* raw = c.get();
    Attach(std::move(c), type);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
    // The reference outlives the move below, since only the pointer to the component changes
    // hands.
    Component& c = *component;
    c.owner_ = this;
    c.type_ = &type;
    c.id_ = ComponentTable().Add(&c);
    components_.push_back(std::move(component));
    // Runs once owner, type, id and storage are set, so component code called from here can
    // already reach its owner and siblings.
    if (activeInHierarchy_) world_->AwakeAndEnable(c);
}

}  // namespace engine
