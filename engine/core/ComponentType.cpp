#include "engine/core/ComponentType.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>

namespace engine {
namespace {
std::map<std::string, ComponentType*, std::less<>>& Names() {
    static std::map<std::string, ComponentType*, std::less<>> names;
    return names;
}

// Atomic: a type's first use may come from any thread (its entry is made in a thread-safe static).
std::atomic<uint32_t>& TypeCount() {
    static std::atomic<uint32_t> count{0};
    return count;
}
}  // namespace

uint32_t ComponentType::NextIndex() {
    return TypeCount()++;
}

uint32_t ComponentType::Count() {
    return TypeCount();
}

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const ComponentType* ComponentType::Find(std::string_view name) {
    auto it = Names().find(name);
    return it == Names().end() ? nullptr : it->second;
}

void ComponentType::RegisterName(ComponentType& type, std::string name) {
    type.name = name;
    Names()[std::move(name)] = &type;
}

std::vector<const ComponentType*> ComponentType::Registered() {
    std::vector<const ComponentType*> out;
    for (const auto& [name, type] : Names())
        out.push_back(type);
    return out;
}

std::string DemangledName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    const std::string out = (status == 0 && name) ? name.get() : mangled;
    // Types are known by their unqualified name ("engine::Camera" -> "Camera"); the cut is the
    // last "::" outside template arguments ("game::EventInfo<engine::Vec3>" -> "EventInfo<...>").
    size_t cut = 0;
    int depth = 0;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '<') ++depth;
        if (out[i] == '>') --depth;
        if (depth == 0 && out[i] == ':' && out[i + 1] == ':') cut = i + 2;
    }
    return out.substr(cut);
}

std::string DemangledName(const std::type_info& info) {
    return DemangledName(info.name());
}

}  // namespace engine
