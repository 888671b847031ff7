/*
 * Holds the database schema as an ordered list of migrations and applies the ones a database
 * lacks. The schema_version table records the number of each migration applied, and the highest
 * one is the current version. Migrate loops: it takes the schema lock, reads the version, runs the
 * next step, records it and commits, until the version equals the length of the list. A step may
 * add a C++ function for what the SQL script cannot express, and that function shares the step's
 * transaction.
 */
#include "backend/store/schema.hpp"

namespace backend::store {
namespace {

// Written in the SQL both databases speak. Integers 0/1 stand for booleans in both.
struct Migration {
    // Goes through ExecScript, so it may hold several statements but no parameters.
    std::string sql;
    // What SQL cannot say the same way in both (single-precision arithmetic), run after the script
    // in the same transaction.
    void (*then)(Connection&) = nullptr;
};

// Clearers ÷ players in single precision, as the game divides and compares it, kept as a double.
void ComputeClearerRates(Connection& c) {
    // Exec has read every row into memory before the first UPDATE runs. Stages without players are
    // left out, which avoids a division by zero and keeps their clearer_rate NULL.
    for (const Row& row : c.Exec("SELECT object_id, players, clearers FROM stages WHERE players > 0").rows)
        c.Exec("UPDATE stages SET clearer_rate = $2 WHERE object_id = $1",
               {row.Text(0), ClearerRate(row.Int(1), row.Int(2))});
}

// The position in the list is the version a step starts from: entry 0 takes an empty database to
// version 1, entry 1 takes version 1 to 2. A database remembers only the number, so a step that
// has been applied is not run again there, and later changes to the schema belong in a new entry
// at the end.
const std::vector<Migration>& Migrations() {
    static const std::vector<Migration> migrations = {
        // 1: accounts, sessions, stages, favourites and plays.
        {R"(
CREATE TABLE users (
  object_id TEXT PRIMARY KEY,
  user_name TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  share_name TEXT NOT NULL,
  create_ms BIGINT NOT NULL,
  update_ms BIGINT NOT NULL);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(object_id) ON DELETE CASCADE,
  expires_ms BIGINT NOT NULL);
CREATE INDEX sessions_user ON sessions(user_id);
CREATE INDEX sessions_expiry ON sessions(expires_ms);
CREATE TABLE stages (
  object_id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(object_id),
  share_name TEXT NOT NULL,
  title TEXT NOT NULL,
  is_released INTEGER NOT NULL DEFAULT 0 CHECK (is_released IN (0, 1)),
  count_played BIGINT NOT NULL DEFAULT 0 CHECK (count_played >= 0),
  count_completed BIGINT NOT NULL DEFAULT 0 CHECK (count_completed >= 0 AND count_completed <= count_played),
  count_favorite BIGINT NOT NULL DEFAULT 0 CHECK (count_favorite >= 0),
  percent_completed DOUBLE PRECISION,
  players BIGINT NOT NULL DEFAULT 0 CHECK (players >= 0),
  clearers BIGINT NOT NULL DEFAULT 0 CHECK (clearers >= 0 AND clearers <= players),
  layout TEXT NOT NULL,
  possible_cut INTEGER,
  day_uploaded INTEGER,
  solution TEXT,
  create_ms BIGINT NOT NULL,
  update_ms BIGINT NOT NULL);
CREATE INDEX stages_author ON stages(user_id, create_ms);
CREATE INDEX stages_played ON stages(is_released, count_played DESC, create_ms DESC);
CREATE INDEX stages_favorite ON stages(is_released, count_favorite DESC, create_ms DESC);
CREATE INDEX stages_day ON stages(is_released, day_uploaded);
CREATE INDEX stages_newest ON stages(is_released, update_ms DESC);
CREATE INDEX stages_share_name ON stages(is_released, share_name, update_ms DESC);
CREATE INDEX stages_percent ON stages(is_released, percent_completed);
CREATE TABLE favorites (
  user_id TEXT NOT NULL REFERENCES users(object_id) ON DELETE CASCADE,
  stage_id TEXT NOT NULL REFERENCES stages(object_id),
  added_ms BIGINT NOT NULL,
  PRIMARY KEY (user_id, stage_id));
CREATE TABLE plays (
  stage_id TEXT NOT NULL REFERENCES stages(object_id),
  user_id TEXT NOT NULL REFERENCES users(object_id),
  plays BIGINT NOT NULL CHECK (plays > 0),
  cleared BIGINT NOT NULL CHECK (cleared >= 0 AND cleared <= plays),
  PRIMARY KEY (stage_id, user_id));
)"},
        // 2: reports and hidden stages; the clear rate over distinct players. The list indexes lead
        // with what every public list asks (released, not hidden) so the order still comes from them.
        {R"(
ALTER TABLE stages ADD COLUMN hidden INTEGER NOT NULL DEFAULT 0 CHECK (hidden IN (0, 1));
ALTER TABLE stages ADD COLUMN hidden_reason TEXT;
ALTER TABLE stages ADD COLUMN hidden_ms BIGINT;
ALTER TABLE stages ADD COLUMN clearer_rate DOUBLE PRECISION;
DROP INDEX stages_played;
DROP INDEX stages_favorite;
DROP INDEX stages_day;
DROP INDEX stages_newest;
DROP INDEX stages_share_name;
DROP INDEX stages_percent;
CREATE INDEX stages_played ON stages(is_released, hidden, count_played DESC, create_ms DESC);
CREATE INDEX stages_favorite ON stages(is_released, hidden, count_favorite DESC, create_ms DESC);
CREATE INDEX stages_day ON stages(is_released, hidden, day_uploaded);
CREATE INDEX stages_newest ON stages(is_released, hidden, update_ms DESC);
CREATE INDEX stages_share_name ON stages(is_released, hidden, share_name, update_ms DESC);
CREATE INDEX stages_clearer_rate ON stages(is_released, hidden, clearer_rate);
CREATE INDEX stages_hidden ON stages(hidden) WHERE hidden = 1;
CREATE TABLE reports (
  stage_id TEXT NOT NULL REFERENCES stages(object_id),
  user_id TEXT NOT NULL REFERENCES users(object_id) ON DELETE CASCADE,
  reason TEXT NOT NULL CHECK (reason IN ('offensive', 'broken', 'spam', 'stolen', 'other')),
  create_ms BIGINT NOT NULL,
  PRIMARY KEY (stage_id, user_id));
CREATE INDEX reports_newest ON reports(create_ms);
)",
         ComputeClearerRates},
    };
    return migrations;
}

}  // namespace

double ClearerRate(int64_t players, int64_t clearers) {
    // Widening a float is exact, so equal rates stay equal as doubles. One clearer of three
    // players gives about 0.33333334, not the 0.3333333333333333 of a double division, and a limit
    // compared with it has to be formed the same way.
    return static_cast<double>(static_cast<float>(clearers) / static_cast<float>(players));
}

int NewestSchemaVersion() {
    // Follows the list by itself; with the two entries above it is 2.
    return static_cast<int>(Migrations().size());
}

// An empty database takes three passes: version 0 runs entry 0, version 1 runs entry 1, and the
// third pass finds version 2, releases the lock and returns. When a step fails, the earlier ones
// stay committed, and the next call resumes after them.
int Migrate(Connection& connection, bool postgres) {
    // Runs before the lock is taken and changes nothing when the table exists.
    connection.ExecScript("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int version = 0;
    for (;;) {
        // Taken anew on each pass, with the version read under it, so steps another process
        // finished in the meantime are seen and not run twice.
        connection.LockSchema();
        try {
            Result current = connection.Exec("SELECT max(version) FROM schema_version");
            // max() over an empty table still returns one row, holding NULL, and that counts as
            // version 0.
            version = current.rows.empty() || current.rows[0].IsNull(0)
                          ? 0
                          : static_cast<int>(current.rows[0].Int(0));
            if (version > NewestSchemaVersion())
                throw StoreError("the database has schema version " + std::to_string(version) +
                                 ", newer than this server's " + std::to_string(NewestSchemaVersion()));
            if (version == NewestSchemaVersion()) {
                connection.UnlockSchema();
                return version;
            }
            // The two checks above leave version below the length of the list, so the index is in
            // range.
            const Migration& next = Migrations()[version];
            connection.ExecScript(next.sql);
            if (next.then) next.then(connection);
            // Written in the same transaction as the step, so a crash cannot leave a changed
            // schema with the old number or the reverse. UnlockSchema then commits both.
            connection.Exec("INSERT INTO schema_version (version) VALUES ($1)", {int64_t{version + 1}});
            connection.UnlockSchema();
        } catch (...) {
            connection.Rollback();
            // PostgreSQL's advisory lock survives the rollback and has to be released by itself.
            // On SQLite the lock is the transaction, so Rollback has ended it already.
            if (postgres) connection.ExecScript("SELECT pg_advisory_unlock_all()");
            throw;
        }
    }
}

}  // namespace backend::store
