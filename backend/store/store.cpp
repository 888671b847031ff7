/*
 * Keeps users, sessions, stages, favourites, plays and reports in SQLite or PostgreSQL behind one
 * set of methods. Open picks the database from the URL and migrates it; connections are opened on
 * demand and shared through a pool. Write runs a body in a transaction and repeats it after a
 * conflict, while Read lends a connection without starting one. Plays go their own way: PostgreSQL
 * does each in one statement, and SQLite commits waiting plays in batches. SQLite writers take
 * sqliteWriter_ before a connection, an order Write and CommitPlays share.
 */
#include "backend/store/store.hpp"

#include <sodium.h>

#include <algorithm>
#include <deque>

#include "backend/store/postgres_connection.hpp"
#include "backend/store/schema.hpp"
#include "backend/store/sqlite_connection.hpp"

namespace backend::store {
namespace {

// The order is shared with StageFromRow, which reads by position, and with InsertStage, which
// lists its values the same way, so a new column has to be added in all of them and in the count
// below. clearer_rate is left out on purpose of reading: it is written and filtered on but is not
// part of a Stage.
constexpr const char* kStageColumns =
    "object_id, user_id, share_name, title, is_released, count_played, count_completed, count_favorite, "
    "percent_completed, players, clearers, layout, possible_cut, day_uploaded, solution, create_ms, "
    "update_ms, hidden, hidden_reason, hidden_ms";
// Columns of kStageColumns; a statement may return more after them.
constexpr size_t kStageColumnCount = 20;

// Expects a row that starts with kStageColumns. Columns after those are left to the caller.
Stage StageFromRow(Row& row) {
    Stage stage;
    stage.objectId = row.TakeText(0);
    stage.userObjectId = row.TakeText(1);
    stage.shareName = row.TakeText(2);
    stage.title = row.TakeText(3);
    stage.isReleased = row.Int(4) != 0;
    stage.countPlayed = row.Int(5);
    stage.countCompleted = row.Int(6);
    stage.countFavorite = row.Int(7);
    stage.percentCompleted = row.OptionalDouble(8);
    stage.players = row.Int(9);
    stage.clearers = row.Int(10);
    stage.layout = row.TakeText(11);
    stage.possibleCut = row.OptionalInt(12);
    stage.dayUploaded = row.OptionalInt(13);
    stage.solution = row.TakeOptionalText(14);
    stage.createMs = row.Int(15);
    stage.updateMs = row.Int(16);
    stage.hidden = row.Int(17) != 0;
    stage.hiddenReason = row.TakeOptionalText(18);
    stage.hiddenMs = row.OptionalInt(19);
    return stage;
}

Value Optional(const std::optional<int64_t>& v) {
    // A default Value holds monostate, which is bound as NULL.
    return v ? Value{*v} : Value{};
}

bool IsPostgresUrl(const std::string& url) {
    // rfind with position 0 can match only at the start, so this is a test for a prefix.
    return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
}

// PostgreSQL's "could not serialize" and "deadlock detected": the transaction may simply run again.
bool Retryable(const StoreError& error) {
    // StoreError carries only its text and the unique flag, so the text has to be searched.
    const std::string what = error.what();
    return what.find("could not serialize") != std::string::npos ||
           what.find("deadlock detected") != std::string::npos;
}

}  // namespace

// Draws sixteen characters from 62, about 4.8e28 possible ids, so no lookup for a duplicate is
// made; the primary key would refuse one. randombytes_uniform picks evenly from 0 to 61.
// Store::Open starts libsodium before any store exists.
std::string NewObjectId() {
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string id(16, '0');
    for (char& c : id) c = kAlphabet[randombytes_uniform(62)];
    return id;
}

// The connections of one store. Connections are opened only when no idle one is left and the limit
// allows another, and the counters and the idle list are guarded by the mutex.
struct Store::Pool {
    std::function<std::unique_ptr<Connection>()> open;
    size_t size = 8;
    // Idle connections, borrowed ones and those being opened right now; it does not exceed size.
    size_t opened = 0;
    std::mutex mutex;
    std::condition_variable available;
    std::deque<std::unique_ptr<Connection>> idle;
};

// A connection borrowed from the pool for one operation. A connection whose operation failed is
// closed rather than returned, so a broken link (a restarted PostgreSQL) heals by itself.
class Store::Lease {
public:
    explicit Lease(Pool& pool) : pool_(pool) {
        std::unique_lock lock(pool_.mutex);
        // Waits without a time limit. A thread that already holds a lease must not ask for a
        // second one: with a pool of one connection it would wait for itself. That is why the
        // helpers here take a Connection and do not borrow their own.
        pool_.available.wait(lock, [&] { return !pool_.idle.empty() || pool_.opened < pool_.size; });
        if (!pool_.idle.empty()) {
            connection_ = std::move(pool_.idle.front());
            pool_.idle.pop_front();
            return;
        }
        // The place is counted before the lock is released, so other threads cannot go over the
        // limit while this one connects, and a slow connect does not block the pool.
        ++pool_.opened;
        lock.unlock();
        try {
            connection_ = pool_.open();
        } catch (...) {
            // The destructor does not run when the constructor throws, so the reserved place is
            // given back here and a waiting thread may try.
            std::lock_guard again(pool_.mutex);
            --pool_.opened;
            pool_.available.notify_one();
            throw;
        }
    }
    ~Lease() {
        // A broken connection only gives up its place here. It is closed when the member is
        // destroyed, after the lock is gone. In both cases one waiting thread can go on, either
        // with the idle connection or by opening a new one.
        std::lock_guard lock(pool_.mutex);
        if (connection_ && !broken_)
            pool_.idle.push_back(std::move(connection_));
        else
            --pool_.opened;
        pool_.available.notify_one();
    }
    Connection& operator*() { return *connection_; }
    void Broken() { broken_ = true; }

private:
    Pool& pool_;
    std::unique_ptr<Connection> connection_;
    bool broken_ = false;
};

// SQLite commits one transaction at a time, and a commit costs about as much as the play in it, so
// plays that arrive together wait here and one of their own threads commits them all in one
// transaction (each in a savepoint of its own, so one that fails takes none of the others with
// it). A play is answered only after that commit: an acknowledged play is as durable as any other
// write (WAL with synchronous=NORMAL survives the process being killed).
struct Store::PlayJob {
    // A job lives on the stack of the thread that waits for it, and the queue holds only its
    // address.
    std::string stageId;
    std::string userId;
    bool completed = false;
    FavoriteChange favorite = FavoriteChange::None;
    PlayOutcome outcome;
    // Set in place of a throw, because the thread that commits the batch is often not the one that
    // asked for this play.
    std::exception_ptr error;
    // Read and written under the queue's mutex; the outcome and error are final once it is set.
    bool done = false;
};

// Gathers plays from many threads into batches without a thread of its own. Whichever waiting
// thread finds no commit running becomes the one that commits, for itself and for the others.
struct Store::PlayQueue {
    // Bounds how long one transaction holds the writer.
    static constexpr size_t kMaxBatch = 128;

    std::mutex mutex;
    std::condition_variable finished;
    std::deque<PlayJob*> waiting;
    bool committing = false;

    // Adds the job and returns once some thread has committed it. While A commits alone, B and C
    // queue up; when A is done, the first of them to wake takes both jobs, and the other wakes
    // later to find its own done. With 300 plays waiting the batches are 128, 128 and 44.
    PlayOutcome Record(Store& store, PlayJob job) {
        std::unique_lock lock(mutex);
        // The address stays valid because this function does not return before the job is done,
        // and by then the job has left the queue.
        waiting.push_back(&job);
        // A thread may commit a batch without its own job in it, when more than 128 are ahead, so
        // it checks again and may commit once more.
        while (!job.done) {
            if (committing) {
                finished.wait(lock);
                continue;
            }
            committing = true;
            std::vector<PlayJob*> batch;
            while (!waiting.empty() && batch.size() < kMaxBatch) {
                batch.push_back(waiting.front());
                waiting.pop_front();
            }
            // Released during the commit, so new plays can queue for the next batch.
            lock.unlock();
            // CommitPlays must not let an exception out. committing would stay true, and every
            // thread waiting here would wait for good. It puts failures into the jobs.
            store.CommitPlays(batch);
            lock.lock();
            for (PlayJob* done : batch) done->done = true;
            committing = false;
            // Wakes everyone: the owners of finished jobs leave, and one of the rest starts the
            // next batch.
            finished.notify_all();
        }
        // Thrown again on the thread that asked for the play, so its caller sees the failure as if
        // it had done the work alone.
        if (job.error) std::rethrow_exception(job.error);
        return std::move(job.outcome);
    }
};

// Opens no connection yet. The limit is at least one, as a pool of none would make every operation
// wait forever.
Store::Store(std::string kind, std::function<std::unique_ptr<Connection>()> open, int connections)
    : kind_(std::move(kind)), pool_(std::make_unique<Pool>()), plays_(std::make_unique<PlayQueue>()) {
    pool_->open = std::move(open);
    pool_->size = static_cast<size_t>(std::max(1, connections));
}

// Defined here because destroying the pool and the play queue needs their full types, which only
// this file has.
Store::~Store() = default;

std::unique_ptr<Store> Store::Open(const std::string& url, int connections) {
    // A result of 1 means libsodium was started before, so only negative values are failures.
    if (sodium_init() < 0) throw StoreError("libsodium could not start");
    std::unique_ptr<Store> store;
    if (IsPostgresUrl(url)) {
        store.reset(new Store(
            "postgresql", [url] { return OpenPostgres(url); }, connections));
    } else {
        std::string path = url.rfind("sqlite:", 0) == 0 ? url.substr(7) : url;
        if (path.empty()) throw StoreError("no SQLite file given");
        store.reset(new Store(
            "sqlite", [path] { return OpenSqlite(path); }, connections));
    }
    // Declared after store, so it is destroyed first if Migrate throws. On success it refers to
    // the pool object itself, which stays in place when the pointer is handed to the caller.
    Lease lease(*store->pool_);
    store->schemaVersion_ = Migrate(*lease, store->kind_ == "postgresql");
    return store;
}

// Runs body between BeginWrite and Commit and returns its result. The body may run again after a
// serialization failure or deadlock, each time on a fresh transaction, so it must not leave
// effects outside the database that cannot be repeated. Its result is kept until after the commit,
// so it has to return something; bodies with nothing to say return 0.
template <typename Body>
auto Store::Write(Body&& body) {
    // SQLite has one writer at a time, so threads queue on this mutex and not on the database's
    // busy timeout. It comes before the lease so that waiting writers do not hold connections that
    // readers could use.
    std::unique_lock<std::mutex> writer;
    if (kind_ == "sqlite") writer = std::unique_lock(sqliteWriter_);
    // Attempts 0 to 4 may be repeated, which makes six tries at most.
    for (int attempt = 0;; ++attempt) {
        Lease lease(*pool_);
        try {
            (*lease).BeginWrite();
            auto result = body(*lease);
            (*lease).Commit();
            return result;
        } catch (const StoreError& error) {
            // If the rollback fails too, the state of the connection is unknown and it must not
            // return to the pool.
            try {
                (*lease).Rollback();
            } catch (...) {
                lease.Broken();
            }
            // After a uniqueness violation and a rollback the connection is still good. For other
            // errors it is closed, so a retry continues on a different one.
            if (!error.unique) lease.Broken();
            if (attempt < 5 && Retryable(error)) continue;
            throw;
        } catch (...) {
            // No rollback is sent here; closing the connection ends its transaction.
            lease.Broken();
            throw;
        }
    }
}

// Lends a connection without BEGIN, so each statement in the body stands alone and two of them may
// see different states. Any exception costs the connection, and nothing is retried.
template <typename Body>
auto Store::Read(Body&& body) {
    Lease lease(*pool_);
    try {
        return body(*lease);
    } catch (...) {
        lease.Broken();
        throw;
    }
}

// Returns nothing when the name is taken. The database decides that inside the INSERT, so of two
// simultaneous requests for one name only one gets a user.
std::optional<User> Store::CreateUser(const std::string& userName, const std::string& passwordHash,
                                      int64_t nowMs) {
    User user{NewObjectId(), userName, passwordHash, "No Name", {}, nowMs, nowMs};
    try {
        return Write([&](Connection& c) {
            Result inserted = c.Exec(
                "INSERT INTO users (object_id, user_name, password_hash, share_name, create_ms, update_ms) "
                "VALUES ($1, $2, $3, $4, $5, $5) ON CONFLICT (user_name) DO NOTHING",
                {user.objectId, userName, passwordHash, user.shareName, nowMs});
            // ON CONFLICT DO NOTHING reports no error for a taken name, only zero changed rows.
            return inserted.changed == 1 ? std::optional<User>(user) : std::nullopt;
        });
    } catch (const StoreError& error) {
        if (error.unique) return std::nullopt;
        throw;
    }
}

namespace {

// Reads the first row by the positions of kUserColumns and adds the favourites with a second query
// on the same connection. No row means no such user.
std::optional<User> UserFromResult(Connection& c, Result found) {
    if (found.rows.empty()) return std::nullopt;
    const Row& row = found.rows[0];
    User user{row.Text(0), row.Text(1), row.Text(2), row.Text(3), {}, row.Int(4), row.Int(5)};
    // Oldest favourite first, with the stage id settling ties so that the order is the same on
    // each call.
    Result favorites = c.Exec("SELECT stage_id FROM favorites WHERE user_id = $1 ORDER BY added_ms, stage_id",
                              {user.objectId});
    for (const Row& f : favorites.rows) user.favorites.push_back(f.Text(0));
    return user;
}

// Uses the same order as UserFromResult, so the list returned with a play matches the one in the
// user.
std::vector<std::string> FavoritesOf(Connection& c, const std::string& userId) {
    std::vector<std::string> ids;
    for (const Row& f :
         c.Exec("SELECT stage_id FROM favorites WHERE user_id = $1 ORDER BY added_ms, stage_id", {userId})
             .rows)
        ids.push_back(f.Text(0));
    return ids;
}

// UserFromResult depends on this order.
constexpr const char* kUserColumns = "object_id, user_name, password_hash, share_name, create_ms, update_ms";

std::optional<Stage> StageIn(Connection& c, const std::string& objectId) {
    Result found =
        c.Exec(std::string("SELECT ") + kStageColumns + " FROM stages WHERE object_id = $1", {objectId});
    if (found.rows.empty()) return std::nullopt;
    return StageFromRow(found.rows[0]);
}

}  // namespace

std::optional<User> Store::UserByName(const std::string& userName) {
    return Read([&](Connection& c) {
        return UserFromResult(
            c,
            c.Exec(std::string("SELECT ") + kUserColumns + " FROM users WHERE user_name = $1", {userName}));
    });
}

std::optional<User> Store::UserById(const std::string& objectId) {
    return Read([&](Connection& c) {
        return UserFromResult(
            c,
            c.Exec(std::string("SELECT ") + kUserColumns + " FROM users WHERE object_id = $1", {objectId}));
    });
}

std::optional<User> Store::SetShareName(const std::string& userId, const std::string& shareName,
                                        int64_t nowMs) {
    // The user is read back inside the transaction, so the result includes the new name. For an
    // unknown id the UPDATE touches no row and the read returns nothing.
    return Write([&](Connection& c) {
        c.Exec("UPDATE users SET share_name = $2, update_ms = $3 WHERE object_id = $1",
               {userId, shareName, nowMs});
        return UserFromResult(
            c, c.Exec(std::string("SELECT ") + kUserColumns + " FROM users WHERE object_id = $1", {userId}));
    });
}

void Store::CreateSession(const std::string& tokenHash, const std::string& userId, int64_t expiresMs) {
    Write([&](Connection& c) {
        c.Exec("INSERT INTO sessions (token_hash, user_id, expires_ms) VALUES ($1, $2, $3)",
               {tokenHash, userId, expiresMs});
        return 0;
    });
}

std::optional<std::string> Store::SessionUser(const std::string& tokenHash, int64_t nowMs) {
    return Read([&](Connection& c) -> std::optional<std::string> {
        // A session with expires_ms 5000 is valid at 4999 and over at 5000. DeleteExpiredSessions
        // uses the exact opposite test, so it removes no session that would still be accepted.
        Result found = c.Exec("SELECT user_id FROM sessions WHERE token_hash = $1 AND expires_ms > $2",
                              {tokenHash, nowMs});
        if (found.rows.empty()) return std::nullopt;
        return found.rows[0].Text(0);
    });
}

void Store::DeleteSession(const std::string& tokenHash) {
    Write([&](Connection& c) {
        c.Exec("DELETE FROM sessions WHERE token_hash = $1", {tokenHash});
        return 0;
    });
}

int64_t Store::DeleteExpiredSessions(int64_t nowMs) {
    return Write([&](Connection& c) {
        return c.Exec("DELETE FROM sessions WHERE expires_ms <= $1", {nowMs}).changed;
    });
}

namespace {

// The values follow kStageColumns, and $21 is clearer_rate, computed here so that it agrees with
// the counters. Without players it is NULL and the stage fails every comparison of rates in Query.
void InsertStage(Connection& c, const Stage& s) {
    c.Exec(
        std::string("INSERT INTO stages (") + kStageColumns +
            ", clearer_rate) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, "
            "$17, $18, $19, $20, $21)",
        {s.objectId,
         s.userObjectId,
         s.shareName,
         s.title,
         int64_t{s.isReleased ? 1 : 0},
         s.countPlayed,
         s.countCompleted,
         s.countFavorite,
         s.percentCompleted ? Value{*s.percentCompleted} : Value{},
         s.players,
         s.clearers,
         s.layout,
         Optional(s.possibleCut),
         Optional(s.dayUploaded),
         s.solution ? Value{*s.solution} : Value{},
         s.createMs,
         s.updateMs,
         int64_t{s.hidden ? 1 : 0},
         s.hiddenReason ? Value{*s.hiddenReason} : Value{},
         Optional(s.hiddenMs),
         s.players > 0 ? Value{ClearerRate(s.players, s.clearers)} : Value{}});
}

// Builds the stage in memory before the transaction starts, so a repeated attempt inserts the same
// id and times.
Stage NewStage(const std::string& authorId, const StageContent& content, int64_t nowMs) {
    Stage stage;
    stage.objectId = NewObjectId();
    stage.userObjectId = authorId;
    stage.shareName = content.shareName;
    stage.title = content.title;
    stage.layout = content.layout;
    stage.possibleCut = content.possibleCut;
    stage.createMs = nowMs;
    stage.updateMs = nowMs;
    return stage;
}

}  // namespace

Stage Store::CreateStage(const std::string& authorId, const StageContent& content, int64_t nowMs) {
    Stage stage = NewStage(authorId, content, nowMs);
    Write([&](Connection& c) {
        InsertStage(c, stage);
        return 0;
    });
    return stage;
}

Stage Store::CreateReleasedStage(const std::string& authorId, const StageContent& content,
                                 const Publication& publication, int64_t nowMs) {
    Stage stage = NewStage(authorId, content, nowMs);
    stage.isReleased = true;
    // The published value replaces the one NewStage took from the content.
    stage.possibleCut = publication.possibleCut;
    stage.dayUploaded = publication.dayUploaded;
    stage.solution = publication.solution;
    Write([&](Connection& c) {
        InsertStage(c, stage);
        return 0;
    });
    return stage;
}

void Store::SeedStageForTests(const Stage& stage) {
    Write([&](Connection& c) {
        InsertStage(c, stage);
        return 0;
    });
}

// One transaction for the whole list: if one insert fails, none of the stages is kept.
void Store::SeedStagesForTests(const std::vector<Stage>& stages) {
    Write([&](Connection& c) {
        for (const Stage& stage : stages) InsertStage(c, stage);
        return 0;
    });
}

std::optional<Stage> Store::StageById(const std::string& objectId) {
    return Read([&](Connection& c) { return StageIn(c, objectId); });
}

WriteOutcome Store::OverwriteStage(const std::string& objectId, const std::string& authorId,
                                   const StageContent& content, int64_t nowMs, Stage* out) {
    return Write([&](Connection& c) {
        // The conditions are in the statement itself, so a release racing this overwrite cannot be
        // undone by it.
        Result updated = c.Exec(
            "UPDATE stages SET share_name = $3, title = $4, layout = $5, possible_cut = coalesce($6, "
            "possible_cut), "
            "update_ms = $7 WHERE object_id = $1 AND user_id = $2 AND is_released = 0",
            {objectId, authorId, content.shareName, content.title, content.layout,
             Optional(content.possibleCut), nowMs});
        // Read back in the same transaction, both to return the stored stage and to find out why
        // the UPDATE touched no row.
        std::optional<Stage> stage = StageIn(c, objectId);
        if (!stage) return WriteOutcome::NotFound;
        // Filled for refused writes as well, so the caller sees the stage as it stands; only
        // NotFound leaves it alone.
        if (out) *out = *stage;
        if (updated.changed == 1) return WriteOutcome::Done;
        // The author is checked before the release state, so someone else's stage gives NotAuthor
        // whether it is released or not. What remains is the author's own stage, already
        // published.
        if (stage->userObjectId != authorId) return WriteOutcome::NotAuthor;
        return WriteOutcome::Published;
    });
}

WriteOutcome Store::ReleaseStage(const std::string& objectId, const std::string& authorId,
                                 const StageContent& content, const Publication& publication, int64_t nowMs,
                                 Stage* out) {
    return Write([&](Connection& c) {
        // Only a draft of this author matches, so of two simultaneous releases one succeeds and
        // the other gets Published. Unlike an overwrite, which keeps the stored possible_cut when
        // none is given, a release always sets it.
        Result updated = c.Exec(
            "UPDATE stages SET share_name = $3, title = $4, layout = $5, possible_cut = $6, day_uploaded = "
            "$7, "
            "solution = $8, is_released = 1, update_ms = $9 "
            "WHERE object_id = $1 AND user_id = $2 AND is_released = 0",
            {objectId, authorId, content.shareName, content.title, content.layout, publication.possibleCut,
             publication.dayUploaded, publication.solution, nowMs});
        std::optional<Stage> stage = StageIn(c, objectId);
        if (!stage) return WriteOutcome::NotFound;
        if (out) *out = *stage;
        if (updated.changed == 1) return WriteOutcome::Done;
        if (stage->userObjectId != authorId) return WriteOutcome::NotAuthor;
        return WriteOutcome::Published;
    });
}

namespace {

// PostgreSQL does the whole play in one statement, so the stage's row is locked for one round trip
// rather than six: with every player of a popular stage waiting on that row, its lock time is the
// stage's throughput. The rate is divided as real (single precision) and widened, as in C++.
std::string PostgresPlay() {
    // $3 is 1 for a cleared play and $4 is 1, -1 or 0 for the favourite. If the stage is missing,
    // a draft or hidden from this user, the first part is empty, nothing is written and no row
    // returns. The parts do not see each other's table changes, so they pass results on through
    // RETURNING. On the right of SET, columns still have their old values: 9 plays with 4
    // completed and one more clear give (4 + 1) / (9 + 1) = 0.5. The favourite's change comes back
    // as an extra last column.
    return std::string(R"(
WITH stage AS (
  SELECT object_id FROM stages WHERE object_id = $1 AND is_released = 1 AND (hidden = 0 OR user_id = $2)),
mine AS (
  INSERT INTO plays (stage_id, user_id, plays, cleared) SELECT object_id, $2, 1, $3 FROM stage
  ON CONFLICT (stage_id, user_id) DO UPDATE SET plays = plays.plays + 1, cleared = plays.cleared + $3
  RETURNING plays, cleared),
added AS (
  INSERT INTO favorites (user_id, stage_id, added_ms)
  SELECT $2, object_id, (SELECT coalesce(max(added_ms), 0) + 1 FROM favorites WHERE user_id = $2)
  FROM stage WHERE $4 = 1
  ON CONFLICT (user_id, stage_id) DO NOTHING RETURNING 1),
removed AS (
  DELETE FROM favorites WHERE $4 = -1 AND user_id = $2 AND stage_id IN (SELECT object_id FROM stage) RETURNING 1),
delta AS (SELECT (SELECT count(*) FROM added) - (SELECT count(*) FROM removed) AS favorite),
newcomer AS (SELECT CASE WHEN plays = 1 THEN 1 ELSE 0 END AS player,
                    CASE WHEN $3 = 1 AND cleared = 1 THEN 1 ELSE 0 END AS clearer FROM mine)
UPDATE stages SET
  count_played = count_played + 1,
  count_completed = count_completed + $3,
  players = players + (SELECT player FROM newcomer),
  clearers = clearers + (SELECT clearer FROM newcomer),
  count_favorite = count_favorite + (SELECT favorite FROM delta),
  percent_completed = CAST(CAST(count_completed + $3 AS real) / CAST(count_played + 1 AS real) AS double precision),
  clearer_rate = CAST(CAST(clearers + (SELECT clearer FROM newcomer) AS real) /
                      CAST(players + (SELECT player FROM newcomer) AS real) AS double precision)
WHERE object_id IN (SELECT object_id FROM stage)
RETURNING )") +
           kStageColumns + ", (SELECT favorite FROM delta)";
}

}  // namespace

namespace {

// One play on SQLite, inside the transaction of its batch.
PlayOutcome SqlitePlay(Connection& c, const std::string& stageId, const std::string& userId, bool completed,
                       FavoriteChange favorite) {
    PlayOutcome result;
    Result state = c.Exec("SELECT is_released, hidden, user_id FROM stages WHERE object_id = $1", {stageId});
    // A hidden stage is no stage at all to anyone but its author.
    if (state.rows.empty() || (state.rows[0].Int(1) == 1 && state.rows[0].Text(2) != userId)) {
        result.outcome = WriteOutcome::NotFound;
        return result;
    }
    if (state.rows[0].Int(0) == 0) {
        result.outcome = WriteOutcome::Draft;
        return result;
    }
    const int64_t cleared = completed ? 1 : 0;
    // Adds the player's row or raises it, and returns the player's totals with this play included.
    Result mine = c.Exec(
        "INSERT INTO plays (stage_id, user_id, plays, cleared) VALUES ($1, $2, 1, $3) "
        "ON CONFLICT (stage_id, user_id) DO UPDATE SET plays = plays.plays + 1, cleared = plays.cleared "
        "+ $3 "
        "RETURNING plays, cleared",
        {stageId, userId, cleared});
    const int64_t newPlayer = mine.rows.at(0).Int(0) == 1 ? 1 : 0;
    // Counts a player once, at the first clear. Someone who fails twice and then clears has 3
    // plays and 1 clear: not a new player, but a new clearer. The next clear makes it 2 and adds
    // nothing.
    const int64_t newClearer = completed && mine.rows.at(0).Int(1) == 1 ? 1 : 0;
    // The new totals are needed for the rates, which are divided in C++ because SQLite has no
    // single precision. That is why the rates follow in a second UPDATE. The play just added makes
    // count_played at least 1, so the division has no zero case.
    Result counts = c.Exec(
        "UPDATE stages SET count_played = count_played + 1, count_completed = count_completed + $2, "
        "players = players + $3, clearers = clearers + $4 WHERE object_id = $1 "
        "RETURNING count_played, count_completed, players, clearers",
        {stageId, cleared, newPlayer, newClearer});
    // The rate in single precision, as the game computes and compares it, kept as a double.
    const float rate =
        static_cast<float>(counts.rows.at(0).Int(1)) / static_cast<float>(counts.rows.at(0).Int(0));
    int64_t favoriteDelta = 0;
    if (favorite == FavoriteChange::Add) {
        // An existing favourite leaves changed at 0, so count_favorite moves only when a row was
        // really added. added_ms is one above the user's highest, 1 for the first, so it serves as
        // an order and not as a clock time.
        favoriteDelta = c.Exec(
                             "INSERT INTO favorites (user_id, stage_id, added_ms) VALUES ($1, $2, "
                             "(SELECT coalesce(max(added_ms), 0) + 1 FROM favorites WHERE user_id = $1)) "
                             "ON CONFLICT (user_id, stage_id) DO NOTHING",
                             {userId, stageId})
                            .changed;
    } else if (favorite == FavoriteChange::Remove) {
        // Negative because a deleted row lowers the count; 0 when the stage was not a favourite.
        favoriteDelta =
            -c.Exec("DELETE FROM favorites WHERE user_id = $1 AND stage_id = $2", {userId, stageId}).changed;
    }
    c.Exec(
        "UPDATE stages SET percent_completed = $2, count_favorite = count_favorite + $3, clearer_rate = "
        "$4 "
        "WHERE object_id = $1",
        {stageId, static_cast<double>(rate), favoriteDelta,
         ClearerRate(counts.rows.at(0).Int(2), counts.rows.at(0).Int(3))});
    result.favoriteChanged = favoriteDelta != 0;
    // The stage was found at the top of this transaction, so the optional holds a value.
    result.stage = *StageIn(c, stageId);
    result.favorites = FavoritesOf(c, userId);
    return result;
}

}  // namespace

// Counts one play and returns the updated stage with the player's favourites. Both databases
// follow the same counting rules but reach them by different routes.
PlayOutcome Store::RecordPlay(const std::string& stageId, const std::string& userId, bool completed,
                              FavoriteChange favorite) {
    if (kind_ == "postgresql") {
        const int64_t change = favorite == FavoriteChange::Add      ? 1
                               : favorite == FavoriteChange::Remove ? -1
                                                                    : 0;
        // The play is a single statement that commits by itself, so Read is enough although it
        // writes. A failure reaches the caller without a retry.
        return Read([&](Connection& c) {
            PlayOutcome result;
            Result done = c.Exec(PostgresPlay(), {stageId, userId, int64_t{completed ? 1 : 0}, change});
            if (done.rows.empty()) {
                // Asks only why no row came back. A stage that is released and still did not match
                // is hidden from this user, so it is reported as missing, just like one that does
                // not exist.
                Result state = c.Exec("SELECT is_released FROM stages WHERE object_id = $1", {stageId});
                result.outcome = state.rows.empty() || state.rows[0].Int(0) == 1 ? WriteOutcome::NotFound
                                                                                 : WriteOutcome::Draft;
                return result;
            }
            // The column right after the stage's own is the favourite's change: 1, -1 or 0.
            result.favoriteChanged = done.rows[0].Int(kStageColumnCount) != 0;
            result.stage = StageFromRow(done.rows[0]);
            result.favorites = FavoritesOf(c, userId);
            return result;
        });
    }
    // Blocks until a batch with this play has been committed or has failed.
    return plays_->Record(*this, {stageId, userId, completed, favorite, {}, nullptr, false});
}

// Called by the one thread that took the batch, with the queue's mutex released. It holds the
// writer mutex that Write uses too, so batches and other writes take turns. Results and failures
// are left in the jobs and nothing is thrown.
void Store::CommitPlays(const std::vector<PlayJob*>& batch) {
    std::lock_guard writer(sqliteWriter_);
    try {
        Lease lease(*pool_);
        Connection& c = *lease;
        try {
            c.BeginWrite();
            for (PlayJob* job : batch) {
                // Marks the point to return to if this play fails.
                c.ExecScript("SAVEPOINT play");
                try {
                    job->outcome = SqlitePlay(c, job->stageId, job->userId, job->completed, job->favorite);
                } catch (...) {
                    job->error = std::current_exception();
                    // ROLLBACK TO undoes the play but leaves the savepoint open, so the RELEASE
                    // below is needed after a failure as well as after success.
                    c.ExecScript("ROLLBACK TO play");
                }
                c.ExecScript("RELEASE play");
            }
            c.Commit();
        } catch (...) {
            // A failing rollback is ignored because the connection is closed anyway, and the first
            // error is the one worth passing on.
            try {
                c.Rollback();
            } catch (...) {
            }
            lease.Broken();
            throw;
        }
    } catch (...) {
        // Nothing of the batch was committed: every play in it fails.
        for (PlayJob* job : batch) job->error = std::current_exception();
    }
}

// Builds one SELECT from the filters that are set, all joined with AND. Values travel as
// parameters, and only fixed text and placeholder numbers enter the SQL.
std::vector<Stage> Store::Query(const StageQuery& q) {
    std::string sql = std::string("SELECT ") + kStageColumns + " FROM stages WHERE ";
    std::vector<Value> params;
    // Stores a value and returns its placeholder. The number is taken from the list right after
    // the value is added, so text and values agree whatever order the calls run in: the first
    // value is $1, the next $2.
    auto param = [&](Value v) {
        params.push_back(std::move(v));
        return "$" + std::to_string(params.size());
    };
    if (q.releasedOnly) {
        std::string visible = q.hiddenOf
                                  ? "is_released = 1 AND (hidden = 0 OR user_id = " + param(*q.hiddenOf) + ")"
                                  : "is_released = 1 AND hidden = 0";
        // With draftsOf, that user's own stages are let in whatever their state. The outer
        // parentheses keep the OR together; without them the AND filters that follow would apply
        // to its second half only.
        sql += q.draftsOf ? "((" + visible + ") OR user_id = " + param(*q.draftsOf) + ")" : visible;
    } else {
        // A condition that is always true, so each filter below can start with AND.
        sql += "1 = 1";
    }
    if (q.author) sql += " AND user_id = " + param(*q.author);
    if (q.objectId) sql += " AND object_id = " + param(*q.objectId);
    if (q.shareName) sql += " AND share_name = " + param(*q.shareName);
    if (q.ids) {
        // An empty list can match nothing, and "IN ()" is not valid in PostgreSQL, so the answer
        // is given without a query.
        if (q.ids->empty()) return {};
        sql += " AND object_id IN (";
        for (size_t i = 0; i < q.ids->size(); ++i) sql += (i ? ", " : "") + param((*q.ids)[i]);
        sql += ")";
    }
    // The lower limit is excluded and the upper one included: above 10 and at most 17 gives days
    // 11 to 17, and adjoining ranges do not overlap. Stages without a day are NULL and match
    // neither.
    if (q.dayAbove) sql += " AND day_uploaded > " + param(*q.dayAbove);
    if (q.dayAtMost) sql += " AND day_uploaded <= " + param(*q.dayAtMost);
    // Stages nobody has played have a NULL rate and drop out as soon as either limit is set.
    if (q.clearerRateAtLeast) sql += " AND clearer_rate >= " + param(*q.clearerRateAtLeast);
    if (q.clearerRateAtMost) sql += " AND clearer_rate <= " + param(*q.clearerRateAtMost);
    if (q.minPlayers > 0) sql += " AND players >= " + param(q.minPlayers);
    // The orders by time end with the object id, so stages with equal times keep a fixed order.
    // The orders by count put the newer stage first among equals. With None the database chooses
    // which rows fall within the limit.
    switch (q.order) {
        case StageOrder::None:
            break;
        case StageOrder::CreateAscending:
            sql += " ORDER BY create_ms ASC, object_id ASC";
            break;
        case StageOrder::CreateDescending:
            sql += " ORDER BY create_ms DESC, object_id DESC";
            break;
        case StageOrder::UpdateDescending:
            sql += " ORDER BY update_ms DESC, object_id DESC";
            break;
        case StageOrder::PlayedDescending:
            sql += " ORDER BY count_played DESC, create_ms DESC";
            break;
        case StageOrder::FavoriteDescending:
            sql += " ORDER BY count_favorite DESC, create_ms DESC";
            break;
    }
    sql += " LIMIT " + param(q.limit);
    return Read([&](Connection& c) {
        std::vector<Stage> stages;
        Result found = c.Exec(sql, params);
        stages.reserve(found.rows.size());
        for (Row& row : found.rows) stages.push_back(StageFromRow(row));
        return stages;
    });
}

ReportOutcome Store::ReportStage(const std::string& stageId, const std::string& reporterId,
                                 const std::string& reason, int64_t nowMs) {
    return Write([&](Connection& c) {
        Result state =
            c.Exec("SELECT is_released, hidden, user_id FROM stages WHERE object_id = $1", {stageId});
        if (state.rows.empty()) return ReportOutcome::NotFound;
        // Checked before visibility, so authors get this answer for their drafts and hidden stages
        // as well.
        if (state.rows[0].Text(2) == reporterId) return ReportOutcome::OwnStage;
        // To anyone else a draft or hidden stage looks the same as a missing one.
        if (state.rows[0].Int(0) == 0 || state.rows[0].Int(1) == 1) return ReportOutcome::NotFound;
        const Result inserted = c.Exec(
            "INSERT INTO reports (stage_id, user_id, reason, create_ms) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (stage_id, user_id) DO NOTHING",
            {stageId, reporterId, reason, nowMs});
        // A user has one report per stage. A second one changes nothing, and the first reason
        // stays.
        return inserted.changed == 1 ? ReportOutcome::Reported : ReportOutcome::AlreadyReported;
    });
}

ModerationOutcome Store::HideStage(const std::string& stageId, const std::string& reason, int64_t nowMs) {
    return Write([&](Connection& c) {
        Result state = c.Exec("SELECT hidden, hidden_reason FROM stages WHERE object_id = $1", {stageId});
        if (state.rows.empty()) return ModerationOutcome::NotFound;
        // Hiding again for the same reason keeps the original hidden_ms. A different reason
        // replaces both the reason and the time.
        if (state.rows[0].Int(0) == 1 && state.rows[0].OptionalText(1) == reason)
            return ModerationOutcome::Unchanged;
        c.Exec("UPDATE stages SET hidden = 1, hidden_reason = $2, hidden_ms = $3 WHERE object_id = $1",
               {stageId, reason, nowMs});
        return ModerationOutcome::Done;
    });
}

ModerationOutcome Store::RestoreStage(const std::string& stageId) {
    return Write([&](Connection& c) {
        Result state = c.Exec("SELECT hidden FROM stages WHERE object_id = $1", {stageId});
        if (state.rows.empty()) return ModerationOutcome::NotFound;
        if (state.rows[0].Int(0) == 0) return ModerationOutcome::Unchanged;
        // Reports are left in place, so a restored stage that was reported still appears in
        // ReportedStages.
        c.Exec("UPDATE stages SET hidden = 0, hidden_reason = NULL, hidden_ms = NULL WHERE object_id = $1",
               {stageId});
        return ModerationOutcome::Done;
    });
}

std::vector<ReportedStage> Store::ReportedStages() {
    return Read([&](Connection& c) {
        // One row per stage and reason given; a hidden stage nobody reported comes with no reason.
        Result found = c.Exec(R"(
SELECT s.object_id, s.title, s.share_name, u.user_name, s.hidden, s.hidden_reason, s.hidden_ms, r.reason,
       count(r.reason), max(r.create_ms)
FROM stages s JOIN users u ON u.object_id = s.user_id LEFT JOIN reports r ON r.stage_id = s.object_id
WHERE s.hidden = 1 OR s.object_id IN (SELECT stage_id FROM reports)
GROUP BY s.object_id, s.title, s.share_name, u.user_name, s.hidden, s.hidden_reason, s.hidden_ms, r.reason
ORDER BY s.object_id, r.reason)");
        std::vector<ReportedStage> stages;
        for (Row& row : found.rows) {
            // Because of that order, comparing with the last entry is enough to notice a new
            // stage.
            if (stages.empty() || stages.back().objectId != row.Text(0)) {
                ReportedStage stage;
                stage.objectId = row.TakeText(0);
                stage.title = row.TakeText(1);
                stage.shareName = row.TakeText(2);
                stage.authorUserName = row.TakeText(3);
                stage.hidden = row.Int(4) != 0;
                stage.hiddenReason = row.TakeOptionalText(5);
                stage.hiddenMs = row.OptionalInt(6);
                stages.push_back(std::move(stage));
            }
            ReportedStage& stage = stages.back();
            // A NULL reason comes from a hidden stage without reports; the stage is listed with an
            // empty report list.
            if (!row.IsNull(7)) {
                stage.reports.emplace_back(row.Text(7), row.Int(8));
                // Each row has only the newest time for its own reason, so the maximum is taken
                // over all rows of the stage.
                stage.newestReportMs = std::max(stage.newestReportMs, row.Int(9));
            }
        }
        // The later of the newest report and the hiding; a stage that is not hidden counts as 0
        // for the second.
        auto latest = [](const ReportedStage& s) {
            return std::max(s.newestReportMs, s.hiddenMs.value_or(0));
        };
        // Latest activity first. The sort is stable, so stages with equal times stay in order of
        // their ids.
        std::stable_sort(stages.begin(), stages.end(), [&](const ReportedStage& a, const ReportedStage& b) {
            return latest(a) > latest(b);
        });
        return stages;
    });
}

}  // namespace backend::store
