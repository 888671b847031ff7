#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/store/connection.hpp"

namespace backend::store {

struct User {
    std::string objectId;
    std::string userName;
    std::string passwordHash;
    std::string shareName;
    // In the order they were added.
    std::vector<std::string> favorites;
    int64_t createMs = 0;
    int64_t updateMs = 0;
};

struct Stage {
    std::string objectId;
    std::string userObjectId;
    std::string shareName;
    std::string title;
    bool isReleased = false;
    int64_t countPlayed = 0;
    int64_t countCompleted = 0;
    int64_t countFavorite = 0;
    std::optional<double> percentCompleted;
    int64_t players = 0;
    int64_t clearers = 0;
    // JSON text, written by the server after validation.
    std::string layout = "[]";
    std::optional<int64_t> possibleCut;
    std::optional<int64_t> dayUploaded;
    std::optional<std::string> solution;
    int64_t createMs = 0;
    int64_t updateMs = 0;
    // Hidden by a moderator: out of every list but its author's.
    bool hidden = false;
    std::optional<std::string> hiddenReason;
    std::optional<int64_t> hiddenMs;
};

// What the author writes on save new, overwrite and release.
struct StageContent {
    std::string shareName;
    std::string title;
    std::string layout;
    std::optional<int64_t> possibleCut;
};

struct Publication {
    int64_t possibleCut = 10;
    int64_t dayUploaded = 0;
    std::string solution;
};

enum class WriteOutcome { Done, NotFound, NotAuthor, Published, Draft };

enum class FavoriteChange { None, Add, Remove };

enum class ReportOutcome {
    Reported,
    // The player had reported this stage before; the first report stands.
    AlreadyReported,
    // No such stage, a draft, or a stage hidden from this player.
    NotFound,
    OwnStage
};

enum class ModerationOutcome { Done, Unchanged, NotFound };

// A stage in the moderators' list: its reports by reason and whether it is hidden.
struct ReportedStage {
    std::string objectId;
    std::string title;
    std::string shareName;
    std::string authorUserName;
    // Reason → reports, only the reasons given.
    std::vector<std::pair<std::string, int64_t>> reports;
    int64_t newestReportMs = 0;
    bool hidden = false;
    std::optional<std::string> hiddenReason;
    std::optional<int64_t> hiddenMs;
};

struct PlayOutcome {
    WriteOutcome outcome = WriteOutcome::Done;
    Stage stage;
    std::vector<std::string> favorites;
    bool favoriteChanged = false;
};

enum class StageOrder {
    None,
    CreateAscending,
    CreateDescending,
    UpdateDescending,
    PlayedDescending,
    FavoriteDescending
};

// The named list queries, as conditions.
struct StageQuery {
    // Only records with this author, drafts included.
    std::optional<std::string> author;
    // Only records whose ID is one of these.
    std::optional<std::vector<std::string>> ids;
    std::optional<std::string> objectId;
    std::optional<std::string> shareName;
    // Released records that are not hidden; with hiddenOf also that user's hidden ones, with
    // draftsOf also every record of that user. Off: no condition (the author's own list).
    bool releasedOnly = true;
    std::optional<std::string> hiddenOf;
    std::optional<std::string> draftsOf;
    // dayAbove < day_Uploaded <= dayAtMost.
    std::optional<int64_t> dayAbove;
    std::optional<int64_t> dayAtMost;
    // The clear rate over distinct players (clearers ÷ players), only of stages with at least
    // minPlayers players.
    std::optional<double> clearerRateAtLeast;
    std::optional<double> clearerRateAtMost;
    int64_t minPlayers = 0;
    StageOrder order = StageOrder::None;
    int64_t limit = 80;
};

// The game's whole store, over one SQLite file or one PostgreSQL database with the same schema.
// Every operation is one transaction and may be called from any thread.
class Store {
public:
    // "postgresql://…" or "postgres://…" for PostgreSQL; "sqlite:PATH" or a plain path for SQLite.
    // Creates or migrates the schema. Throws StoreError.
    static std::unique_ptr<Store> Open(const std::string& url, int connections = 8);
    ~Store();

    const std::string& kind() const { return kind_; }
    int schemaVersion() const { return schemaVersion_; }

    // Empty when the name is taken.
    std::optional<User> CreateUser(const std::string& userName, const std::string& passwordHash,
                                   int64_t nowMs);
    std::optional<User> UserByName(const std::string& userName);
    std::optional<User> UserById(const std::string& objectId);
    std::optional<User> SetShareName(const std::string& userId, const std::string& shareName, int64_t nowMs);

    void CreateSession(const std::string& tokenHash, const std::string& userId, int64_t expiresMs);
    // The session's user, if the session exists and has not expired.
    std::optional<std::string> SessionUser(const std::string& tokenHash, int64_t nowMs);
    void DeleteSession(const std::string& tokenHash);
    int64_t DeleteExpiredSessions(int64_t nowMs);

    Stage CreateStage(const std::string& authorId, const StageContent& content, int64_t nowMs);
    std::optional<Stage> StageById(const std::string& objectId);
    // Overwrites a draft of this author; without a budget in the content the stored one stays.
    WriteOutcome OverwriteStage(const std::string& objectId, const std::string& authorId,
                                const StageContent& content, int64_t nowMs, Stage* out);
    // Publishes a draft of this author (or, if already published, writes nothing).
    WriteOutcome ReleaseStage(const std::string& objectId, const std::string& authorId,
                              const StageContent& content, const Publication& publication, int64_t nowMs,
                              Stage* out);
    // Creates a record that is published from the start.
    Stage CreateReleasedStage(const std::string& authorId, const StageContent& content,
                              const Publication& publication, int64_t nowMs);
    // One play of a published stage: the counts, the clear rate and the player's favourites move
    // together or not at all.
    PlayOutcome RecordPlay(const std::string& stageId, const std::string& userId, bool completed,
                           FavoriteChange favorite);

    std::vector<Stage> Query(const StageQuery& query);

    // One report per player and stage; the reason is one the server accepts.
    ReportOutcome ReportStage(const std::string& stageId, const std::string& reporterId,
                              const std::string& reason, int64_t nowMs);
    // Moderation, from the moderate sub-command on the database: hiding an already hidden stage
    // replaces its reason.
    ModerationOutcome HideStage(const std::string& stageId, const std::string& reason, int64_t nowMs);
    ModerationOutcome RestoreStage(const std::string& stageId);
    // Stages with reports and hidden stages, the most recently reported (or hidden) first.
    std::vector<ReportedStage> ReportedStages();

    // For tests and benches that need stages of a given age or popularity; no request reaches it.
    void SeedStageForTests(const Stage& stage);
    // Many at once, in one transaction.
    void SeedStagesForTests(const std::vector<Stage>& stages);

private:
    struct Pool;
    class Lease;
    struct PlayJob;
    struct PlayQueue;
    Store(std::string kind, std::function<std::unique_ptr<Connection>()> open, int connections);
    // Runs body in a write transaction, retrying when PostgreSQL reports a serialization failure.
    template <typename Body>
    auto Write(Body&& body);
    template <typename Body>
    auto Read(Body&& body);
    // SQLite's plays, a batch of them in one transaction.
    void CommitPlays(const std::vector<PlayJob*>& batch);

    std::string kind_;
    int schemaVersion_ = 0;
    std::unique_ptr<Pool> pool_;
    std::unique_ptr<PlayQueue> plays_;
    // SQLite has one writer at a time: waiting here is cheaper than sleeping in its busy handler.
    std::mutex sqliteWriter_;
};

// A new record or user ID: 16 characters of [0-9A-Za-z] from the system's random source.
std::string NewObjectId();

}  // namespace backend::store
