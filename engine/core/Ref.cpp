#include "engine/core/Ref.h"

#include "engine/core/GameObject.h"

namespace engine {

SlotTable<GameObject>& ObjectTable() {
    static SlotTable<GameObject> table;
    return table;
}

SlotTable<Component>& ComponentTable() {
    static SlotTable<Component> table;
    return table;
}

ObjectRef::ObjectRef(const GameObject* object) : id_(object ? object->Id() : SlotId{}) {}

}  // namespace engine
