#include "backend/store/schema.hpp"

namespace backend::store {
namespace {

// Written in the SQL both databases speak. Integers 0/1 stand for booleans in both.
const std::vector<std::string>& Migrations() {
    static const std::vector<std::string> migrations = {
        // 1: accounts, sessions, stages, favourites and plays.
        R"(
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
)",
    };
    return migrations;
}

}  // namespace

int NewestSchemaVersion() {
    return static_cast<int>(Migrations().size());
}

int Migrate(Connection& connection, bool postgres) {
    connection.ExecScript("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int version = 0;
    for (;;) {
        connection.LockSchema();
        try {
            Result current = connection.Exec("SELECT max(version) FROM schema_version");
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
            connection.ExecScript(Migrations()[version]);
            connection.Exec("INSERT INTO schema_version (version) VALUES ($1)", {int64_t{version + 1}});
            connection.UnlockSchema();
        } catch (...) {
            connection.Rollback();
            if (postgres) connection.ExecScript("SELECT pg_advisory_unlock_all()");
            throw;
        }
    }
}

}  // namespace backend::store
