#pragma once
// Switches scenes, always clearing the per-battle state first (ClearAllData):
//
//   SceneMgr::Instance().LoadScene("GameScene", [] { /* switch requested */ });
//
// LoadScene asks the engine for the scene, which switches at the start of the next frame (the old
// scene's objects are destroyed, with their event listeners, then the new ones are created); the
// callback runs at once, inside the call, before the new scene exists; then unreferenced memory is
// collected. LoadSceneAsyn reads the scene off the main thread on a routine hosted by MonoMgr and
// raises E_SceneLoadChange (float) once per frame with the progress, then once with 1 when the
// switch is done, and then runs its callback. A scene that cannot be loaded is reported by the
// engine; the asynchronous form then raises no 1 and runs no callback, so nothing goes on as if
// the switch had happened.
//
// ClearAllData, in this order: MusicMgr.ClearSound (every sound effect stops), PoolMgr.ClearPool
// (every pool forgotten); the battle's buff, plant and zombie managers follow in that order. It
// creates the managers it needs. The event bus, timers, sun counter, current stage, owned plants
// and the UI stay as they are.

#include <functional>
#include <string>

#include "engine/routine/Routine.h"
#include "game/core/BaseManager.h"

namespace game {

class SceneMgr : public BaseManager<SceneMgr> {
public:
    void LoadScene(const std::string& name, const std::function<void()>& callBack);
    void LoadSceneAsyn(const std::string& name, std::function<void()> callBack);
    void ClearAllData();

private:
    friend class BaseManager<SceneMgr>;
    SceneMgr() = default;

    engine::Routine ReallyLoadSceneAsyn(std::string name, std::function<void()> callBack);
};

}  // namespace game
