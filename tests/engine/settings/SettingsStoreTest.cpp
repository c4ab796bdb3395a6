// The settings store: typed values by key, exact keys, durability across a killed writer, damaged
// files moved aside, and unwritable folders answered by an in-memory store.

#include "engine/settings/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/common/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStorage;
using engine::SettingsStore;

// Reads the raw bytes of a file; one that cannot be opened gives an empty string rather than an
// error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file's whole content. The stream is a temporary that closes at the end of the
// statement, so the bytes are written out before the caller goes on to open a store.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a database file directly, as another program would.
void RawSql(const fs::path& file, const std::string& sql) {
    // sqlite3_open creates a missing file, which SqliteFileWith relies on. A failed ASSERT leaves
    // this helper alone, not the test that called it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    // The error text is allocated by SQLite and has to be given back to it; freeing null after a
    // success does nothing.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Rows of a query, each row's columns joined by '|'.
std::vector<std::string> RawQuery(const fs::path& file, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // Opened read-only, so that looking at a database cannot change it. The checks here are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            if (c > 0) row += '|';
            // The text is fetched before its byte count, so the count is that of the text form. A
            // NULL column gives a null pointer and is written as the four letters NULL.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row.append(text ? text : "NULL",
                       text ? static_cast<std::size_t>(sqlite3_column_bytes(statement, c)) : 4);
        }
        rows.push_back(row);
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalised statements.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Finds the databases a store has moved aside, by the start of their names. The -wal and -shm
// companions are left out so that one moved database counts once. The order is that of the
// directory, which is unspecified.
std::vector<fs::path> BrokenFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite3.broken-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Each test gets its own fixture object and with it a temporary folder of its own, so no settings
// carry over from one test to the next.
class SettingsStoreTest : public ::testing::Test {
protected:
    // The name has to match the one the store uses, since tests write damaged files here before
    // opening a store; the first test compares it with FilePath().
    fs::path File() const { return dir.Path() / "prefs.sqlite3"; }
    testing_support::TempDir dir{"lawnguard-settings"};
};

TEST_F(SettingsStoreTest, ValuesOfEachTypeRoundTripAndSurviveReopen) {
    // The length is given because a plain C string would end at the zero byte and lose the "b".
    const std::string withNul("a\0b", 3);
    {
        // The block ends this store's life before the next one opens, so the values checked below
        // come from the file and not from the first store's memory.
        SettingsStore store(dir.Path());
        ASSERT_EQ(store.Storage(), SettingsStorage::Disk);
        EXPECT_EQ(store.FilePath(), File());
        EXPECT_TRUE(store.SetInt("PlayerStageId_1", 5));
        EXPECT_TRUE(store.SetInt("min", std::numeric_limits<int>::min()));
        EXPECT_TRUE(store.SetInt("max", std::numeric_limits<int>::max()));
        EXPECT_TRUE(store.SetFloat("bkVolume", 0.1f));
        EXPECT_TRUE(store.SetFloat("inf", -std::numeric_limits<float>::infinity()));
        EXPECT_TRUE(store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
        EXPECT_TRUE(store.SetString("PlayerNameKey_1", "\xE5\xB0\x8F\xE6\x98\x8E"));
        EXPECT_TRUE(store.SetString("PlayerPlantsKey_1", "1_2_3"));
        EXPECT_TRUE(store.SetString("empty", ""));
        EXPECT_TRUE(store.SetString("nul", withNul));
        EXPECT_TRUE(store.SetInt("PlayerStageId_1", 6));  // overwrites
    }
    SettingsStore store(dir.Path());
    ASSERT_EQ(store.Storage(), SettingsStorage::Disk);
    // The defaults passed from here on differ from the stored values, so an entry that was lost
    // cannot pass for one that was read.
    EXPECT_EQ(store.GetInt("PlayerStageId_1", -1), 6);
    EXPECT_EQ(store.GetInt("min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("max", 0), std::numeric_limits<int>::max());
    // Compared exactly, without a tolerance: 0.1 has no exact binary form, so a value rounded on
    // its way to the file and back would show.
    EXPECT_EQ(store.GetFloat("bkVolume", 0), 0.1f);
    EXPECT_EQ(store.GetFloat("inf", 0), -std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so it needs isnan; the default of 0 would fail this check.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 0)));
    EXPECT_EQ(store.GetString("PlayerNameKey_1", "?"), "\xE5\xB0\x8F\xE6\x98\x8E");
    EXPECT_EQ(store.GetString("PlayerPlantsKey_1", "?"), "1_2_3");
    // An empty text is a stored value and distinct from a missing key, which would give "?".
    EXPECT_EQ(store.GetString("empty", "?"), "");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("nul", "?"), withNul);
    EXPECT_EQ(store.Fallback(), engine::SettingsFallback::None);
    EXPECT_EQ(store.TypeOf("PlayerStageId_1"), engine::SettingsValueType::Int);
    EXPECT_EQ(store.TypeOf("bkVolume"), engine::SettingsValueType::Float);
    EXPECT_EQ(store.TypeOf("empty"), engine::SettingsValueType::Text);
    // An absent key has no type at all, rather than some default one.
    EXPECT_EQ(store.TypeOf("absent"), std::nullopt);

    // The file's own layout, as other tools see it.
    EXPECT_EQ(RawQuery(File(), "SELECT type, value FROM prefs WHERE key = 'PlayerStageId_1'"),
              std::vector<std::string>{"int|6"});
    EXPECT_EQ(RawQuery(File(), "SELECT type FROM prefs WHERE key = 'bkVolume'"),
              std::vector<std::string>{"float"});
    // Asks SQLite for the storage class of the value itself, which must be text and not a blob.
    EXPECT_EQ(RawQuery(File(), "SELECT typeof(value) FROM prefs WHERE key = 'PlayerNameKey_1'"),
              std::vector<std::string>{"text"});
    // Write-ahead logging is recorded in the database file, so this separate connection sees the
    // mode that the store chose.
    EXPECT_EQ(RawQuery(File(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SettingsStoreTest, TypesDefaultsAndDeletionOnDiskAndInMemory) {
    // Both kinds of store are put through the same checks, because a game that has fallen back to
    // memory must see the same rules as one on disk.
    const std::function<std::unique_ptr<SettingsStore>()> makers[] = {
        [&] { return std::make_unique<SettingsStore>(dir.Path()); },
        [] { return std::make_unique<SettingsStore>(); },
    };
    for (const auto& make : makers) {
        const auto store = make();
        SCOPED_TRACE(store->Storage() == SettingsStorage::Disk ? "disk" : "memory");
        store->DeleteAll();
        EXPECT_EQ(store->GetInt("missing", 42), 42);
        EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
        EXPECT_EQ(store->GetString("missing", "dflt"), "dflt");
        EXPECT_FALSE(store->HasKey("missing"));

        // A key holds one type; reading it as another gives the default.
        store->SetInt("k", 7);
        // Nothing is converted between types: an int of 7 read as text gives the default, not "7".
        EXPECT_EQ(store->GetString("k", "dflt"), "dflt");
        EXPECT_EQ(store->GetFloat("k", 2.5f), 2.5f);
        EXPECT_EQ(store->GetInt("k", 0), 7);
        // Writing another type replaces the entry together with its type. The text "7" is then not
        // parsed as a number, so GetInt gives its default of 0.
        store->SetString("k", "7");
        EXPECT_EQ(store->GetInt("k", 0), 0);
        EXPECT_EQ(store->GetString("k", ""), "7");
        store->SetFloat("f", 1.0f);
        // Even a whole number such as 1.0 is not read as an int once it has been stored as a
        // float.
        EXPECT_EQ(store->GetInt("f", -1), -1);

        EXPECT_TRUE(store->DeleteKey("k"));
        EXPECT_FALSE(store->HasKey("k"));
        EXPECT_TRUE(store->HasKey("f"));
        // Deleting a key that does not exist counts as success, since the key is absent afterwards
        // either way.
        EXPECT_TRUE(store->DeleteKey("never there"));
        EXPECT_TRUE(store->DeleteAll());
        EXPECT_FALSE(store->HasKey("f"));
    }
    // A store made without a folder has no file, so its path is empty.
    EXPECT_EQ(SettingsStore().FilePath(), fs::path());
}

TEST_F(SettingsStoreTest, KeysAndTextAreStoredExactly) {
    // These keys would break or collide if they were pasted into SQL, compared without regard to
    // case, trimmed, or taken for placeholders. The third, fourth and fifth differ just by case or
    // a trailing space, and the last one is empty.
    const std::vector<std::string> keys = {
        "a'; DROP TABLE prefs; --",
        "\"quoted\" key",
        "PlayerNameKey_1",
        "playernamekey_1",
        "PlayerNameKey_1 ",
        "?1 %s ' \" \\",
        "",
    };
    {
        SettingsStore store(dir.Path());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Each value contains its own key, so two keys sharing one row would show up as a
            // wrong value when read back.
            ASSERT_TRUE(store.SetString(keys[i], "value " + keys[i]));
        }
        EXPECT_TRUE(store.SetString("sql", "x'); DELETE FROM prefs; --"));
    }
    SettingsStore store(dir.Path());
    for (const std::string& key : keys) {
        EXPECT_EQ(store.GetString(key, "missing"), "value " + key) << key;
    }
    EXPECT_EQ(store.GetString("sql", ""), "x'); DELETE FROM prefs; --");
    // Seven keys and the "sql" entry make eight rows; a lower count would mean that keys were
    // merged or that the SQL text had been run.
    EXPECT_EQ(RawQuery(File(), "SELECT count(*) FROM prefs"),
              std::vector<std::string>{std::to_string(keys.size() + 1)});
    // The doubled quote stands for a single one in SQL, so the pattern finds keys that begin with
    // a' and returns the first key unaltered.
    EXPECT_EQ(RawQuery(File(), "SELECT key FROM prefs WHERE key LIKE 'a''%'"),
              std::vector<std::string>{keys[0]});
}

// An empty text is a value like any other, however it is given; before, a view without data
// (std::string_view(), the text of a null C string) was stored as NULL and read back as damaged.
TEST_F(SettingsStoreTest, AnEmptyTextIsStoredAndReadBackAsEmpty) {
    {
        SettingsStore store(dir.Path());
        // A default string_view has a null data pointer as well as a length of 0, unlike the view
        // of a literal "".
        EXPECT_TRUE(store.SetString("view", std::string_view()));
        EXPECT_TRUE(store.SetString("null", static_cast<const char*>(nullptr)));
        EXPECT_TRUE(store.SetString("literal", ""));
        EXPECT_TRUE(store.SetString("string", std::string()));
        // An empty key is a key like any other and holds a value of its own.
        EXPECT_TRUE(store.SetString(std::string_view(), "an empty key"));
    }
    { SettingsStore create(dir.Path()); }
    RawSql(File(),
           "INSERT INTO prefs VALUES ('written as NULL', 'text', NULL)");  // earlier versions
    // Capturing starts after the writes, so the warning count at the end covers opening and
    // reading alone.
    LogCapture log;
    SettingsStore store(dir.Path());
    for (const char* key : {"view", "null", "literal", "string", "written as NULL"}) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetString(key, "default"), "") << key;
    }
    EXPECT_EQ(store.GetString("", "default"), "an empty key");
    // The single NULL is the row inserted by hand; the four empty texts written through the store
    // are real, empty values.
    EXPECT_EQ(RawQuery(File(), "SELECT count(*) FROM prefs WHERE value IS NULL"),
              std::vector<std::string>{"1"});
    // Even the NULL row reads as empty text without being reported as damaged.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// Text is UTF-8: ill-formed text is never stored, and a stored one reads as damaged.
TEST_F(SettingsStoreTest, TextThatIsNotUtf8IsRefusedAndReadsAsDamaged) {
    LogCapture log;
    {
        SettingsStore store(dir.Path());
        // Four ways to be ill-formed: an overlong encoding of zero, a surrogate half, a three-byte
        // character cut off after two bytes, and a byte that never occurs in UTF-8.
        for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "name\xE5\xB0", "\xFF"}) {
            EXPECT_FALSE(store.SetString("PlayerNameKey_1", bad));
        }
        // A refused write leaves no entry behind, not even an empty or shortened one.
        EXPECT_FALSE(store.HasKey("PlayerNameKey_1"));
        EXPECT_EQ(log.Count(LogLevel::Error, "its text is not valid UTF-8"), 4);
    }
    // SQLite does not check the encoding when it casts a blob to text, so this puts a cut-off
    // character into the file without passing through SetString and its check.
    RawSql(File(), "INSERT INTO prefs VALUES ('bad', 'text', CAST(X'E5B0' AS TEXT))");
    SettingsStore store(dir.Path());
    EXPECT_EQ(store.GetString("bad", "d"), "d");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the text value of \"bad\" is damaged"));
}

TEST_F(SettingsStoreTest, DamagedEntriesReadAsTheDefaultWithAWarning) {
    { SettingsStore create(dir.Path()); }
    // The rows pair a type with a value that does not suit it. 9999999999 is beyond the int
    // maximum of 2147483647, and 1e300 is beyond the largest float, about 3.4e38, though both fit
    // SQLite's own number types.
    RawSql(File(),
           "INSERT INTO prefs VALUES ('int text', 'int', 'abc'), ('int too big', 'int', "
           "9999999999), ('float text', 'float', 'x'), ('float too big', 'float', 1e300), "
           "('text number', 'text', 5), ('odd type', 'blob', 1)");
    LogCapture log;
    SettingsStore store(dir.Path());
    EXPECT_EQ(store.GetInt("int text", -1), -1);
    EXPECT_EQ(store.GetInt("int too big", -1), -1);
    EXPECT_EQ(store.GetFloat("float text", -1), -1);
    EXPECT_EQ(store.GetFloat("float too big", -1), -1);
    // The number 5 under the type text is not turned into "5": the value must really be text.
    EXPECT_EQ(store.GetString("text number", "d"), "d");
    EXPECT_EQ(store.GetInt("odd type", -1), -1);
    // Six entries are read but five such warnings are expected, so the count must not be raised to
    // match the number of rows.
    EXPECT_EQ(log.Count(LogLevel::Warning, "is damaged; using the default"), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the int value of \"int too big\" is damaged"));
}

TEST_F(SettingsStoreTest, AWriteSurvivesTheWriterBeingKilledRightAfterItReturned) {
    // The pipe lets the child report that its writes have returned, so the kill cannot come before
    // them.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child keeps just the writing end. It reports through that one byte, because a failed
        // expectation in the child would be recorded in its own copy of the test state.
        close(ready[0]);
        engine::Log::SetConsoleEnabled(false);
        SettingsStore store(dir.Path());
        bool ok = store.Storage() == SettingsStorage::Disk;
        for (int stage = 1; stage <= 5; ++stage)
            ok = store.SetInt("PlayerStageId_1", stage) && ok;
        // The call stands before `&& ok`, so the write is attempted even after an earlier one has
        // failed.
        ok = store.SetString("PlayerPlantsKey_1", "1_2_3_7") && ok;
        const char answer = ok ? 'y' : 'n';
        // Sent once all the writes have returned. If it cannot be sent, _exit ends the child
        // without running destructors or exit handlers, which belong to the parent's test run.
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        for (;;)
            pause();  // still holding the connection when the kill comes
    }
    // Without closing its own copy of the writing end, the parent would wait in read for ever if
    // the child died before answering; now read returns 0 and the test fails.
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so the child's store gets no chance to flush or close its
    // connection.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waits until the child is gone, so that its connection and locks no longer exist when the
    // file is opened again below.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child ended through the kill and had not already exited by itself.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Checked after the child has been collected, so a bad answer does not leave a process waiting
    // in pause.
    ASSERT_EQ(answer, 'y');
    // The writes sit in the write-ahead log that the killed connection never checkpointed.
    EXPECT_TRUE(fs::exists(dir.Path() / "prefs.sqlite3-wal"));

    SettingsStore store(dir.Path());
    ASSERT_EQ(store.Storage(), SettingsStorage::Disk);
    // The stages 1 to 5 overwrote each other under one key, so the last one must be found.
    EXPECT_EQ(store.GetInt("PlayerStageId_1", 0), 5);
    EXPECT_EQ(store.GetString("PlayerPlantsKey_1", ""), "1_2_3_7");
}

// A settings database with enough rows to span several pages, closed cleanly.
std::string ValidDatabaseBytes(const fs::path& folder) {
    {
        // 300 values of 200 bytes are 60,000 bytes of text, about 15 pages of 4096. The block
        // closes the store before the file is read, so the write-ahead log has been merged into
        // it.
        SettingsStore store(folder);
        for (int i = 0; i < 300; ++i) {
            store.SetString("key " + std::to_string(i),
                            std::string(200, static_cast<char>('a' + i % 26)));
        }
    }
    std::string bytes = ReadBytes(folder / "prefs.sqlite3");
    // The file is removed so that the folder can serve again as scratch space.
    fs::remove(folder / "prefs.sqlite3");
    return bytes;
}

// Gives the bytes of a sound SQLite database that holds just what the SQL creates. The scratch
// file is removed afterwards, so the next call starts from an empty database.
std::string SqliteFileWith(const fs::path& folder, const std::string& sql) {
    const fs::path file = folder / "scratch.sqlite3";
    RawSql(file, sql);
    std::string bytes = ReadBytes(file);
    fs::remove(file);
    return bytes;
}

TEST_F(SettingsStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreIsUsed) {
    testing_support::TempDir scratch("lawnguard-settings-scratch");
    const std::string valid = ValidDatabaseBytes(scratch.Path());
    constexpr std::size_t kPage = 4096;  // SQLite's default page size
    // The cases cut out page 5 and halve the file; with more than eight pages, both leave several
    // pages standing.
    ASSERT_GT(valid.size(), 8 * kPage);
    // The kinds of damage range from no database at all to sound databases with the wrong tables.
    // Sixty bytes end inside SQLite's 100-byte header, and the overwritten page covers bytes 16384
    // to 20479 without changing the file's length.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", "this is not a database, just some text\n" + std::string(3000, '\x7f')},
        {"truncated to half", valid.substr(0, valid.size() / 2)},
        {"truncated inside the header", valid.substr(0, 60)},
        // Only an integrity check finds this one: the schema on page 1 is intact.
        {"a data page overwritten",
         valid.substr(0, 4 * kPage) + std::string(kPage, '\xAB') + valid.substr(5 * kPage)},
        {"prefs table of another layout",
         SqliteFileWith(scratch.Path(), "CREATE TABLE prefs(name TEXT, number INTEGER)")},
        {"another program's database",
         SqliteFileWith(scratch.Path(), "CREATE TABLE scores(player TEXT, points INTEGER)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case moved aside, so that exactly one such file is expected
        // below.
        for (const auto& broken : BrokenFiles(dir.Path()))
            fs::remove(broken);
        WriteBytes(File(), c.bytes);
        // A new capture for each case keeps the warnings of an earlier case from satisfying the
        // checks of this one.
        LogCapture log;
        {
            SettingsStore store(dir.Path());
            ASSERT_EQ(store.Storage(), SettingsStorage::Disk);
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "was damaged"));
            // "key 1" is among the rows of the valid database, so its absence shows that the store
            // started afresh instead of reading on from the damaged file.
            EXPECT_FALSE(store.HasKey("key 1"));
            EXPECT_TRUE(store.SetInt("fresh", 1));
        }
        const auto broken = BrokenFiles(dir.Path());
        ASSERT_EQ(broken.size(), 1u);
        // The damaged file is kept byte for byte; nothing is repaired or shortened on the way.
        EXPECT_EQ(ReadBytes(broken[0]), c.bytes);
        // The warning names the file it was moved to, so that someone reading the log can find it.
        EXPECT_TRUE(log.Contains(LogLevel::Warning, broken[0].filename().string()));
        // Opening once more shows that the replacement is a proper database that keeps its values.
        EXPECT_EQ(SettingsStore(dir.Path()).GetInt("fresh", 0), 1);
    }
}

TEST_F(SettingsStoreTest, ASecondDamagedFileInTheSameSecondDoesNotReplaceTheFirst) {
    // Each store is opened and closed at once, so the two moves follow closely. Names built from
    // the time in seconds alone could be the same, and the second file would then replace the
    // first.
    WriteBytes(File(), "first garbage");
    { SettingsStore store(dir.Path()); }
    WriteBytes(File(), "second garbage");
    { SettingsStore store(dir.Path()); }
    std::vector<std::string> contents;
    for (const auto& broken : BrokenFiles(dir.Path()))
        contents.push_back(ReadBytes(broken));
    // Sorted because the directory may list the two files in either order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

// A store in memory still has to take a write and give it back, so the game can run on without a
// usable folder.
void ExpectWorkingMemoryStore(SettingsStore& store) {
    EXPECT_EQ(store.Storage(), SettingsStorage::Memory);
    EXPECT_TRUE(store.SetString("PlayerNameKey_1", "Ada"));
    EXPECT_EQ(store.GetString("PlayerNameKey_1", ""), "Ada");
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeCreatedGivesAnInMemoryStore) {
    // A plain file stands where a parent folder is needed, so creating the folder fails whatever
    // the user's permissions are, root included.
    WriteBytes(dir.Path() / "plain-file", "not a folder");
    LogCapture log;
    SettingsStore store(dir.Path() / "plain-file" / "user");
    ExpectWorkingMemoryStore(store);
    EXPECT_EQ(store.Fallback(), engine::SettingsFallback::FolderUnusable);
    EXPECT_FALSE(store.FallbackDetail().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot create the folder"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "will not be saved"));
    // The file that was in the way is left as it was.
    EXPECT_EQ(ReadBytes(dir.Path() / "plain-file"), "not a folder");
}

TEST_F(SettingsStoreTest, AReadOnlyFolderGivesAnInMemoryStore) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    const fs::path folder = dir.Path() / "locked";
    fs::create_directory(folder);
    // Mode 0555 allows listing and entering the folder but not creating files in it.
    chmod(folder.c_str(), 0555);
    LogCapture log;
    {
        SettingsStore store(folder);
        ExpectWorkingMemoryStore(store);
        // The folder itself exists here, so the reason is the file, unlike FolderUnusable in the
        // test above.
        EXPECT_EQ(store.Fallback(), engine::SettingsFallback::FileUnusable);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot use"));
    EXPECT_FALSE(fs::exists(folder / "prefs.sqlite3"));
    chmod(folder.c_str(), 0755);
}

// The file is fine but cannot be opened for writing: its values stay readable for the run, and
// the file is left as it was.
TEST_F(SettingsStoreTest, AnUnwritableButReadableFileKeepsItsValuesInMemory) {
    const bool root = geteuid() == 0;
    {
        SettingsStore store(dir.Path());
        store.SetString("PlayerNameKey_1", "Ada");
        store.SetInt("PlayerStageId_1", 3);
        store.SetFloat("volume", 0.5f);
    }
    // Taken after the store has closed, so the bytes include its writes and can be compared at the
    // end.
    const std::string before = ReadBytes(File());
    // Root passes permission checks, so block the write-ahead log by a folder in its place.
    if (root) {
        fs::create_directory(dir.Path() / "prefs.sqlite3-wal");
    } else {
        // The database file keeps its own permissions; what the folder now forbids is creating the
        // write-ahead log beside it.
        chmod(dir.Path().c_str(), 0555);
    }
    LogCapture log;
    {
        SettingsStore store(dir.Path());
        EXPECT_EQ(store.Storage(), SettingsStorage::Memory);
        EXPECT_EQ(store.Fallback(), engine::SettingsFallback::FileUnusable);
        EXPECT_EQ(store.GetString("PlayerNameKey_1", ""), "Ada");
        EXPECT_EQ(store.GetInt("PlayerStageId_1", 0), 3);
        EXPECT_EQ(store.GetFloat("volume", 0), 0.5f);
        // Changes are accepted for the rest of the run, but go to memory: the comparison at the
        // end shows that the file does not receive the 4.
        EXPECT_TRUE(store.SetInt("PlayerStageId_1", 4));
        EXPECT_EQ(store.GetInt("PlayerStageId_1", 0), 4);
    }
    // Write permission on the folder is needed to delete the files in it, so it is given back
    // before the fixture removes its temporary folder.
    if (!root) chmod(dir.Path().c_str(), 0755);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "will not be saved"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "read 3 settings"));
    // A file that cannot be written is not a damaged one: it must be neither reported as such nor
    // moved aside.
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "was damaged"));
    EXPECT_TRUE(BrokenFiles(dir.Path()).empty());
    EXPECT_EQ(ReadBytes(File()), before);
}

}  // namespace
