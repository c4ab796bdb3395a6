#pragma once
// The listener list of one event, with its payload kind fixed by the type:
//   EventInfo<>          no payload
//   EventInfo<int>       a concrete payload type
//   EventInfo<std::any>  "any": listeners receive the payload boxed and unbox it themselves
//                        (std::any_cast<int>(value)).

#include <any>
#include <string>
#include <type_traits>

#include "engine/core/ComponentType.h"
#include "game/core/Callback.h"
#include "game/core/CallbackList.h"
#include "game/core/EventInfoBase.h"

namespace game {

template <class T = void>
class EventInfo : public EventInfoBase {
public:
    explicit EventInfo(Callback<T> action) { actions.Add(std::move(action)); }
    std::string KindName() const override {
        if constexpr (std::is_same_v<T, std::any>) {
            return "any";
        } else {
            return engine::DemangledName(typeid(T));
        }
    }

    CallbackList<T> actions;
};

template <>
class EventInfo<void> : public EventInfoBase {
public:
    explicit EventInfo(Callback<> action) { actions.Add(std::move(action)); }
    std::string KindName() const override { return "none"; }

    CallbackList<> actions;
};

}  // namespace game
