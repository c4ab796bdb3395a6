#pragma once
// Base of a component placed in a scene by hand that registers itself when it is created (the
// battle controller). Instance() never creates: it is nullptr before the component was created and
// after it was destroyed. A second component of the same type destroys itself at creation (the
// component only, not its object) and gets no further callbacks; the first stays registered.
//
// Derived components that override Awake or OnDestroy call this base's version first.

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/core/BaseEventMono.h"
#include "game/core/SingletonRegistry.h"

namespace game {

template <class T>
class SingletonMono : public BaseEventMono {
public:
    static T* Instance() { return instance_.Get(); }

    void Awake() override {
        if (instance_) {
            // A duplicate: disabled at once so it gets no OnEnable/Start/Update, removed at the
            // end of the frame (destroying it inside its own Awake would free it under the engine).
            SetEnabled(false);
            GetWorld().Destroy(this);
            return;
        }
        instance_ = static_cast<T*>(this);
        SingletonRegistry::Track(entry_);
    }

    void OnDestroy() override {
        BaseEventMono::OnDestroy();
        if (instance_.Get() == static_cast<T*>(this)) instance_ = nullptr;
    }

private:
    static void Reset() { instance_ = nullptr; }

    static inline engine::Ref<T> instance_;
    static inline SingletonRegistry::Entry entry_{SingletonRegistry::Kind::SceneComponent, &Reset};
};

}  // namespace game
