#pragma once
// Reads whole files of the packaged data folder by request, off the main thread, and hands the
// content over in a later frame: as text (T = std::string) or as bytes (T = std::vector<unsigned
// char>). Paths are relative to the data folder ("StageData.xml", "bundles/icon/index.xml") and
// may not leave it.
//
//   UWQResMgr::Instance().LoadRes<std::string>("StageData.xml",
//       [](std::string text) { ... }, [] { /* missing or unreadable */ });
//
// failCallBack (no argument) runs instead of callBack when the path is refused, the file cannot
// be read, or T is neither of the two kinds; the reason is logged. Either may be empty. Each
// request runs on a routine of this component (a persistent object "UWQResMgr").

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/core/SingletonAutoMono.h"

namespace game {

class UWQResMgr : public SingletonAutoMono<UWQResMgr> {
public:
    template <class T>
    void LoadRes(const std::string& path, std::function<void(T)> callBack,
                 std::function<void()> failCallBack = {}) {
        constexpr bool isText = std::is_same_v<T, std::string>;
        constexpr bool isBytes = std::is_same_v<T, std::vector<unsigned char>>;
        if constexpr (!isText && !isBytes) {
            Refuse(path, std::move(failCallBack));
        } else {
            StartRoutine(ReadRoutine(
                path,
                [cb = std::move(callBack)](std::vector<unsigned char> b) {
                    if (!cb) return;
                    if constexpr (isText) {
                        cb(std::string(b.begin(), b.end()));
                    } else {
                        cb(std::move(b));
                    }
                },
                std::move(failCallBack)));
        }
    }

private:
    struct ReadResult {
        bool ok = false;
        std::vector<unsigned char> bytes;
        std::string error;
    };

    engine::Routine ReadRoutine(std::string path,
                                std::function<void(std::vector<unsigned char>)> done,
                                std::function<void()> failCallBack);
    void Refuse(const std::string& path, std::function<void()> failCallBack);
};

}  // namespace game
