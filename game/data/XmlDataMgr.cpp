#include "game/data/XmlDataMgr.h"

#include <fstream>
#include <system_error>

#include "engine/assets/DataFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/xml/XmlText.h"
#include "game/core/ILDebug.h"

namespace game {

XmlDataMgr XmlDataMgr::instance_;

namespace {

// A name that stays inside its folder: no separators, no "." or "..", no drive or stream colon,
// no control characters.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

using engine::xml::XmlText;

}  // namespace

XmlDataMgr& XmlDataMgr::Instance() {
    return instance_;
}

std::filesystem::path XmlDataMgr::DataPath(std::string_view fileName) {
    if (!IsPlainFileName(fileName)) {
        const std::string message = XmlText::Cat({"配置表文件名无效：\"", fileName, "\""});
        engine::Log::Error(message);
        throw TableLoadError(message);
    }
    engine::World* world = engine::World::Current();
    if (world == nullptr || world->DataDir().empty()) {
        const std::string message =
            XmlText::Cat({"没有数据文件夹，无法读取配置表 ", fileName, ".xml"});
        engine::Log::Error(message);
        throw TableLoadError(message);
    }
    return world->DataDir() / XmlText::Cat({fileName, ".xml"});
}

bool XmlDataMgr::WaitRequestDone(const std::filesystem::path& path, std::string& text) {
    // One blocking read through the engine's data-file streams (which also read packaged files
    // where the data folder is not a plain directory): the tables are small and nothing can go
    // on before they are in, so there is nothing to overlap the read with.
    std::string error;
    if (engine::DataFile::ReadText(path, text, error)) return true;
    ILDebug::ForceLogError(
        XmlText::Cat({"文件读取错误：path: ", path.string(), " error: ", error}));
    text.clear();
    return false;
}

void XmlDataMgr::FailRead(const std::filesystem::path& path,
                          const std::vector<std::string>& errors) {
    // The read or the table reader has logged the fault with its file and line already: the
    // error only carries it on, so each fault is in the log once.
    std::string message = XmlText::Cat({"配置表读取失败：", path.string()});
    if (!errors.empty()) message += XmlText::Cat({" (", errors.front(), ")"});
    throw TableLoadError(message);
}

void XmlDataMgr::WriteUserFile(std::string_view fileName,
                               const engine::xml::TableWriteResult& written) {
    if (!IsPlainFileName(fileName)) {
        engine::Log::Error(XmlText::Cat({"配置表文件名无效：\"", fileName, "\""}));
        return;
    }
    engine::World* world = engine::World::Current();
    if (world == nullptr || world->UserDir().empty()) {
        engine::Log::Error(XmlText::Cat({"没有用户文件夹，无法保存 ", fileName, ".xml"}));
        return;
    }
    const std::filesystem::path path = world->UserDir() / XmlText::Cat({fileName, ".xml"});
    if (!written.Ok()) {
        engine::Log::Error(
            XmlText::Cat({"无法保存 ", path.string(), "：", written.errors.front()}));
        return;
    }
    // Written beside the file and renamed over it, so a failed write never leaves half a table.
    std::error_code ec;
    std::filesystem::create_directories(world->UserDir(), ec);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(written.xml.data(), static_cast<std::streamsize>(written.xml.size()));
        out.close();
        if (!out) {
            engine::Log::Error(XmlText::Cat({"无法保存 ", path.string(), "：写入失败"}));
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        engine::Log::Error(XmlText::Cat({"无法保存 ", path.string(), "：", ec.message()}));
        std::filesystem::remove(temporary, ec);
    }
}

}  // namespace game
