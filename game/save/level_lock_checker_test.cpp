/*
 * Checks how LevelLockChecker derives a stage's status, counts clears, picks the next scene and
 * reads the unlock and hint flags. Store-based tests write raw int keys through PlayerPrefs, call
 * the checker and compare results or the keys left behind; the scene tests set the static
 * PreSceneName and BuiltLevels instead. The keys are spelled out as literals, so a changed key in
 * the program fails here. Rows in the store tables wipe the store first, because leftovers from
 * one row would change the status or count in the next.
 */
#include "game/save/level_lock_checker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::PlayerPrefs;

// gtest builds a new fixture object for each test, so folder exists before SetUp opens the store
// in it and is destroyed only after TearDown has closed it.
class LevelLock : public engine::RuntimeTest {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against a store that
    // did not open.
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(folder.path())); }
    void TearDown() override { PlayerPrefs::Close(); }

    // Writes the pairs in order, so a key listed twice would keep its last value. The keys are
    // full store keys, suffix included.
    static void Store(const std::vector<std::pair<std::string, int>>& values) {
        for (const auto& [key, value] : values) PlayerPrefs::SetInt(key, value);
    }
    // Marks an inclusive range of stages as cleared in one pass. Clear(true, 101, 120) writes 2
    // under the 20 keys status101_UpsideDown to status120_UpsideDown; a first above last writes
    // nothing.
    static void Clear(bool upsideDown, int first, int last) {
        for (int level = first; level <= last; ++level) {
            // The parentheses are needed because + binds tighter than ?:, which would otherwise
            // take the joined key as its condition.
            PlayerPrefs::SetInt("status" + std::to_string(level) + (upsideDown ? "_UpsideDown" : ""), 2);
        }
    }

    engine::TestFolder folder;
};

// Arguments for one Clear call, both ends included. It keeps rows with a hundred or more clears
// short.
struct Cleared {
    bool upsideDown;
    int first;
    int last;
};

// One row of the status table. The stored pairs go in before the cleared ranges, so a range
// covering the same key would overwrite it with 2.
struct StatusCase {
    const char* name;
    std::vector<std::pair<std::string, int>> stored;
    std::vector<Cleared> cleared;
    int level;
    bool upsideDown;
    int expected;
};

// The rows pin down an order of rules. A nonzero stored status is returned unchanged; 0 or an
// absent key falls through to the derived status. Normal stage 1 is then open, and later stages
// open only when the stage directly before them, in the same pass, holds 2. Upside-down stage 1
// needs 120 clears over both passes: 100 normal plus stages 101 to 120 upside-down gives 120 and
// opens it, while stopping at 119 gives 119 and keeps it shut.
TEST_F(LevelLock, EffectiveStatus) {
    const std::vector<StatusCase> cases = {
        {"fresh install: stage 1 playable", {}, {}, 1, false, 1},
        {"fresh install: stage 2 locked", {}, {}, 2, false, 0},
        {"fresh install: last stage locked", {}, {}, 120, false, 0},
        {"predecessor cleared opens the stage", {{"status1", 2}}, {}, 2, false, 1},
        {"an explicit 0 is no different from absent", {{"status4", 2}, {"status5", 0}}, {}, 5, false, 1},
        {"predecessor only unlocked", {{"status1", 1}}, {}, 2, false, 0},
        {"only the direct predecessor counts", {{"status1", 2}}, {}, 3, false, 0},
        {"explicit unlock without a cleared predecessor", {{"status30", 1}}, {}, 30, false, 1},
        {"cleared stays cleared", {{"status3", 2}}, {}, 3, false, 2},
        {"cleared stage 1 reads cleared", {{"status1", 2}}, {}, 1, false, 2},
        {"a status outside 0 … 2 is returned as it is", {{"status7", 5}}, {}, 7, false, 5},
        {"a negative status is returned as it is", {{"status7", -1}}, {}, 7, false, -1},
        {"upside-down stage 1 shut with no clears", {}, {}, 1, true, 0},
        {"upside-down stage 1 shut with 119 clears", {}, {{false, 1, 119}}, 1, true, 0},
        {"upside-down stage 1 open with 120 normal clears", {}, {{false, 1, 120}}, 1, true, 1},
        {"upside-down stage 1 open with 120 clears from both passes",
         {},
         {{false, 1, 100}, {true, 101, 120}},
         1,
         true,
         1},
        {"upside-down stage 1 shut with 119 clears from both passes",
         {},
         {{false, 1, 100}, {true, 101, 119}},
         1,
         true,
         0},
        {"upside-down stage 1 explicitly unlocked before the gate",
         {{"status1_UpsideDown", 1}},
         {},
         1,
         true,
         1},
        {"upside-down stage 2 waits for upside-down stage 1", {}, {{false, 1, 120}}, 2, true, 0},
        {"upside-down stage 2 opens once upside-down stage 1 is cleared",
         {{"status1_UpsideDown", 2}},
         {},
         2,
         true,
         1},
        {"a normal clear does not open the upside-down successor", {{"status4", 2}}, {}, 5, true, 0},
        {"an upside-down clear does not open the normal successor",
         {{"status4_UpsideDown", 2}},
         {},
         5,
         false,
         0},
        {"an upside-down unlock does not unlock the normal stage",
         {{"status9_UpsideDown", 1}},
         {},
         9,
         false,
         0},
        {"a normal clear does not clear the upside-down stage", {{"status9", 2}}, {}, 9, true, 0},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        Store(c.stored);
        for (const Cleared& range : c.cleared) Clear(range.upsideDown, range.first, range.last);
        EXPECT_EQ(LevelLockChecker::StatusFromLevel(c.level, c.upsideDown), c.expected);
    }
}

// A status query can write to the store. Asking for normal stage 1 while its key is absent stores
// 1, whereas the upside-down query leaves both stage 1 keys absent, whether its gate is shut or
// open.
TEST_F(LevelLock, AskingForStageOneStoresItUnlockedInTheNormalPassOnly) {
    LevelLockChecker::StatusFromLevel(1, true);
    EXPECT_FALSE(PlayerPrefs::HasKey("status1_UpsideDown"));
    EXPECT_FALSE(PlayerPrefs::HasKey("status1"));

    Clear(false, 1, 120);
    // Removing status1 leaves 119 normal clears, and the upside-down clear of stage 120 brings the
    // total back to 120. The key must also be absent for the last check, which would otherwise
    // find the 2 written by Clear.
    PlayerPrefs::DeleteKey("status1");
    Clear(true, 120, 120);
    EXPECT_EQ(LevelLockChecker::StatusFromLevel(1, true), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("status1_UpsideDown")) << "the 120-clear gate writes nothing";

    LevelLockChecker::StatusFromLevel(1, false);
    // An absent key would read 0 here, so 1 shows that the query itself stored the value.
    EXPECT_EQ(PlayerPrefs::GetInt("status1"), 1);
}

// The open status of stage 2 is worked out from status1 on each query and not saved, so the key
// stays absent even though the query returns 1.
TEST_F(LevelLock, APredecessorsClearWritesNothingForTheNextStage) {
    Store({{"status1", 2}});
    LevelLockChecker::StatusFromLevel(2, false);
    EXPECT_FALSE(PlayerPrefs::HasKey("status2"));
}

// Only a value of exactly 2 counts, over stages 1 to 120 in both passes, so the total cannot
// exceed 240. With all normal stages and three upside-down ones cleared it is 120 + 3 = 123.
TEST_F(LevelLock, ClearedCountOverBothPasses) {
    struct Case {
        const char* name;
        std::vector<Cleared> cleared;
        std::vector<std::pair<std::string, int>> stored;
        int expected;
    };
    // The last row matters because UnlockAllStages writes keys up to stage 499: status keys beyond
    // 120 can exist and must stay out of the count, as must stage 0.
    const std::vector<Case> cases = {
        {"nothing cleared", {}, {}, 0},
        {"all normal and three upside-down", {{false, 1, 120}, {true, 1, 3}}, {}, 123},
        {"both passes complete", {{false, 1, 120}, {true, 1, 120}}, {}, 240},
        {"unlocked and odd statuses do not count",
         {},
         {{"status1", 1}, {"status2", 3}, {"status3_UpsideDown", 1}},
         0},
        {"keys past the last stage do not count",
         {},
         {{"status121", 2}, {"status0", 2}, {"status499_UpsideDown", 2}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        for (const Cleared& range : c.cleared) Clear(range.upsideDown, range.first, range.last);
        Store(c.stored);
        EXPECT_EQ(LevelLockChecker::ClearedCount(), c.expected);
    }
}

// The name of the stage just played is read as a number and one is added; a result outside 1 to
// 120 leads to Home. So "119" gives "120", "120" gives "Home", and "-1" gives 0, which is no
// stage. A name that fails to convert counts as 0 and leads to stage 1, with an error logged.
// Conversion takes the whole text: "12a" and " 5" fail instead of giving 12 or 5.
TEST_F(LevelLock, NextStageAtBothEndsOfTheList) {
    // BuiltLevels also limits the next stage, so it is raised to the last stage here; a lower
    // value would send "119" to Home.
    LevelLockChecker::BuiltLevels = LevelLockChecker::LastLevel;
    struct Case {
        std::string preSceneName;
        std::string next;
        bool logsConversionError;
    };
    const std::vector<Case> cases = {
        {"57", "58", false},    {"1", "2", false},          {"119", "120", false},
        {"120", "Home", false}, {"121", "Home", false},     {"0", "1", false},
        {"-1", "Home", false},  {"Editor", "1", true},      {"Home", "1", true},
        {"", "1", true},        {"12a", "1", true},         {"1_1", "1", true},
        {" 5", "1", true},      {"99999999999", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("PreSceneName \"" + c.preSceneName + "\"");
        // Created before the checker runs and anew for each row, so the log check concerns this
        // row's name alone.
        engine::LogCapture log;
        LevelLockChecker::PreSceneName = c.preSceneName;
        EXPECT_EQ(LevelLockChecker::NextSceneName(), c.next);
        EXPECT_EQ(LevelLockChecker::ExistsNextLevel(), c.next != "Home");
        // The empty test must come first, since front() on an empty vector is undefined. Only the
        // start of the first line is compared; the full wording is checked in
        // ANameThatIsNotANumberIsLoggedAndReadAsZero.
        bool logged = !log.lines().empty() && log.lines().front().starts_with("数値変換エラー");
        EXPECT_EQ(logged, c.logsConversionError);
    }
}

// With 30 stages built, the limit is BuiltLevels and not LastLevel. Stage 30 can still be reached
// from "29", but both "30" and "31" lead Home.
TEST_F(LevelLock, AfterTheLastBuiltStageTheWayGoesHome) {
    LevelLockChecker::BuiltLevels = 30;
    for (const auto& [played, next] :
         std::vector<std::pair<std::string, std::string>>{{"29", "30"}, {"30", "Home"}, {"31", "Home"}}) {
        LevelLockChecker::PreSceneName = played;
        EXPECT_EQ(LevelLockChecker::NextSceneName(), next) << played;
        EXPECT_EQ(LevelLockChecker::ExistsNextLevel(), next != "Home") << played;
    }
    // BuiltLevels is static and outlives the fixture object, so it is put back. A failed EXPECT
    // does not leave the test body, so this line is still reached.
    LevelLockChecker::BuiltLevels = LevelLockChecker::LastLevel;
}

// Conversion fails in two ways, each with its own message: text that is no integer, and digits too
// large for an int, as 99999999999 is against a 32-bit maximum of 2147483647. Both return 0.
TEST_F(LevelLock, ANameThatIsNotANumberIsLoggedAndReadAsZero) {
    struct Case {
        std::string name;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"Editor", "数値変換エラー\"Editor\" is not an integer"},
        {"UserStage", "数値変換エラー\"UserStage\" is not an integer"},
        {"99999999999", "数値変換エラー\"99999999999\" is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        EXPECT_EQ(LevelLockChecker::LevelFromName(c.name), 0);
        // Comparing the whole vector also requires that exactly one line was logged.
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    }
}

// The flags match one exact value: 2 for status3_3, and 1 for unlocked and upsideDown. Hints are a
// threshold instead, finite at 1000 and infinite from 1001. Each row checks all three answers, so
// a key that affects the wrong flag shows up too.
TEST_F(LevelLock, StoredFlags) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> stored;
        bool allUnlocked;
        bool upsideDown;
        bool infiniteHints;
    };
    const std::vector<Case> cases = {
        {"fresh install", {}, false, false, false},
        {"old all-unlocked flag", {{"status3_3", 2}}, true, false, false},
        {"old flag with another value", {{"status3_3", 1}}, false, false, false},
        {"unlock-all flag", {{"unlocked", 1}}, true, false, false},
        {"unlock-all flag with another value", {{"unlocked", 2}}, false, false, false},
        {"upside-down pass", {{"upsideDown", 1}}, false, true, false},
        {"upside-down with another value", {{"upsideDown", 2}}, false, false, false},
        {"1000 hints are finite", {{"remainHint", 1000}}, false, false, false},
        {"1001 hints are infinite", {{"remainHint", 1001}}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        Store(c.stored);
        EXPECT_EQ(LevelLockChecker::IsAllUnlockedData(), c.allUnlocked);
        EXPECT_EQ(LevelLockChecker::IsUpsideDown(), c.upsideDown);
        EXPECT_EQ(LevelLockChecker::hasInfinityHints(), c.infiniteHints);
    }
}

// Unlocking everything writes 1 for stages 1 to 499 in both passes but leaves existing higher
// statuses alone, including the odd 4. The seeded keys cover both passes, to show that a value
// kept in one does not carry over to the other.
TEST_F(LevelLock, UnlockAllKeepsClearedStagesAndReachesTheStore) {
    Store({{"status5", 2}, {"status7_UpsideDown", 2}, {"status9", 4}});
    LevelLockChecker::UnlockAllStages();

    // Reopening the store makes the checks below read what was saved to the folder, not values
    // held only in memory.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("unlocked"), 1);
    EXPECT_TRUE(LevelLockChecker::IsAllUnlockedData());
    for (int level = 1; level <= 499; ++level) {
        std::string normal = "status" + std::to_string(level);
        std::string upsideDown = normal + "_UpsideDown";
        EXPECT_EQ(PlayerPrefs::GetInt(normal), level == 5 ? 2 : level == 9 ? 4 : 1) << normal;
        EXPECT_EQ(PlayerPrefs::GetInt(upsideDown), level == 7 ? 2 : 1) << upsideDown;
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("status0"));
    EXPECT_FALSE(PlayerPrefs::HasKey("status500"));
    // Upside-down stage 119 holds 1, not 2, so stage 120 is not opened by its predecessor; the 1
    // comes from its own stored key.
    EXPECT_EQ(LevelLockChecker::StatusFromLevel(120, true), 1);
}

}  // namespace
}  // namespace game
