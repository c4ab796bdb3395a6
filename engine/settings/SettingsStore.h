#pragma once
// The key-value settings store: integer, float and text values by key, kept in the SQLite
// database "prefs.sqlite3" of a folder (the per-user folder), table
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)     type: 'int', 'float' or 'text'
// Keys are stored exactly as given (any bytes, compared exactly).
//
// - Durable: every Set/Delete is its own transaction, committed to the write-ahead log with
//   synchronous=FULL before the call returns, through the one connection this object holds.
// - Typed: a key holds one type at a time; setting it with another type replaces the value. A
//   Get of the wrong type returns the caller's default, as does a missing key.
// - Never fails its caller: nothing throws. A file that is not a usable settings database
//   (garbage, truncated, another schema) is renamed aside to
//   "prefs.sqlite3.broken-YYYYMMDD-HHMMSS" with a warning in the log, and a fresh database takes
//   its place. A folder or file that cannot be opened for writing gives an in-memory store for the
//   run (with an error in the log), holding whatever could still be read from the file. A write
//   that fails is logged and reported by the return value; the game may ignore it.
// - One thread: the store is used from the main thread only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The type a key's value is stored with.
enum class SettingsValueType { Int, Float, Text };

enum class SettingsStorage {
    Disk,    // backed by the database file; values outlive the run
    Memory,  // values last for this run only
};

// Why a store opened on a folder keeps its values in memory.
enum class SettingsFallback {
    None,            // it does not (on disk, or made in memory on purpose)
    NoFolder,        // no folder was given
    FolderUnusable,  // the folder cannot be created
    FileUnusable,    // the database file cannot be opened for writing (permissions, I/O)
    FileDamaged,     // the file is damaged and could not be moved aside
};

class SettingsStore {
public:
    static constexpr std::string_view kFileName = "prefs.sqlite3";

    // An in-memory store (headless runs and tests).
    SettingsStore();
    // The store of "prefs.sqlite3" in `folder`, which is created if missing.
    explicit SettingsStore(const std::filesystem::path& folder);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    SettingsStorage Storage() const;
    // Why values are kept in memory although a folder was asked for (None otherwise), and the
    // system's own words for it (as logged; English).
    SettingsFallback Fallback() const;
    const std::string& FallbackDetail() const;
    // The database file, even when it could not be used (then Storage() is Memory); empty for a
    // store made in memory.
    const std::filesystem::path& FilePath() const;

    // Each returns whether the value was stored (durably, on disk).
    bool SetInt(std::string_view key, int value);
    // NaN is kept too (as a NULL value of type 'float').
    bool SetFloat(std::string_view key, float value);
    // Text is UTF-8: ill-formed text is refused (logged, nothing stored). An empty text is
    // stored and read back as "", however it is given (std::string_view(), a null C string).
    bool SetString(std::string_view key, std::string_view value);
    bool SetString(std::string_view key, const char* value) {
        return SetString(key, value != nullptr ? std::string_view(value) : std::string_view());
    }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // A stored text that is not well-formed UTF-8 is damaged: the default, with a warning.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Whether the key holds a value, of any type.
    bool HasKey(std::string_view key) const;
    // The type of the key's value; none when it holds none.
    std::optional<SettingsValueType> TypeOf(std::string_view key) const;
    // Each returns whether the store was changed as asked (true also when there was nothing to
    // delete).
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
