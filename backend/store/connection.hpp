#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace backend::store {

// One value bound to a statement or read from a row. Statements name their parameters $1, $2, …
// in both dialects; nothing from a request is ever spliced into SQL text.
using Value = std::variant<std::monostate, int64_t, double, std::string>;

struct Row {
    std::vector<Value> cells;

    bool IsNull(size_t i) const { return std::holds_alternative<std::monostate>(cells.at(i)); }
    int64_t Int(size_t i) const;
    double Double(size_t i) const;
    std::string Text(size_t i) const;
    std::optional<int64_t> OptionalInt(size_t i) const;
    std::optional<double> OptionalDouble(size_t i) const;
    std::optional<std::string> OptionalText(size_t i) const;
};

struct Result {
    std::vector<Row> rows;
    // Rows an INSERT, UPDATE or DELETE touched.
    int64_t changed = 0;
};

// A database said no. unique is set for a broken uniqueness constraint, so a taken user name can be
// told apart from a lost connection.
struct StoreError : std::runtime_error {
    StoreError(const std::string& what, bool uniqueViolation = false)
        : std::runtime_error(what), unique(uniqueViolation) {}
    bool unique;
};

// One open connection. Not thread-safe: the store hands each to one thread at a time.
class Connection {
public:
    virtual ~Connection() = default;
    virtual Result Exec(std::string_view sql, const std::vector<Value>& params = {}) = 0;
    // A transaction that will write: SQLite takes the write lock at once, so two writers never
    // deadlock upgrading a read lock.
    virtual void BeginWrite() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Several statements without parameters or results (the schema).
    virtual void ExecScript(std::string_view sql) = 0;
    // Migrations are run by one process at a time.
    virtual void LockSchema() = 0;
    virtual void UnlockSchema() = 0;
};

}  // namespace backend::store
