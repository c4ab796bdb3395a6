/*
 * Keeps three separate callback lists, and each engine hook runs just its own. A callback must be
 * removed through the method matching the list it was added to, since a Remove call does not look
 * in the other two.
 */
#include "game/core/MonoMgr.h"

namespace game {

void MonoMgr::AddUpdateListener(const Callback<>& fun) {
    updateEvent.Add(fun);
}
void MonoMgr::RemoveUpdateListener(const Callback<>& fun) {
    updateEvent.Remove(fun);
}
void MonoMgr::AddFixedUpdateListener(const Callback<>& fun) {
    fixedUpdateEvent.Add(fun);
}
void MonoMgr::RemoveFixedUpdateListener(const Callback<>& fun) {
    fixedUpdateEvent.Remove(fun);
}
void MonoMgr::AddLateUpdateListener(const Callback<>& fun) {
    lateUpdateEvent.Add(fun);
}
void MonoMgr::RemoveLateUpdateListener(const Callback<>& fun) {
    lateUpdateEvent.Remove(fun);
}

void MonoMgr::Update() {
    updateEvent.InvokeEach("MonoMgr update listener");
}
void MonoMgr::FixedUpdate() {
    fixedUpdateEvent.InvokeEach("MonoMgr fixed-update listener");
}
void MonoMgr::LateUpdate() {
    lateUpdateEvent.InvokeEach("MonoMgr late-update listener");
}

}  // namespace game
