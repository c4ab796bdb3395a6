#pragma once
// Loads art and templates straight from the authoring folder (the source tree's assets/), without
// packing them into bundles first: for trying out work in progress in development builds. The
// shipped game has no authoring folder: rootPath is empty there and every load gives nullptr.
//
//   auto art =
//   EditorResMgr::Instance().LoadEditorRes<engine::TextAsset>("bundles/icon/Peashot.svg");
//
// A resource is read with the loader registered for T (engine/assets/ResourceLoader.h), from
// rootPath + path, or path with one of the loader's extensions; it is cached by path and type.
// Paths may not leave the folder. Failures are logged. Main thread only.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "game/core/BaseManager.h"

namespace game {

class EditorResMgr : public BaseManager<EditorResMgr> {
public:
    // The authoring folder, ending in "/"; empty in release builds.
    std::string rootPath;

    template <class T>
    std::shared_ptr<T> LoadEditorRes(const std::string& path) {
        return std::static_pointer_cast<T>(Load(typeid(T), path));
    }

private:
    friend class BaseManager<EditorResMgr>;
    EditorResMgr();

    std::shared_ptr<void> Load(std::type_index type, const std::string& path);

    std::unordered_map<std::string, std::shared_ptr<void>> resDic;  // path + "_" + type name
};

}  // namespace game
