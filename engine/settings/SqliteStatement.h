#pragma once
// A prepared SQLite statement owned RAII-style: prepared once, bound with parameters, stepped,
// and reset between uses. Private to the settings store.

#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace engine {

class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement() { Finalize(); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Returns the SQLite result code; on success the statement is ready to bind and step.
    int Prepare(sqlite3* db, std::string_view sql);
    void Finalize();
    explicit operator bool() const { return statement_ != nullptr; }

    // Parameters are numbered from 1. Each returns the SQLite result code.
    int BindText(int index, std::string_view text);
    int BindInt(int index, std::int64_t value);
    int BindDouble(int index, double value);
    int BindValue(int index, const sqlite3_value* value);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    // Ends the current use: resets the statement (ending its read of the database) and clears
    // the bound parameters.
    void Reset();

    // Columns of the current row, numbered from 0.
    int ColumnType(int column) const;
    std::int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    std::string_view ColumnText(int column) const;
    sqlite3_value* ColumnValue(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace engine
