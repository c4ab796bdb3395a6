/*
 * Turns an event into text through the engine's field codec.
 */
#include "game/core/E_EventType.h"

namespace game {

std::string EventName(E_EventType eventType) {
    return engine::FieldCodec<E_EventType>::Format(eventType);
}

}  // namespace game
