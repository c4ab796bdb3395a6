#pragma once
// The game's one entry point for resources of bundles: every template, icon and clip is requested
// here by bundle and name and handed to a callback (ABMgr.h has the timing and failure rules).
//
//   ABResMgr::Instance().LoadResAsync<engine::AudioClip>("audio/sound", "tap.ogg",
//       [](std::shared_ptr<engine::AudioClip> clip) { ... }, true);

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "game/core/BaseManager.h"
#include "game/resources/ABMgr.h"

namespace game {

class ABResMgr : public BaseManager<ABResMgr> {
public:
    // Loads resource resName of type T from bundle abName and passes it (or nullptr) to callBack:
    // inside the call when isSync and no bundle involved is still being opened, else in a later
    // frame.
    template <class T>
    void LoadResAsync(std::string_view abName, std::string_view resName,
                      std::function<void(std::shared_ptr<T>)> callBack, bool isSync) {
        ABMgr::Instance().LoadResAsync<T>(abName, resName, std::move(callBack), isSync);
    }

    // The negation of the launcher's resource mode, kept for tools: every load goes to the
    // bundles whatever it says.
    bool isDebug = false;

private:
    friend class BaseManager<ABResMgr>;
    ABResMgr();
};

}  // namespace game
