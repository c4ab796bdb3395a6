#pragma once
// Base of managers that must be components (they host routines or take the engine's frame
// callbacks themselves). Asking for the instance creates it when needed: a new empty scene object
// named after the type ("MonoMgr", "ABMgr"), kept across scene loads, with a T on it.
//
//   class MonoMgr : public SingletonAutoMono<MonoMgr> { ... };
//   MonoMgr::Instance().AddUpdateListener(...);
//
// The instance belongs to the current world (engine::World::Current()): if its object was
// destroyed, or the world it lived in is gone (a test harness ends), the next access builds a
// fresh one in the current world. Main thread only: creation is not locked.

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/core/SingletonRegistry.h"
#include "game/core/TypeName.h"

namespace game {

template <class T>
class SingletonAutoMono : public engine::Component {
public:
    static T& Instance() {
        if (T* live = Existing()) return *live;
        engine::World* world = engine::World::Current();
        if (world == nullptr) {
            throw std::logic_error(TypeName<T>() + " needs a world to live in");
        }
        engine::GameObject* object = world->CreateObject(TypeName<T>());
        T* component = object->AddComponent<T>();
        instance_ = component;
        world->DontDestroyOnLoad(object);
        SingletonRegistry::Track(entry_);
        return *component;
    }

    // The live instance in the current world, or nullptr; never creates one.
    static T* Existing() {
        T* live = instance_.Get();
        if (live != nullptr && &live->GetWorld() == engine::World::Current()) return live;
        return nullptr;
    }

private:
    static void Reset() {
        if (T* live = instance_.Get()) live->GetWorld().DestroyImmediate(&live->Object());
        instance_ = nullptr;
    }

    static inline engine::Ref<T> instance_;
    static inline SingletonRegistry::Entry entry_{SingletonRegistry::Kind::SceneComponent, &Reset};
};

}  // namespace game
