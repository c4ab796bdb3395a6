#pragma once
// A component's position in one of the render service's lists (-1: not listed). Copies start
// unlisted: a copied component registers itself when it is enabled, like any other.

namespace engine {

struct RegistrySlot {
    int index = -1;

    RegistrySlot() = default;
    RegistrySlot(const RegistrySlot&) {}
    RegistrySlot& operator=(const RegistrySlot&) { return *this; }
};

}  // namespace engine
