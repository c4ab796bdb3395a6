#pragma once
// The plain name of a C++ type as the game uses it in object names and pool keys: the demangled
// name without its namespaces ("game::MonoMgr" → "MonoMgr").

#include <string>
#include <typeinfo>

#include "engine/core/ComponentType.h"

namespace game {

template <class T>
std::string TypeName() {
    std::string name = engine::DemangledName(typeid(T));
    // Cut at the last "::" that is not inside template arguments.
    size_t cut = 0;
    int depth = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}

}  // namespace game
