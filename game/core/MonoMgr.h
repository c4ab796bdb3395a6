#pragma once
// The update hub: forwards the engine's per-frame (Update), physics-step (FixedUpdate) and
// after-frame (LateUpdate) callbacks to plain managers that registered with it, and hosts their
// resumable routines (plain managers are no components and cannot run routines themselves):
//
//   MonoMgr::Instance().AddUpdateListener(Callback<>(this, &BuffManager::Loop));
//   timer = MonoMgr::Instance().StartRoutine(Ticks());   // stopped with StopRoutine(timer)
//
// Each list follows CallbackList's rules, with one exception: a callback that throws is reported
// (engine::World::ReportFailure: logged) and the others of its list still run that frame, since
// one broken manager must not stop the rest of the game (InvokeEach). Main thread only.

#include "game/core/Callback.h"
#include "game/core/CallbackList.h"
#include "game/core/SingletonAutoMono.h"

namespace game {

class MonoMgr : public SingletonAutoMono<MonoMgr> {
public:
    void AddUpdateListener(const Callback<>& fun);
    void RemoveUpdateListener(const Callback<>& fun);
    void AddFixedUpdateListener(const Callback<>& fun);
    void RemoveFixedUpdateListener(const Callback<>& fun);
    void AddLateUpdateListener(const Callback<>& fun);
    void RemoveLateUpdateListener(const Callback<>& fun);

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    CallbackList<> updateEvent;
    CallbackList<> fixedUpdateEvent;
    CallbackList<> lateUpdateEvent;
};

}  // namespace game
