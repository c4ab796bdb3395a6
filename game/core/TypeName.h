#pragma once
// The plain name of a C++ type as the game uses it in object names and pool keys: the demangled
// name without its namespaces ("game::MonoMgr" → "MonoMgr").

#include <string>
#include <typeinfo>

#include "engine/core/ComponentType.h"

namespace game {

template <class T>
std::string TypeName() {
    return engine::DemangledName(typeid(T));
}

}  // namespace game
