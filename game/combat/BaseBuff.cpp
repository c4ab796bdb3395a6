#include "game/combat/BaseBuff.h"

#include "engine/core/Component.h"
#include "game/combat/IBuffHolder.h"

namespace game {

void BaseBuff::Init(IBuffHolder* holder, int buffId) {
    buffHolder = holder;
    id = buffId;
    const auto* component = dynamic_cast<const engine::Component*>(holder);
    holderComponent_ = component;
    holderLife_ = holder != nullptr ? holder->BuffLife() : 0;
}

IBuffHolder* BaseBuff::Holder() const {
    if (buffHolder == nullptr) return nullptr;
    // A component holder is looked up through its handle first: it may have been destroyed.
    if (!holderComponent_.Id().IsNull() && !holderComponent_) return nullptr;
    return buffHolder->BuffLife() == holderLife_ ? buffHolder : nullptr;
}

bool BaseBuff::CheckEnter() {
    IBuffHolder* holder = Holder();
    return holder != nullptr && holder->CheckEnterBuff(this);
}

}  // namespace game
