/*
 * Implements Connection on libpq. Exec prepares each distinct SQL text once per connection, sends
 * the parameters as text and copies the whole answer into a Result whose cells are strings or
 * NULL. ExecScript sends plain text and also carries the transaction and schema lock commands.
 * Failures on both paths go through Fail, which frees the libpq result and throws a StoreError.
 */
#include "backend/store/postgres_connection.hpp"

#include <libpq-fe.h>

#include <cstring>
#include <unordered_map>

namespace backend::store {
namespace {

// Any number will do as long as every server process uses the same one.
constexpr const char* kSchemaLockKey = "7265626c";

class PostgresConnection final : public Connection {
public:
    explicit PostgresConnection(const std::string& uri) {
        conn_ = PQconnectdb(uri.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The message belongs to the connection, so it is copied before PQfinish. The
            // destructor does not run for a constructor that throws, which is why the handle is
            // closed here.
            std::string message = PQerrorMessage(conn_);
            PQfinish(conn_);
            conn_ = nullptr;
            throw StoreError("cannot connect to PostgreSQL: " + message);
        }
        // Notices (such as "relation already exists") are not ours to print.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        // The extra digits make the server print doubles so that they read back to exactly the
        // same value.
        ExecScript("SET client_min_messages = warning; SET extra_float_digits = 3");
    }

    ~PostgresConnection() override { PQfinish(conn_); }

    Result Exec(std::string_view sql, const std::vector<Value>& params) override {
        const std::string& name = Prepared(sql, static_cast<int>(params.size()));
        // Sized once and never grown, so the c_str() pointers kept in values stay valid until the
        // call is made.
        std::vector<std::string> texts(params.size());
        // An entry left null is sent as SQL NULL, which is how an empty Value passes through the
        // loop.
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            const Value& v = params[i];
            if (auto p = std::get_if<int64_t>(&v))
                texts[i] = std::to_string(*p);
            else if (auto p = std::get_if<double>(&v))
                texts[i] = DoubleText(*p);
            else if (auto p = std::get_if<std::string>(&v))
                texts[i] = *p;
            else
                continue;
            values[i] = texts[i].c_str();
        }
        PGresult* res = PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(),
                                       nullptr, nullptr, 0);
        Result result;
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(res);
        const int rows = PQntuples(res);
        const int columns = PQnfields(res);
        result.rows.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            Row row;
            row.cells.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue gives an empty string for NULL too, so only this test can tell the
                // two apart.
                if (PQgetisnull(res, r, c))
                    row.cells.emplace_back(std::monostate{});
                else
                    row.cells.emplace_back(std::string(PQgetvalue(res, r, c), PQgetlength(res, r, c)));
            }
            result.rows.push_back(std::move(row));
        }
        const char* tuples = PQcmdTuples(res);
        // The count arrives as text, "3" after three updated rows, and is empty for commands that
        // have none, such as CREATE TABLE.
        result.changed = tuples && *tuples ? std::strtoll(tuples, nullptr, 10) : 0;
        PQclear(res);
        return result;
    }

    void BeginWrite() override { ExecScript("BEGIN"); }
    void Commit() override { ExecScript("COMMIT"); }
    void Rollback() override {
        // Outside a transaction there is nothing to undo. The result is freed unread, so a failing
        // ROLLBACK does not throw.
        if (PQtransactionStatus(conn_) != PQTRANS_IDLE) PQclear(PQexec(conn_, "ROLLBACK"));
    }

    void ExecScript(std::string_view sql) override {
        // PQexec needs a terminating zero, which a string_view does not promise.
        const std::string text(sql);
        PGresult* res = PQexec(conn_, text.c_str());
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(res);
        PQclear(res);
    }

    void LockSchema() override {
        // The lock belongs to the session and not to a transaction, so it is taken before BEGIN
        // and outlives a COMMIT or ROLLBACK.
        ExecScript(std::string("SELECT pg_advisory_lock(x'") + kSchemaLockKey + "'::int)");
        ExecScript("BEGIN");
    }
    void UnlockSchema() override {
        // Commits before letting go of the lock, so the next process to get it already sees the
        // new schema version.
        ExecScript("COMMIT");
        ExecScript(std::string("SELECT pg_advisory_unlock(x'") + kSchemaLockKey + "'::int)");
    }

private:
    static std::string DoubleText(double v) {
        char buffer[32];
        // Seventeen significant digits are enough to restore any double exactly, and the longest
        // such text, 24 characters, fits the buffer.
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        return buffer;
    }

    // Takes over res and frees it. The state text lives inside res, so it is compared and the
    // message copied before PQclear.
    [[noreturn]] void Fail(PGresult* res) {
        const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        // 23505 is the SQLSTATE for a unique violation, primary keys included.
        const bool unique = state && std::strcmp(state, "23505") == 0;
        std::string message = PQresultErrorMessage(res);
        // Without a result, as after a lost connection, the reason is found only on the
        // connection.
        if (message.empty()) message = PQerrorMessage(conn_);
        PQclear(res);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        throw StoreError(message, unique);
    }

    // Returns the server-side name of the statement, preparing it on first use. Names follow the
    // size of the map, k0, k1 and so on, and an entry is added only after success, so a failed
    // prepare leaves no name behind. The reference stays good because unordered_map does not move
    // its elements when it grows.
    const std::string& Prepared(std::string_view sql, int parameters) {
        std::string key(sql);
        if (auto found = names_.find(key); found != names_.end()) return found->second;
        std::string name = "k" + std::to_string(names_.size());
        // No parameter types are given, so the server infers them from the statement.
        PGresult* res = PQprepare(conn_, name.c_str(), key.c_str(), parameters, nullptr);
        if (PQresultStatus(res) != PGRES_COMMAND_OK) Fail(res);
        PQclear(res);
        return names_.emplace(std::move(key), std::move(name)).first->second;
    }

    PGconn* conn_ = nullptr;
    // SQL text to statement name. Entries stay as long as the connection, since prepared
    // statements belong to the session.
    std::unordered_map<std::string, std::string> names_;
};

}  // namespace

std::unique_ptr<Connection> OpenPostgres(const std::string& uri) {
    return std::make_unique<PostgresConnection>(uri);
}

}  // namespace backend::store
