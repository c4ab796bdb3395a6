#include "game/ui/ExternalPage.h"

#include <pugixml.hpp>

#include <cstdio>

#include "engine/app/Device.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {
namespace {

// The configured page: the setting's url, or the default page when the setting is unusable.
std::string ConfiguredPage(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / ExternalPage::kSettingFile;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
    if (!parsed) {
        engine::Log::Warning(std::string("外部网页设置 ") + ExternalPage::kSettingFile +
                             " 无法读取 (" + parsed.description() + ")，使用默认页面");
        return ExternalPage::kDefaultPage;
    }
    const std::string url = doc.child("externalPage").attribute("url").as_string();
    if (url.empty()) {
        engine::Log::Warning(std::string("外部网页设置 ") + ExternalPage::kSettingFile +
                             " 缺少 <externalPage url=\"...\"/>，使用默认页面");
        return ExternalPage::kDefaultPage;
    }
    return url;
}

}  // namespace

std::string ExternalPage::FileUrl(const std::filesystem::path& file) {
    return engine::Device::FileUrl(file);
}

std::string ExternalPage::Address(const std::filesystem::path& dataDir) {
    const std::string page = ConfiguredPage(dataDir);
    if (engine::Device::IsWebAddress(page)) return page;
    // A page of the data folder: never a path that leaves it.
    if (!engine::AssetPath::IsSafe(page)) {
        engine::Log::Error("外部网页地址被拒绝: '" + page + "' (数据目录外的路径)");
        return {};
    }
    // The shipped page shows the version it is given in the address.
    return FileUrl(dataDir / page) + "?v=" + engine::Device::Version();
}

bool ExternalPage::Open() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return false;
    const std::string page = ConfiguredPage(world->DataDir());
    if (engine::Device::IsWebAddress(page)) return engine::Device::OpenUrl(page);
    // A page of the data folder: the engine checks it stays inside and opens it by file URL,
    // without a shell. The shipped page shows the version it is given in the address.
    return engine::Device::Of(*world).OpenDataPage(page, "v=" + engine::Device::Version());
}

}  // namespace game
