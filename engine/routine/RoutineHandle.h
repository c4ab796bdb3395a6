#pragma once
// Handle to a running routine; reads as finished once the routine ended or was stopped.

#include "engine/core/SlotTable.h"

namespace engine {

struct RoutineHandle {
    SlotId id;
    constexpr bool operator==(const RoutineHandle&) const = default;
    bool IsRunning() const;  // false once finished, stopped or ended with its host
};

}  // namespace engine
