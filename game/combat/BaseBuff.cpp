#include "game/combat/BaseBuff.h"

#include "game/combat/IBuffHolder.h"

namespace game {

void BaseBuff::Init(IBuffHolder* holder, int buffId) {
    buffHolder = holder;
    id = buffId;
}

bool BaseBuff::CheckEnter() {
    return buffHolder != nullptr && buffHolder->CheckEnterBuff(this);
}

}  // namespace game
