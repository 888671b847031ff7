/*
 * Implements Connection on one SQLite handle. Exec compiles each distinct SQL text once, keeps the
 * statement for reuse, binds the parameters by name and copies every row into a Result before it
 * returns. ExecScript runs plain text and also carries the transaction commands. The schema lock
 * is simply a write transaction, as SQLite lets only one exist at a time for a file.
 */
#include "backend/store/sqlite_connection.hpp"

#include <sqlite3.h>

#include <unordered_map>

namespace backend::store {
namespace {

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const std::string& path) {
        // NOMUTEX drops SQLite's own locking on the handle, which is allowed because one
        // connection is used by one thread at a time.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            // SQLite usually returns a handle even when opening fails, and it must be closed. It
            // is null only when memory ran out. The message is copied before the close.
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreError("cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(db_, 10000);
        // NORMAL in WAL mode syncs at checkpoints: a killed process loses nothing it committed.
        ExecScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    }

    ~SqliteConnection() override {
        // Statements go first, because sqlite3_close refuses to close a handle that still has any.
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    Result Exec(std::string_view sql, const std::vector<Value>& params) override {
        sqlite3_stmt* statement = Prepared(sql);
        // A cached statement comes back with the state and values of its last use. It has to be
        // reset before SQLite accepts new bindings, and clearing them makes a parameter that is
        // not bound NULL.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (size_t i = 0; i < params.size(); ++i) {
            const std::string name = "$" + std::to_string(i + 1);
            // SQLite treats $1 as a name and numbers parameters by first appearance. In "SET
            // share_name = $2 WHERE object_id = $1" the name $2 has index 1, so binding by
            // position would swap the values.
            const int index = sqlite3_bind_parameter_index(statement, name.c_str());
            // The statement does not mention this parameter.
            if (index == 0) continue;
            const Value& v = params[i];
            if (auto p = std::get_if<int64_t>(&v))
                sqlite3_bind_int64(statement, index, *p);
            else if (auto p = std::get_if<double>(&v))
                sqlite3_bind_double(statement, index, *p);
            else if (auto p = std::get_if<std::string>(&v))
                sqlite3_bind_text(statement, index, p->data(), static_cast<int>(p->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement, index);
        }
        Result result;
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) {
                // Code and message are read before the reset, while they still describe the failed
                // step.
                const int extended = sqlite3_extended_errcode(db_);
                std::string message = sqlite3_errmsg(db_);
                sqlite3_reset(statement);
                // SQLite reports a duplicate primary key and a duplicate unique column under
                // separate codes; both count as a uniqueness violation.
                throw StoreError(message, extended == SQLITE_CONSTRAINT_UNIQUE ||
                                              extended == SQLITE_CONSTRAINT_PRIMARYKEY);
            }
            Row row;
            const int columns = sqlite3_column_count(statement);
            row.cells.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                // The type is that of the value in this row, which in SQLite can differ from the
                // declared column type.
                switch (sqlite3_column_type(statement, c)) {
                    case SQLITE_INTEGER:
                        row.cells.emplace_back(int64_t{sqlite3_column_int64(statement, c)});
                        break;
                    case SQLITE_FLOAT:
                        row.cells.emplace_back(sqlite3_column_double(statement, c));
                        break;
                    case SQLITE_NULL:
                        row.cells.emplace_back(std::monostate{});
                        break;
                    default: {
                        // sqlite3_column_text comes first, so that sqlite3_column_bytes then gives
                        // the length of the text form.
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                        row.cells.emplace_back(std::string(text, sqlite3_column_bytes(statement, c)));
                    }
                }
            }
            result.rows.push_back(std::move(row));
        }
        // Counts the rows of the latest INSERT, UPDATE or DELETE on this connection. A SELECT does
        // not reset it, so the number has a meaning only after a write.
        result.changed = sqlite3_changes(db_);
        sqlite3_reset(statement);
        return result;
    }

    void BeginWrite() override { ExecScript("BEGIN IMMEDIATE"); }
    void Commit() override { ExecScript("COMMIT"); }
    void Rollback() override {
        // Autocommit is off only inside a transaction. Some errors make SQLite roll back by
        // itself, and a further ROLLBACK would then fail.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    void ExecScript(std::string_view sql) override {
        char* error = nullptr;
        const std::string text(sql);
        if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The message was allocated by SQLite and goes back through sqlite3_free, so it is
            // copied first.
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError(message);
        }
    }

    // BEGIN IMMEDIATE takes the write lock at once, so a second process waits here, before it
    // reads the version.
    void LockSchema() override { BeginWrite(); }
    void UnlockSchema() override { Commit(); }

private:
    // Compiles a statement on first use and returns the cached one afterwards. Only the first
    // statement in the text is compiled, so scripts belong in ExecScript. A statement that fails
    // to compile is not cached.
    sqlite3_stmt* Prepared(std::string_view sql) {
        std::string key(sql);
        if (auto found = statements_.find(key); found != statements_.end()) return found->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, key.data(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                               &statement, nullptr) != SQLITE_OK)
            throw StoreError(std::string("cannot prepare: ") + sqlite3_errmsg(db_));
        statements_.emplace(std::move(key), statement);
        return statement;
    }

    sqlite3* db_ = nullptr;
    // Owns the statements, which are finalized in the destructor.
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<Connection> OpenSqlite(const std::string& path) {
    return std::make_unique<SqliteConnection>(path);
}

}  // namespace backend::store
