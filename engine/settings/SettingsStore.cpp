/*
 * Keeps typed key/value settings in a SQLite table named prefs, on disk when possible and in
 * memory otherwise. A constructor opens the database through Impl, which checks its integrity and
 * layout, moves a damaged file aside and retries, or falls back to memory and copies over what it
 * can still read. After that, each public get, set, lookup or delete goes through Guarded into an
 * Impl method that binds, steps and resets one of five prepared statements. Those statements share
 * one connection and must be finalized before it closes, which Close takes care of.
 */
#include "engine/settings/SettingsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/settings/SqliteStatement.h"

// Sections: open outcomes and helpers · Impl (open, checks, fallbacks) · the public calls.

namespace engine {
namespace {

// Appended to messages that already end in a clause, hence the leading semicolon.
constexpr std::string_view kMemoryNote =
    "; settings are kept in memory for this run and will not be saved";
constexpr int kBusyTimeoutMs = 2000;  // a second instance writing at the same moment

// Only Damaged lets OpenFolder rename the user's file, so a doubtful error has to count as
// Unusable, which leaves the file where it is.
enum class Outcome {
    Ok,
    Damaged,   // the file is not a usable settings database: move it aside
    Unusable,  // the file or folder cannot be used (permissions, I/O): run in memory
};

Outcome Classify(int rc) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xFF gives 11, SQLITE_CORRUPT. A short read is 522, whose low byte is the general
    // SQLITE_IOERR, so the default branch compares the whole code to count a truncated file as
    // damaged. A busy or locked database ends up as Unusable.
    switch (rc & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Outcome::Damaged;
        default:
            return rc == SQLITE_IOERR_SHORT_READ ? Outcome::Damaged : Outcome::Unusable;
    }
}

// The parts may view temporaries such as path.string(), because those live until the end of the
// full expression that calls Cat. The result owns its characters.
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts)
        out += part;
    return out;
}

std::string Quoted(std::string_view key) {
    return Cat({"\"", key, "\""});
}

// Local time with a resolution of one second, so two calls within the same second return the same
// text; MoveAside adds a number in that case.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// "file:" URI of a path for sqlite3_open_v2 with SQLITE_OPEN_URI ('?', '#' and '%' escaped).
std::string FileUri(const std::filesystem::path& path, std::string_view query) {
    std::string uri = "file:";
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    for (char c : (ec ? path : absolute).string()) {
        // A raw '?' or '#' would end the path part of the URI, and a raw '%' would start an
        // escape. '#' is 0x23, so its high and low nibbles give "%23". The query is appended
        // unescaped afterwards so that its own '?' keeps its meaning.
        if (c == '?' || c == '#' || c == '%') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    uri += query;
    return uri;
}

// Runs `call`; should anything throw (memory exhausted while building a message), logs it and
// returns `fallback`, so that the store never fails its caller.
template <class T, class F>
T Guarded(T fallback, F&& call) {
    try {
        return call();
    } catch (const std::exception& e) {
        Log::Error(Cat({"Settings store: ", e.what()}));
    } catch (...) {
        Log::Error("Settings store: unexpected failure");
    }
    return fallback;
}

}  // namespace

// Owns the connection and its statements. The methods that use a statement test it first, so a
// store whose database could not be opened answers with defaults or false instead of failing.
class SettingsStore::Impl {
public:
    ~Impl() { Close(); }

    // Leaves fallback alone, so callers record why they ended up here themselves. Open closes
    // whatever an earlier attempt left behind.
    void OpenMemory() {
        storage = SettingsStorage::Memory;
        std::string reason;
        if (Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false, reason) !=
            Outcome::Ok) {
            // Nothing left to fall back on: every call answers with defaults.
            Log::Error(Cat({"Settings store: cannot create an in-memory database (", reason, ")"}));
        }
    }

    // Tries the file at most twice: a damaged file is moved aside and a new one is opened in its
    // place. If the second attempt fails for whatever reason, the store runs in memory as
    // FileUnusable, with no second move. A successful replacement leaves fallback at None and is
    // only logged.
    void OpenFolder(const std::filesystem::path& folder) {
        std::error_code ec;
        if (folder.empty()) {
            Log::Error(Cat({"Settings store: no folder given", kMemoryNote}));
            fallback = SettingsFallback::NoFolder;
            OpenMemory();
            return;
        }
        // Set before the folder is created, so FilePath names the intended file even when the
        // store ends up in memory.
        file = folder / kFileName;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            Log::Error(Cat({"Settings store: cannot create the folder ", folder.string(), " (",
                            ec.message(), ")", kMemoryNote}));
            fallback = SettingsFallback::FolderUnusable;
            fallbackDetail = ec.message();
            OpenMemory();
            return;
        }
        std::string reason;
        Outcome outcome = OpenFile(reason);
        if (outcome == Outcome::Damaged) {
            Close();
            std::string movedTo;
            // On failure MoveAside appends the rename error to reason, so both the log and
            // fallbackDetail carry the damage and the failed move.
            if (!MoveAside(movedTo, reason)) {
                Log::Error(Cat({"Settings store: ", file.string(), " is damaged (", reason,
                                ") and could not be moved aside", kMemoryNote}));
                fallback = SettingsFallback::FileDamaged;
                fallbackDetail = reason;
                OpenMemory();
                return;
            }
            Log::Warning(Cat({"Settings store: ", file.string(), " was damaged (", reason,
                              "); moved it to ", movedTo, " and started with empty settings"}));
            outcome = OpenFile(reason);
        }
        if (outcome != Outcome::Ok) {
            Close();
            Log::Error(Cat(
                {"Settings store: cannot use ", file.string(), " (", reason, ")", kMemoryNote}));
            fallback = SettingsFallback::FileUnusable;
            fallbackDetail = reason;
            // The in-memory database must exist before the copy, because CopyRows inserts through
            // its set statement.
            OpenMemory();
            CopyFromReadOnlyFile();
        }
    }

    // Parameters 1 and 2 are the key and the type tag; bindValue is responsible for parameter 3.
    // The && chain stops at the first failed bind, so an incomplete row is not stepped.
    bool Write(std::string_view key, std::string_view type, auto bindValue) {
        if (!set) return false;
        bool ok = set.BindText(1, key) == SQLITE_OK && set.BindText(2, type) == SQLITE_OK &&
                  bindValue(set) == SQLITE_OK;
        ok = ok && set.Step() == SQLITE_DONE;
        if (!ok)
            Log::Error(Cat({"Settings store: could not save ", Quoted(key), " (", Error(), ")"}));
        // Comes after the log line because Error() reports on the connection's latest call. It
        // must run on failure as well, so that the statement can be bound again for the next key.
        set.Reset();
        return ok;
    }

    // Runs `read(statement)` on the entry of `key` when it exists with `type`.
    template <class T>
    T Read(std::string_view key, std::string_view type, T defaultValue, auto read) const {
        if (!get) return defaultValue;
        T result = defaultValue;
        if (get.BindText(1, key) == SQLITE_OK) {
            const int rc = get.Step();
            if (rc == SQLITE_ROW) {
                // An entry of another type is treated like a missing one and gives the default
                // without a message. Only a value that does not fit its own type tag is reported
                // as damaged.
                if (get.ColumnText(0) == type && !read(get, result)) {
                    Log::Warning(Cat({"Settings store: the ", type, " value of ", Quoted(key),
                                      " is damaged; using the default"}));
                    // The reader may have written to result before it gave up: GetString assigns
                    // the text first and validates it afterwards.
                    result = defaultValue;
                }
            } else if (rc != SQLITE_DONE) {
                Log::Error(
                    Cat({"Settings store: could not read ", Quoted(key), " (", Error(), ")"}));
            }
        }
        // The reader has copied the value out by now; column text obtained from SQLite is not
        // valid past a reset. The reset also ends the read that a statement standing on a row
        // keeps open.
        get.Reset();
        return result;
    }

    // A null key means that the statement has no parameter, as with removeAll. Deleting a key that
    // does not exist also steps to SQLITE_DONE, so it counts as success.
    bool Run(SqliteStatement& statement, const std::string_view* key, std::string_view what) {
        if (!statement) return false;
        bool ok = key == nullptr || statement.BindText(1, *key) == SQLITE_OK;
        ok = ok && statement.Step() == SQLITE_DONE;
        if (!ok) Log::Error(Cat({"Settings store: could not ", what, " (", Error(), ")"}));
        statement.Reset();
        return ok;
    }

    bool Has(std::string_view key) const {
        if (!has) return false;
        bool found = false;
        if (has.BindText(1, key) == SQLITE_OK) {
            const int rc = has.Step();
            // Only the row's existence matters here: a key with an unknown type tag is found,
            // although Type returns nothing for it.
            found = rc == SQLITE_ROW;
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                Log::Error(
                    Cat({"Settings store: could not look up ", Quoted(key), " (", Error(), ")"}));
            }
        }
        has.Reset();
        return found;
    }

    std::optional<SettingsValueType> Type(std::string_view key) const {
        if (!get) return std::nullopt;
        std::optional<SettingsValueType> type;
        if (get.BindText(1, key) == SQLITE_OK) {
            const int rc = get.Step();
            if (rc == SQLITE_ROW) {
                const std::string_view name = get.ColumnText(0);
                // These names must match the tags the setters pass to Write and the filter in
                // CopyRows. Another tag leaves the result empty.
                if (name == "int") type = SettingsValueType::Int;
                if (name == "float") type = SettingsValueType::Float;
                if (name == "text") type = SettingsValueType::Text;
            } else if (rc != SQLITE_DONE) {
                Log::Error(
                    Cat({"Settings store: could not look up ", Quoted(key), " (", Error(), ")"}));
            }
        }
        get.Reset();
        return type;
    }

    std::string Error() const { return db ? sqlite3_errmsg(db) : "no database"; }

    SettingsStorage storage = SettingsStorage::Memory;
    // None covers a store that was asked to live in memory as well as one whose file opened, so
    // storage is what tells the two apart.
    SettingsFallback fallback = SettingsFallback::None;
    std::string fallbackDetail;
    std::filesystem::path file;
    sqlite3* db = nullptr;
    // mutable: the getters are const to their callers but step statements.
    mutable SqliteStatement get, has;
    SqliteStatement set, remove, removeAll;

private:
    Outcome OpenFile(std::string& reason) {
        // Set ahead of the attempt; if the file cannot be used, OpenMemory sets it back to Memory.
        storage = SettingsStorage::Disk;
        return Open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true, reason);
    }

    Outcome Open(const std::string& target, int flags, bool onDisk, std::string& reason) {
        Close();
        // SQLITE_OPEN_EXRESCODE makes calls return extended codes, without which Classify could
        // not tell a short read from other I/O errors. A failed open usually still yields a
        // handle, which holds the message and must be closed; db is null only when SQLite could
        // not allocate one.
        int rc = sqlite3_open_v2(target.c_str(), &db, flags | SQLITE_OPEN_EXRESCODE, nullptr);
        if (rc != SQLITE_OK) {
            reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            Close();
            return Classify(rc);
        }
        // Set before the first statement, so the checks below also wait for another instance's
        // lock rather than failing at once.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // A settings file is data, never code: no schema-defined functions, no writes to the
        // schema itself through ordinary statements.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

        // Each step runs only if the one before it succeeded, and reason is filled before Close
        // discards the connection it came from.
        Outcome outcome = CheckIntegrity(reason);
        if (outcome == Outcome::Ok) outcome = CheckSchema(reason);
        if (outcome == Outcome::Ok && onDisk) {
            // Set after the checks: both pragmas need a readable database. journal_mode may
            // stay "delete" where WAL is impossible; with synchronous=FULL that is durable too.
            rc = Exec("PRAGMA journal_mode = WAL");
            if (rc == SQLITE_OK) rc = Exec("PRAGMA synchronous = FULL");
            if (rc != SQLITE_OK) outcome = Failed(rc, reason);
        }
        if (outcome == Outcome::Ok) outcome = PrepareStatements(reason);
        if (outcome != Outcome::Ok) Close();
        return outcome;
    }

    // The first read of the file: garbage fails here with "file is not a database".
    Outcome CheckIntegrity(std::string& reason) {
        SqliteStatement check;
        int rc = check.Prepare(db, "PRAGMA quick_check");
        if (rc != SQLITE_OK) return Failed(rc, reason);
        rc = check.Step();
        if (rc != SQLITE_ROW) return Failed(rc, reason);
        // A sound database gives a single row "ok"; otherwise the rows describe problems, and the
        // first is enough for the message.
        if (check.ColumnText(0) != "ok") {
            reason = Cat({"integrity check: ", check.ColumnText(0)});
            return Outcome::Damaged;
        }
        return Outcome::Ok;
    }

    // A database without tables is new: it gets the prefs table. One whose prefs table has
    // another layout, or that has tables but no prefs table, is not a settings database.
    Outcome CheckSchema(std::string& reason) {
        struct Column {
            std::string name, type;
            bool notNull, primaryKey;
        };
        std::vector<Column> columns;
        SqliteStatement info;
        int rc = info.Prepare(db, "PRAGMA table_info(prefs)");
        if (rc != SQLITE_OK) return Failed(rc, reason);
        while ((rc = info.Step()) == SQLITE_ROW) {
            // table_info returns cid, name, type, notnull, dflt_value and pk, in that order. pk is
            // the column's 1-based place in the primary key and 0 for columns outside it, so 1
            // marks the first key column.
            columns.push_back({std::string(info.ColumnText(1)), std::string(info.ColumnText(2)),
                               info.ColumnInt(3) != 0, info.ColumnInt(5) == 1});
        }
        if (rc != SQLITE_DONE) return Failed(rc, reason);
        // table_info gives no rows, rather than an error, for a table that does not exist. The
        // count below then separates an empty new database from one that belongs to something
        // else.
        if (columns.empty()) {
            SqliteStatement tables;
            rc = tables.Prepare(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'");
            if (rc != SQLITE_OK || (rc = tables.Step()) != SQLITE_ROW) return Failed(rc, reason);
            if (tables.ColumnInt(0) != 0) {
                reason = "it holds other tables but no prefs table";
                return Outcome::Damaged;
            }
            // The count query still stands on its row; finalizing it ends that read before the
            // schema changes.
            tables.Finalize();
            // The value column has no declared type, so SQLite keeps each value in the storage
            // class it was bound with. The getters rely on this: a numeric column would turn the
            // float 2.0 into the integer 2, which GetFloat rejects.
            rc = Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
            return rc == SQLITE_OK ? Outcome::Ok : Failed(rc, reason);
        }
        const auto textType = [](const std::string& type) {
            return sqlite3_stricmp(type.c_str(), "TEXT") == 0;
        };
        // Type names are compared without regard to case, column names exactly. The declared type
        // of value is not checked.
        const bool expected = columns.size() == 3 && columns[0].name == "key" &&
                              textType(columns[0].type) && columns[0].primaryKey &&
                              columns[1].name == "type" && textType(columns[1].type) &&
                              columns[1].notNull && columns[2].name == "value";
        if (!expected) {
            reason = "its prefs table has another layout";
            return Outcome::Damaged;
        }
        return Outcome::Ok;
    }

    Outcome PrepareStatements(std::string& reason) {
        // The getters depend on this column order, type at 0 and value at 1. The upsert replaces
        // the type together with the value, so a key that held an int and is then set as text has
        // just the text entry.
        const std::pair<SqliteStatement*, std::string_view> statements[] = {
            {&get, "SELECT type, value FROM prefs WHERE key = ?1"},
            {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
            {&set,
             "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&remove, "DELETE FROM prefs WHERE key = ?1"},
            {&removeAll, "DELETE FROM prefs"},
        };
        for (const auto& [statement, sql] : statements) {
            const int rc = statement->Prepare(db, sql);
            if (rc != SQLITE_OK) {
                // The layout passed its check, so this is a table we cannot work with.
                reason = Cat({"cannot prepare its statements: ", sqlite3_errmsg(db)});
                return Outcome::Damaged;
            }
        }
        return Outcome::Ok;
    }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    Outcome Failed(int rc, std::string& reason) {
        // Reads the message from the connection, so this has to be called before Close or another
        // call on db replaces it.
        reason = sqlite3_errmsg(db);
        return Classify(rc == SQLITE_OK ? sqlite3_extended_errcode(db) : rc);
    }

    // Can be called repeatedly and without an open database, since sqlite3_close_v2 accepts null.
    // Clearing db makes Error() answer "no database" instead of touching a closed handle.
    void Close() {
        for (SqliteStatement* s : {&get, &has, &set, &remove, &removeAll})
            s->Finalize();
        sqlite3_close_v2(db);
        db = nullptr;
    }

    // Renames the file and its journal companions to "<file>.broken-<time>[-n]" (+ "-wal"...),
    // so that nothing of the old database is replayed into the new one.
    bool MoveAside(std::string& movedTo, std::string& reason) {
        const std::string base = Cat({file.string(), ".broken-", Timestamp()});
        std::string target = base;
        std::error_code ec;
        // The plain name is tried first, then "-2", "-3" and so on up to "-999".
        for (int n = 2; std::filesystem::exists(target, ec) && n < 1000; ++n) {
            target = Cat({base, "-", std::to_string(n)});
        }
        // The main file goes first: if that rename fails, its companions are still beside it and
        // nothing has been split up.
        std::filesystem::rename(file, target, ec);
        if (ec) {
            reason += Cat({"; rename failed: ", ec.message()});
            return false;
        }
        for (std::string_view suffix : {"-wal", "-shm", "-journal"}) {
            const std::filesystem::path companion = Cat({file.string(), suffix});
            if (std::filesystem::exists(companion, ec)) {
                // The companion gets the same new base name, because SQLite finds a journal by its
                // database's name. One that cannot be renamed is removed, so that it does not sit
                // beside the new file.
                std::filesystem::rename(companion, Cat({target, suffix}), ec);
                if (ec) std::filesystem::remove(companion, ec);
            }
        }
        movedTo = target;
        return true;
    }

    // The folder cannot be written, but the file may still be readable: keep its values for the
    // run rather than showing a fresh install. Tries a normal read-only open, then an immutable
    // one (which needs no -shm file, so it works in a read-only folder).
    void CopyFromReadOnlyFile() {
        std::error_code ec;
        if (!set || !std::filesystem::is_regular_file(file, ec)) return;
        // The second form is tried when the first cannot be opened or when its rows cannot be read
        // to the end.
        for (std::string_view query : {"?mode=ro", "?immutable=1"}) {
            sqlite3* source = nullptr;
            const std::string uri = FileUri(file, query);
            if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                nullptr) == SQLITE_OK) {
                const int copied = CopyRows(source);
                sqlite3_close_v2(source);
                if (copied >= 0) {
                    Log::Info(Cat({"Settings store: read ", std::to_string(copied),
                                   " settings from ", file.string()}));
                    return;
                }
            } else {
                // A failed open may still have allocated a handle, so it is closed here as well.
                sqlite3_close_v2(source);
            }
        }
    }

    // Returns the number of rows copied, or -1 when the source could not be read.
    int CopyRows(sqlite3* source) {
        SqliteStatement rows;
        if (rows.Prepare(source,
                         "SELECT key, type, value FROM prefs WHERE type IN ('int', 'float', "
                         "'text')") != SQLITE_OK) {
            return -1;
        }
        int copied = 0;
        int rc = SQLITE_OK;
        // One transaction makes the copy all or nothing. If the source fails after seven rows, the
        // rollback removes those seven and -1 is returned, so the next attempt starts from an
        // empty table.
        Exec("BEGIN");
        while ((rc = rows.Step()) == SQLITE_ROW) {
            set.BindText(1, rows.ColumnText(0));
            set.BindText(2, rows.ColumnText(1));
            // Passes the value on as SQLite holds it, without converting it, so the getters'
            // storage class checks work on the copy as they would on the file.
            set.BindValue(3, rows.ColumnValue(2));
            if (set.Step() == SQLITE_DONE) ++copied;
            set.Reset();
        }
        Exec(rc == SQLITE_DONE ? "COMMIT" : "ROLLBACK");
        return rc == SQLITE_DONE ? copied : -1;
    }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {
    impl_->OpenMemory();
}

SettingsStore::SettingsStore(const std::filesystem::path& folder)
    : impl_(std::make_unique<Impl>()) {
    // An exception leaves opened false, since Guarded then returns its fallback. The store is
    // reopened in memory, so the constructor still leaves a usable object.
    const bool opened = Guarded(false, [&] {
        impl_->OpenFolder(folder);
        return true;
    });
    if (!opened) {
        impl_->fallback = SettingsFallback::FileUnusable;
        impl_->OpenMemory();
    }
}

// Defined here because destroying the unique_ptr needs the complete Impl type.
SettingsStore::~SettingsStore() = default;

SettingsStorage SettingsStore::Storage() const {
    return impl_->storage;
}

SettingsFallback SettingsStore::Fallback() const {
    return impl_->fallback;
}

const std::string& SettingsStore::FallbackDetail() const {
    return impl_->fallbackDetail;
}

const std::filesystem::path& SettingsStore::FilePath() const {
    return impl_->file;
}

bool SettingsStore::SetInt(std::string_view key, int value) {
    return Guarded(false, [&] {
        return impl_->Write(key, "int",
                            [value](SqliteStatement& s) { return s.BindInt(3, value); });
    });
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
    // SQLite stores a NaN double as NULL; a NULL 'float' reads back as NaN.
    return Guarded(false, [&] {
        return impl_->Write(key, "float", [value](SqliteStatement& s) {
            return std::isnan(value) ? SQLITE_OK : s.BindDouble(3, value);
        });
    });
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    // Refused on writing because GetString treats invalid UTF-8 as damage and would return the
    // default.
    if (!utf8::IsValid(value)) {
        Log::Error(
            Cat({"Settings store: ", Quoted(key), " not saved: its text is not valid UTF-8"}));
        return false;
    }
    return Guarded(false, [&] {
        return impl_->Write(key, "text",
                            [value](SqliteStatement& s) { return s.BindText(3, value); });
    });
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    return Guarded(defaultValue, [&] {
        return impl_->Read(key, "int", defaultValue, [](const SqliteStatement& s, int& out) {
            if (s.ColumnType(1) != SQLITE_INTEGER) return false;
            const std::int64_t v = s.ColumnInt(1);
            // The range is checked in 64 bits before narrowing: a stored 3000000000 is above the
            // 32-bit maximum of 2147483647 and gives the default, not a wrapped negative number.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                return false;
            }
            out = static_cast<int>(v);
            return true;
        });
    });
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    return Guarded(defaultValue, [&] {
        return impl_->Read(key, "float", defaultValue, [](const SqliteStatement& s, float& out) {
            if (s.ColumnType(1) == SQLITE_NULL) {
                out = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            // An integer stored under the "float" tag is not converted; it counts as damaged.
            if (s.ColumnType(1) != SQLITE_FLOAT) return false;
            const double v = s.ColumnDouble(1);
            // Converting a finite double beyond float range is undefined; only floats are written.
            if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return false;
            // Every float is exactly representable as a double, so a finite value written by
            // SetFloat comes back unchanged. Infinities skip the range check above and convert to
            // float infinities.
            out = static_cast<float>(v);
            return true;
        });
    });
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    // The fallback is an empty text, not the default, because it is built outside the try block.
    // Copying a long default there could itself run out of memory and throw at the caller; inside
    // the lambda such a failure is caught.
    return Guarded(std::string(), [&] {
        return impl_->Read(key, "text", std::string(defaultValue),
                           [](const SqliteStatement& s, std::string& out) {
                               // NULL: an empty text as earlier versions wrote it.
                               if (s.ColumnType(1) == SQLITE_NULL) {
                                   out.clear();
                                   return true;
                               }
                               if (s.ColumnType(1) != SQLITE_TEXT) return false;
                               out.assign(s.ColumnText(1));
                               return utf8::IsValid(out);
                           });
    });
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Guarded(false, [&] { return impl_->Has(key); });
}

std::optional<SettingsValueType> SettingsStore::TypeOf(std::string_view key) const {
    // Empty for a missing key, for an unknown type tag and for a failed lookup alike; only the
    // last of these is logged.
    return Guarded(std::optional<SettingsValueType>{}, [&] { return impl_->Type(key); });
}

bool SettingsStore::DeleteKey(std::string_view key) {
    return Guarded(false, [&] {
        // The description is built on each call, not just on failure, and inside Guarded because
        // it allocates.
        return impl_->Run(impl_->remove, &key, Cat({"delete ", Quoted(key)}));
    });
}

bool SettingsStore::DeleteAll() {
    return Guarded(false,
                   [&] { return impl_->Run(impl_->removeAll, nullptr, "delete all settings"); });
}

}  // namespace engine
