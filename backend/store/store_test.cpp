/*
 * Runs one set of checks on the store against two databases, SQLite and PostgreSQL, to hold both
 * to the same behaviour. The fixture gives each test a database of its own and a store opened on
 * it, and small helpers create users, released stages and stages with chosen counts. The tests
 * then write through the store and compare what the calls return with what a later read or query
 * finds. Times come from a counter in the fixture and not from a clock, so order by time is the
 * same on each run.
 */
#include "backend/store/store.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "backend/store/postgres_connection.hpp"
#include "backend/store/sqlite_connection.hpp"
#include "backend/testing/test_database.hpp"

namespace backend::store {
namespace {

using backend::testing::TestDatabase;

// The test parameter is the kind of database. Tests share no data with each other, because the
// database and the store are built anew in SetUp.
class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test meets the null store_
        // left here. SQLite is available on any machine; PostgreSQL needs the environment
        // variable.
        if (!TestDatabase::Available(GetParam())) GTEST_SKIP() << "KERFWELL_TEST_POSTGRES is not set";
        database_ = std::make_unique<TestDatabase>(GetParam());
        store_ = Store::Open(database_->url(), 8);
    }

    // The result is dereferenced unchecked, and a name already taken yields an empty one, so a
    // test may use each name only once.
    User NewUser(const std::string& name) { return *store_->CreateUser(name, "hash", ++now_); }

    // The second braced group holds what the release adds: the cut count, the day of upload and
    // the solution. The release test shows its cut count winning over the one in the first group.
    Stage Released(const std::string& author, const std::string& title, int64_t day) {
        return store_->CreateReleasedStage(author, {"Maker", title, "[]", 3}, {3, day, "[]"}, ++now_);
    }

    // A released stage with these counts, as seeded for ranking and band tests.
    Stage Seeded(const std::string& author, int64_t played, int64_t completed, int64_t favorite, int64_t day,
                 int64_t players = 0, int64_t clearers = 0) {
        Stage stage;
        stage.objectId = NewObjectId();
        stage.userObjectId = author;
        stage.shareName = "Seed";
        stage.title = "seeded";
        stage.isReleased = true;
        stage.countPlayed = played;
        stage.countCompleted = completed;
        stage.countFavorite = favorite;
        // The division is done in single precision and then widened, as the store is expected to
        // do for recorded plays. An unplayed stage keeps its rate unset, which also avoids
        // dividing zero by zero.
        if (played > 0)
            stage.percentCompleted =
                static_cast<double>(static_cast<float>(completed) / static_cast<float>(played));
        stage.players = players;
        stage.clearers = clearers;
        stage.dayUploaded = day;
        stage.possibleCut = 3;
        // One tick serves both times, so a seeded stage looks unchanged since its creation, and
        // each later one is newer.
        stage.createMs = stage.updateMs = ++now_;
        store_->SeedStageForTests(stage);
        return stage;
    }

    // The IDs a clear-rate band finds, as the band search asks: at least 5 players, most played first.
    std::vector<std::string> band(double atMost, double atLeast) {
        // Both limits are inclusive: 7 clearers of 10 players are found by a band that ends at
        // 0.7f and by one that starts there. Callers pass limits as widened floats, because the
        // double 0.7 differs from 0.7f and would move the edge.
        StageQuery q;
        q.clearerRateAtMost = atMost;
        q.clearerRateAtLeast = atLeast;
        q.minPlayers = 5;
        q.order = StageOrder::PlayedDescending;
        std::vector<std::string> ids;
        for (const Stage& s : store_->Query(q)) ids.push_back(s.objectId);
        return ids;
    }

    std::unique_ptr<TestDatabase> database_;
    // Declared after database_ so that it is destroyed first: the store closes before its file or
    // database is removed.
    std::unique_ptr<Store> store_;
    // Incremented before each use, so successive writes get strictly rising times.
    int64_t now_ = 1'700'000'000'000;
};

TEST_P(StoreTest, OpensAtTheNewestSchemaAndReopensWithoutMigratingAgain) {
    EXPECT_EQ(store_->schemaVersion(), 2);
    const User user = NewUser("alice");
    // The first store is gone before the second opens, so the user found below must have come from
    // the database itself.
    store_.reset();
    store_ = Store::Open(database_->url(), 2);
    EXPECT_EQ(store_->schemaVersion(), 2);
    EXPECT_EQ(store_->UserById(user.objectId)->userName, "alice");
}

TEST_P(StoreTest, ADatabaseFromANewerServerIsRefused) {
    store_.reset();
    {
        // A raw connection goes round the store, which offers the test no way to write a version.
        // The inner scope closes it before the store is opened again.
        std::unique_ptr<Connection> raw =
            GetParam() == "sqlite" ? OpenSqlite(database_->url()) : OpenPostgres(database_->url());
        // This adds a row beside those already there, so opening has to take notice of the highest
        // version and not just of one it knows.
        raw->Exec("INSERT INTO schema_version (version) VALUES ($1)", {int64_t{99}});
    }
    // Opening it must fail rather than guess at what version 99 changed.
    EXPECT_THROW(Store::Open(database_->url(), 1), StoreError);
}

TEST_P(StoreTest, UserNamesAreUniqueAndNewUsersStartNamelessWithNoFavourites) {
    const User alice = NewUser("alice");
    EXPECT_EQ(alice.shareName, "No Name");
    EXPECT_EQ(alice.objectId.size(), 16u);
    // A duplicate name gives an empty result, and the next line shows that the first user's hash
    // was not replaced.
    EXPECT_FALSE(store_->CreateUser("alice", "other", ++now_));
    EXPECT_EQ(store_->UserByName("alice")->passwordHash, "hash");
    // The quotes must be matched as part of a name. If they reached the SQL text, the condition
    // would be true for alice's row and a user would come back.
    EXPECT_FALSE(store_->UserByName("alice' OR '1'='1"));
    EXPECT_EQ(store_->SetShareName(alice.objectId, "Ålice 名前", ++now_)->shareName, "Ålice 名前");
    EXPECT_TRUE(store_->UserByName("alice")->favorites.empty());
}

TEST_P(StoreTest, SessionsExpireAndAreDeleted) {
    const User alice = NewUser("alice");
    store_->CreateSession("h1", alice.objectId, 1000);
    store_->CreateSession("h2", alice.objectId, 5000);
    // The expiry time itself is already too late: a session that ends at 1000 is valid at 999 and
    // gone at 1000.
    EXPECT_EQ(store_->SessionUser("h1", 999), alice.objectId);
    EXPECT_FALSE(store_->SessionUser("h1", 1000));
    store_->DeleteSession("h2");
    EXPECT_FALSE(store_->SessionUser("h2", 10));
    // Only h1 is counted, so the failed lookup at 1000 hid the expired row without deleting it. h2
    // had been deleted before.
    EXPECT_EQ(store_->DeleteExpiredSessions(2000), 1);
}

TEST_P(StoreTest, OnlyTheAuthorOverwritesAndOnlyDrafts) {
    const User alice = NewUser("alice");
    const User bob = NewUser("bob");
    const Stage draft =
        store_->CreateStage(alice.objectId, {"Alice", "first", "[[-1,0,0,0,0,0,1,1,1,1]]", 3}, ++now_);
    EXPECT_FALSE(draft.isReleased);
    EXPECT_EQ(draft.countPlayed, 0);

    Stage seen;
    EXPECT_EQ(
        store_->OverwriteStage(draft.objectId, bob.objectId, {"Bob", "mine now", "[]", 9}, ++now_, &seen),
        WriteOutcome::NotAuthor);
    // A refused write still fills in the stage as stored, so the caller sees the old title and not
    // bob's.
    EXPECT_EQ(seen.title, "first");
    EXPECT_EQ(store_->OverwriteStage("nothing", alice.objectId, {"Alice", "x", "[]", 3}, ++now_, &seen),
              WriteOutcome::NotFound);
    EXPECT_EQ(
        store_->OverwriteStage(draft.objectId, alice.objectId, {"Alice", "second", "[]", 5}, ++now_, &seen),
        WriteOutcome::Done);
    EXPECT_EQ(seen.title, "second");
    EXPECT_EQ(seen.possibleCut, 5);
    EXPECT_GT(seen.updateMs, seen.createMs);

    EXPECT_EQ(store_->ReleaseStage(draft.objectId, bob.objectId, {"Bob", "x", "[]", 3}, {3, 400, "[]"},
                                   ++now_, &seen),
              WriteOutcome::NotAuthor);
    EXPECT_EQ(store_->ReleaseStage(draft.objectId, alice.objectId, {"Alice", "third", "[]", 3},
                                   {2, 400, "[{}]"}, ++now_, &seen),
              WriteOutcome::Done);
    EXPECT_TRUE(seen.isReleased);
    // The content says 3 cuts and the release says 2; the release's number is the one kept.
    EXPECT_EQ(seen.possibleCut, 2);
    EXPECT_EQ(seen.dayUploaded, 400);
    EXPECT_EQ(seen.solution, "[{}]");
    // Published: neither an overwrite nor a second release changes it.
    EXPECT_EQ(
        store_->OverwriteStage(draft.objectId, alice.objectId, {"Alice", "fourth", "[]", 3}, ++now_, &seen),
        WriteOutcome::Published);
    EXPECT_EQ(store_->ReleaseStage(draft.objectId, alice.objectId, {"Alice", "fifth", "[]", 3},
                                   {3, 401, "[]"}, ++now_, &seen),
              WriteOutcome::Published);
    // Read afresh from the store, to show that the two refused calls left the row alone and did
    // not merely report a refusal.
    EXPECT_EQ(store_->StageById(draft.objectId)->title, "third");
}

TEST_P(StoreTest, APlayMovesTheCountsTheRateAndTheFavouritesTogether) {
    const User alice = NewUser("alice");
    const User bob = NewUser("bob");
    const Stage stage = Released(alice.objectId, "s", 400);

    PlayOutcome first = store_->RecordPlay(stage.objectId, bob.objectId, true, FavoriteChange::Add);
    EXPECT_EQ(first.outcome, WriteOutcome::Done);
    EXPECT_EQ(first.stage.countPlayed, 1);
    EXPECT_EQ(first.stage.countCompleted, 1);
    EXPECT_EQ(first.stage.percentCompleted, 1.0);
    EXPECT_EQ(first.stage.countFavorite, 1);
    EXPECT_TRUE(first.favoriteChanged);
    EXPECT_EQ(first.favorites, std::vector<std::string>{stage.objectId});

    // A second favourite from the same player changes nothing but the play.
    PlayOutcome second = store_->RecordPlay(stage.objectId, bob.objectId, false, FavoriteChange::Add);
    EXPECT_EQ(second.stage.countFavorite, 1);
    EXPECT_FALSE(second.favoriteChanged);
    EXPECT_EQ(second.stage.percentCompleted, 0.5);
    // Players and clearers count distinct people, not plays: bob has played twice and cleared
    // once, so both stay at 1, and his failed second play doesn't take the clear away.
    EXPECT_EQ(second.stage.players, 1);
    EXPECT_EQ(second.stage.clearers, 1);

    // Removing what another player never added cannot make the count negative.
    PlayOutcome alien = store_->RecordPlay(stage.objectId, alice.objectId, false, FavoriteChange::Remove);
    EXPECT_EQ(alien.stage.countFavorite, 1);
    EXPECT_EQ(alien.stage.players, 2);
    EXPECT_EQ(alien.stage.clearers, 1);
    // 1 of 3 in single precision, widened: the value a band compares against.
    EXPECT_EQ(*alien.stage.percentCompleted, static_cast<double>(1.0f / 3.0f));

    // The favourite is bob's own this time, so the count drops to 0 and the stage leaves his list,
    // both in the outcome and in his stored user.
    PlayOutcome removed = store_->RecordPlay(stage.objectId, bob.objectId, false, FavoriteChange::Remove);
    EXPECT_EQ(removed.stage.countFavorite, 0);
    EXPECT_TRUE(removed.favorites.empty());
    EXPECT_TRUE(store_->UserById(bob.objectId)->favorites.empty());

    const Stage draft = store_->CreateStage(alice.objectId, {"Alice", "d", "[]", 3}, ++now_);
    // A draft can't be played, even with a clear and a favourite attached; the last check of the
    // test confirms that its count stayed at 0.
    EXPECT_EQ(store_->RecordPlay(draft.objectId, bob.objectId, true, FavoriteChange::Add).outcome,
              WriteOutcome::Draft);
    EXPECT_EQ(store_->RecordPlay("missing", bob.objectId, true, FavoriteChange::None).outcome,
              WriteOutcome::NotFound);
    EXPECT_EQ(store_->StageById(draft.objectId)->countPlayed, 0);
}

TEST_P(StoreTest, ConcurrentPlaysAreAllCounted) {
    const User alice = NewUser("alice");
    const Stage stage = Released(alice.objectId, "busy", 400);
    std::vector<User> players;
    for (int i = 0; i < 8; ++i) players.push_back(NewUser("p" + std::to_string(i)));
    // Atomic because the threads all add to it. It is the expected number of clears, to be
    // compared with the store's own count.
    std::atomic<int> clears{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // The index is captured by value, since the loop changes it while threads run. The rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            for (int n = 0; n < 25; ++n) {
                // Shifting by the thread's index mixes clears and failures across threads at the
                // same moment. Over 25 plays, threads 0, 3 and 6 clear 9 times and the others 8,
                // which makes 67 of 200.
                const bool completed = (n + i) % 3 == 0;
                if (completed) ++clears;
                // Each player adds the favourite on the first play only, hence 8 favourites and 8
                // players from 200 plays. A lost update would leave one of the totals short.
                store_->RecordPlay(stage.objectId, players[i].objectId, completed,
                                   n == 0 ? FavoriteChange::Add : FavoriteChange::None);
            }
        });
    }
    for (auto& t : threads) t.join();
    const Stage after = *store_->StageById(stage.objectId);
    EXPECT_EQ(after.countPlayed, 200);
    EXPECT_EQ(after.countCompleted, clears.load());
    EXPECT_EQ(after.countFavorite, 8);
    EXPECT_EQ(after.players, 8);
}

TEST_P(StoreTest, RankingWindowsBandsNamesAndOwnStagesSelectAsTheBrowserExpects) {
    const User alice = NewUser("alice");
    const Stage day393 = Seeded(alice.objectId, 50, 1, 0, 393, 50, 1);
    const Stage day394 = Seeded(alice.objectId, 10, 7, 2, 394, 10, 7);
    const Stage day400 = Seeded(alice.objectId, 20, 10, 1, 400, 20, 10);
    const Stage never = Seeded(alice.objectId, 0, 0, 0, 400);
    const Stage draft = store_->CreateStage(alice.objectId, {"Seed", "draft", "[]", 3}, ++now_);

    StageQuery week;
    // The lower limit is exclusive and the upper one inclusive: days 394 to 400 are in and day 393
    // is out. The unplayed stage counts as the third result, while the draft is left out by
    // default.
    week.dayAbove = 400 - 7;
    week.dayAtMost = 400;
    week.order = StageOrder::PlayedDescending;
    std::vector<Stage> found = store_->Query(week);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].objectId, day400.objectId);
    EXPECT_EQ(found[1].objectId, day394.objectId);

    // Band 1 takes 0.7 and 0.5 (limits as single-precision numbers); band 0 takes the 0.7 one again.
    EXPECT_EQ(band(static_cast<double>(0.7f), static_cast<double>(0.5f)),
              (std::vector<std::string>{day400.objectId, day394.objectId}));
    EXPECT_EQ(band(1.0, static_cast<double>(0.7f)), std::vector<std::string>{day394.objectId});
    // Empty because day393 has a rate of 1 in 50, or 0.02, and the unplayed stage has too few
    // players for any band.
    EXPECT_EQ(band(static_cast<double>(0.01f), 0.0), std::vector<std::string>{});
    EXPECT_EQ(band(static_cast<double>(0.1f), static_cast<double>(0.01f)),
              std::vector<std::string>{day393.objectId});

    StageQuery byId;
    byId.objectId = draft.objectId;
    EXPECT_TRUE(store_->Query(byId).empty());
    byId.objectId = never.objectId;
    EXPECT_EQ(store_->Query(byId).size(), 1u);

    StageQuery favorites;
    // An empty list of IDs matches nothing, whereas a list left unset, as in the queries above,
    // doesn't restrict the search.
    favorites.ids = std::vector<std::string>{};
    EXPECT_TRUE(store_->Query(favorites).empty());
    // Only day393 is found: the draft isn't public, and the odd string is compared as an ID like
    // the others.
    favorites.ids = std::vector<std::string>{draft.objectId, day393.objectId, "x') OR 1=1 --"};
    EXPECT_EQ(store_->Query(favorites).size(), 1u);
    // Naming the author lets her own drafts through, so the draft in the list now joins day393.
    favorites.draftsOf = alice.objectId;
    EXPECT_EQ(store_->Query(favorites).size(), 2u);

    StageQuery byName;
    // The name must match in full; a prefix finds nothing. The full name finds the four seeded
    // stages but not the draft, which bears the same name.
    byName.shareName = "Se";
    EXPECT_TRUE(store_->Query(byName).empty());
    byName.shareName = "Seed";
    EXPECT_EQ(store_->Query(byName).size(), 4u);
}

TEST_P(StoreTest, TheBandRateIsClearersOverPlayersAndNeedsFivePlayers) {
    const User alice = NewUser("alice");
    // One player retrying 95 times sinks the play rate to 0.05 but not the rate over players.
    const Stage retried = Seeded(alice.objectId, 100, 5, 0, 400, 5, 5);
    const Stage fourPlayers = Seeded(alice.objectId, 4, 4, 0, 400, 4, 4);
    const Stage half = Seeded(alice.objectId, 10, 5, 0, 400, 10, 5);
    EXPECT_EQ(band(1.0, static_cast<double>(0.7f)), std::vector<std::string>{retried.objectId});
    // The retried stage has a play rate of 5 in 100, inside these limits, so a search by plays
    // would wrongly find it here.
    EXPECT_EQ(band(static_cast<double>(0.1f), static_cast<double>(0.01f)), std::vector<std::string>{});
    EXPECT_EQ(band(static_cast<double>(0.5f), static_cast<double>(0.3f)),
              std::vector<std::string>{half.objectId});

    // The fifth player brings the fourth stage into a band, through a recorded play.
    const User bob = NewUser("bob");
    const PlayOutcome fifth =
        store_->RecordPlay(fourPlayers.objectId, bob.objectId, false, FavoriteChange::None);
    EXPECT_EQ(fifth.stage.players, 5);
    // Bob played without clearing, so the rate is now 4 of 5, or 0.8, which is within the band.
    // The retried stage comes first with 100 plays against 5.
    EXPECT_EQ(band(1.0, static_cast<double>(0.7f)),
              (std::vector<std::string>{retried.objectId, fourPlayers.objectId}));
}

TEST_P(StoreTest, ReportsHidingAndRestoringKeepAHiddenStageItsAuthorsAlone) {
    const User alice = NewUser("alice");
    const User bob = NewUser("bob");
    const User carol = NewUser("carol");
    const Stage stage = Released(alice.objectId, "rude", 400);
    const Stage draft = store_->CreateStage(alice.objectId, {"Alice", "d", "[]", 3}, ++now_);

    // The reporter is held by pointer so that the loop can tell carol by address and give her a
    // different reason.
    struct Case {
        std::string stage;
        const User* reporter;
        ReportOutcome expected;
    };
    // The order matters: the second case is a repeat only because the first has already been
    // recorded.
    for (const Case& c : {Case{stage.objectId, &bob, ReportOutcome::Reported},
                          {stage.objectId, &bob, ReportOutcome::AlreadyReported},
                          {stage.objectId, &carol, ReportOutcome::Reported},
                          {stage.objectId, &alice, ReportOutcome::OwnStage},
                          {draft.objectId, &bob, ReportOutcome::NotFound},
                          {"missing", &bob, ReportOutcome::NotFound}})
        EXPECT_EQ(store_->ReportStage(c.stage, c.reporter->objectId,
                                      c.reporter == &carol ? "spam" : "offensive", ++now_),
                  c.expected)
            << c.stage << " by " << c.reporter->userName;

    std::vector<ReportedStage> reported = store_->ReportedStages();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].objectId, stage.objectId);
    EXPECT_EQ(reported[0].authorUserName, "alice");
    // Reports are grouped by reason with a count for each. Bob's repeated report adds nothing, so
    // "offensive" stays at 1.
    EXPECT_EQ(reported[0].reports,
              (std::vector<std::pair<std::string, int64_t>>{{"offensive", 1}, {"spam", 1}}));
    EXPECT_FALSE(reported[0].hidden);

    EXPECT_EQ(store_->HideStage(stage.objectId, "insults in the title", ++now_), ModerationOutcome::Done);
    EXPECT_EQ(store_->HideStage(stage.objectId, "insults in the title", ++now_),
              ModerationOutcome::Unchanged);
    EXPECT_EQ(store_->HideStage("missing", "x", ++now_), ModerationOutcome::NotFound);
    // To anyone but the author a hidden stage appears not to exist, both for a new report here and
    // for a play below. The author can still play it.
    EXPECT_EQ(store_->ReportStage(stage.objectId, NewUser("dave").objectId, "other", ++now_),
              ReportOutcome::NotFound);
    EXPECT_EQ(store_->RecordPlay(stage.objectId, bob.objectId, true, FavoriteChange::Add).outcome,
              WriteOutcome::NotFound);
    EXPECT_EQ(store_->RecordPlay(stage.objectId, alice.objectId, true, FavoriteChange::None).outcome,
              WriteOutcome::Done);

    // Out of every public list; the author's own list and by-ID search still show it, with why.
    StageQuery ranking;
    ranking.order = StageOrder::PlayedDescending;
    EXPECT_TRUE(store_->Query(ranking).empty());
    StageQuery byId;
    byId.objectId = stage.objectId;
    EXPECT_TRUE(store_->Query(byId).empty());
    // Asking for hidden stages of bob doesn't reveal one by alice; the ID given must be the
    // author's.
    byId.hiddenOf = bob.objectId;
    EXPECT_TRUE(store_->Query(byId).empty());
    byId.hiddenOf = alice.objectId;
    ASSERT_EQ(store_->Query(byId).size(), 1u);
    EXPECT_EQ(store_->Query(byId)[0].hiddenReason, "insults in the title");
    StageQuery mine;
    mine.author = alice.objectId;
    // With drafts allowed, the author's list holds both the hidden stage and the draft, with no
    // need for hiddenOf.
    mine.releasedOnly = false;
    EXPECT_EQ(store_->Query(mine).size(), 2u);
    // Hiding doesn't clear the reports: the stage remains on the moderators' list, now marked with
    // the reason.
    reported = store_->ReportedStages();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(reported[0].hidden);
    EXPECT_EQ(reported[0].hiddenReason, "insults in the title");

    EXPECT_EQ(store_->RestoreStage(stage.objectId), ModerationOutcome::Done);
    EXPECT_EQ(store_->RestoreStage(stage.objectId), ModerationOutcome::Unchanged);
    EXPECT_EQ(store_->RestoreStage("missing"), ModerationOutcome::NotFound);
    ASSERT_EQ(store_->Query(ranking).size(), 1u);
    EXPECT_FALSE(store_->Query(ranking)[0].hidden);
    // Restoring drops the reason along with the hidden mark.
    EXPECT_FALSE(store_->Query(ranking)[0].hiddenReason);
}

TEST_P(StoreTest, OwnStagesAreTheOldestEighty) {
    const User alice = NewUser("alice");
    std::vector<std::string> ids;
    // One more than the limit, so that the cut shows.
    for (int i = 0; i < 81; ++i)
        ids.push_back(
            store_->CreateStage(alice.objectId, {"A", std::to_string(i), "[]", 3}, ++now_).objectId);
    StageQuery mine;
    mine.author = alice.objectId;
    mine.releasedOnly = false;
    mine.order = StageOrder::CreateAscending;
    const std::vector<Stage> found = store_->Query(mine);
    // The query sets no limit itself, so the 80 comes from the store. Sorted by creation, the
    // first is ids[0] and the last ids[79]; the newest, ids[80], is dropped.
    ASSERT_EQ(found.size(), 80u);
    EXPECT_EQ(found.front().objectId, ids.front());
    EXPECT_EQ(found.back().objectId, ids[79]);
}

// Each test runs once per kind, with the kind as the suffix of its name. GoogleTest allows only
// letters, digits and underscores there, which a new kind must respect.
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace backend::store
