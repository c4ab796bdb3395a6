#pragma once
// The web page the title's "btnBilibili" and "btnCheckUpdate" open. Its address is a setting of
// the data folder, "settings/ExternalPage.xml":
//   <externalPage url="about/index.html"/>
// An http:// or https:// address is opened as it is; anything else is a page of the data folder
// (a relative path that must stay inside it), opened by file URL with "?v=<version>" appended. Both
// go to the system browser without a shell. A missing or damaged setting is logged and the shipped
// about page is used.

#include <filesystem>
#include <string>

namespace game {

class ExternalPage {
public:
    static constexpr const char* kSettingFile = "settings/ExternalPage.xml";
    static constexpr const char* kDefaultPage = "about/index.html";

    // The address to open for the data folder `dataDir` ("" when none can be made).
    static std::string Address(const std::filesystem::path& dataDir);
    // Opens Address() of the current world's data folder; false (logged) when it could not.
    static bool Open();

    // "file://" + the absolute path, percent-encoding what a URL cannot hold as is.
    static std::string FileUrl(const std::filesystem::path& file);
};

}  // namespace game
