#pragma once
// Reads and writes the configuration tables in their XML form (TableDocument.h has the shape):
//
//   PlantData plants = XmlDataMgr::Instance().LoadData<PlantData>("PlantData");
//
// LoadData reads "<data folder>/<fileName>.xml" of the current world, blocking, and returns the
// table; SaveData writes one to "<per-user folder>/<fileName>.xml", replacing the file. A file
// name is a plain name inside its folder: one with a separator, "..", ':' or a control character
// is refused, so a name can never reach outside the folder.
//
// A read that fails (missing or unreadable file, XML that is not of the table's shape, a value
// that is not a valid int or boolean) logs what went wrong, with the file and line, and throws
// TableLoadError: a table is either read whole or not at all. A write that fails logs an error and
// leaves the previous file in place.
//
// Main thread only (it reads the current world's folders).

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xml/TableReader.h"
#include "engine/xml/TableWriter.h"
#include "game/data/TableLoadError.h"

namespace game {

class XmlDataMgr {
public:
    static XmlDataMgr& Instance();

    XmlDataMgr(const XmlDataMgr&) = delete;
    XmlDataMgr& operator=(const XmlDataMgr&) = delete;

    // T is a table type: PlantData, StageData, ZombieData or ZombieWavesData.
    template <class T>
    T LoadData(std::string_view fileName);

    template <class T>
    void SaveData(const T& data, std::string_view fileName);

private:
    constexpr XmlDataMgr() = default;

    // "<folder>/<fileName>.xml", or a TableLoadError for a name that would leave the folder or a
    // world without that folder.
    static std::filesystem::path DataPath(std::string_view fileName);
    // Runs the file read to its end and hands back the text; a failed read logs
    // "文件读取错误：path: <path> error: <reason>" and returns false.
    static bool WaitRequestDone(const std::filesystem::path& path, std::string& text);
    [[noreturn]] static void FailRead(const std::filesystem::path& path,
                                      const std::vector<std::string>& errors);
    static void WriteUserFile(std::string_view fileName,
                              const engine::xml::TableWriteResult& written);

    static XmlDataMgr instance_;
};

template <class T>
T XmlDataMgr::LoadData(std::string_view fileName) {
    using Row = typename T::Row;
    const std::filesystem::path path = DataPath(fileName);
    std::string text;
    if (!WaitRequestDone(path, text)) FailRead(path, {});
    const std::string source = path.filename().string();
    auto read =
        engine::xml::ReadTable(text, T::kShape, Row::XmlFields(), {.source = source, .log = true});
    if (!read.Ok()) FailRead(path, read.errors);
    T table;
    table.Rows().reserve(read.rows.size());
    for (Row& row : read.rows)
        table.Rows().push_back(std::make_shared<const Row>(std::move(row)));
    return table;
}

template <class T>
void XmlDataMgr::SaveData(const T& data, std::string_view fileName) {
    using Row = typename T::Row;
    std::vector<Row> rows;
    rows.reserve(data.Rows().size());
    for (const auto& row : data.Rows()) {
        if (row) rows.push_back(*row);
    }
    WriteUserFile(fileName, engine::xml::WriteTable<Row>(std::span<const Row>(rows), T::kShape,
                                                         Row::XmlFields()));
}

}  // namespace game
