#include "game/ui/ExternalPage.h"

#include <SDL.h>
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
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : std::filesystem::absolute(file).lexically_normal().generic_string()) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            url += ch;
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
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
    const std::string address = Address(world->DataDir());
    if (address.empty()) return false;
    if (engine::Device::IsWebAddress(address)) return engine::Device::OpenUrl(address);
    // The engine's OpenUrl takes web addresses only; a page of our own data folder goes to the
    // browser through SDL in the same way (SDL starts the desktop's opener, not a shell).
    engine::Log::Info("打开网页 " + address);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;  // headless: logged, nothing to open
    if (SDL_OpenURL(address.c_str()) != 0) {
        engine::Log::Error(std::string("无法打开网页: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace game
