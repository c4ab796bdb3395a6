#pragma once
// Placed on a pooled object template: the cap on how many objects made from that template may be
// in use at once (PoolMgr). Each template sets its own; there is no default beyond 0. Templates
// name it "PoolObj" with the field "maxNum".

#include "engine/core/Component.h"

namespace game {

class PoolObj : public engine::Component {
public:
    // Makes the type known to template and scene files (idempotent).
    static void Register();

    int maxNum = 0;
};

}  // namespace game
