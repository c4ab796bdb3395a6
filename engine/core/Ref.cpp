/*
 * Defines the process-wide handle tables and builds object handles, null giving an empty one.
 */
#include "engine/core/Ref.h"

#include "engine/core/GameObject.h"

namespace engine {

SlotTable<GameObject> gObjectTable;
SlotTable<Component> gComponentTable;

ObjectRef::ObjectRef(const GameObject* object) : id_(object ? object->Id() : SlotId{}) {}

}  // namespace engine
