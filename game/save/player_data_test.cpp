/*
 * Tests PlayerData against a real PlayerPrefs store, taking the two directions apart. Writes go
 * through the setters and are read back as raw keys, while reads start from raw keys and go
 * through the getters; a setter and getter sharing the same wrong key would pass a simple round
 * trip. Further tests cover absent values, the best star rating, the sign-in status and key
 * deletion.
 */
#include "game/save/player_data.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.hpp"
#include "game/save/level_lock_checker.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::PlayerPrefs;

// SetUp opens the store inside folder and TearDown closes it before folder is destroyed, so a test
// starts and ends with its own open store.
class PlayerDataStore : public engine::RuntimeTest {
protected:
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(folder.path())); }
    void TearDown() override { PlayerPrefs::Close(); }

    engine::TestFolder folder;
};

// Nothing is written first, so these are the values given for absent keys. Most are 0; the hint
// count starts at 1 and the page index at -1, which no plain zero default would give.
TEST_F(PlayerDataStore, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(PlayerData::GetCoinsAmount(), 0);
    EXPECT_EQ(ReadPref(pref_keys::kRemainHint), 1);
    EXPECT_FALSE(LevelLockChecker::hasInfinityHints());
    EXPECT_EQ(ReadPref(pref_keys::kIndexSelectedBall), 0);
    EXPECT_EQ(ReadPref(pref_keys::kPageIndex), -1);
    EXPECT_EQ(PlayerData::GetStarLevel("1"), 0);
    EXPECT_EQ(PlayerData::GetCurLevelStarLevel("1"), 0);
    EXPECT_EQ(PlayerData::GetHaveHint("1"), 0);
    EXPECT_EQ(PlayerData::GetSignNum(), 0);
    EXPECT_EQ(PlayerData::GetTodayID(), 0);
    EXPECT_FALSE(PlayerData::GetSignStatus());
    EXPECT_EQ(PlayerData::GetUnlockLevel(), 0);
}

// The per-stage rows also fix the joined form: stage "12" must end up under HaveHint12.
TEST_F(PlayerDataStore, WritesUnderTheStoredKeys) {
    struct Case {
        const char* key;
        // Wraps the setter call, so that setters with different parameters fit in one table.
        std::function<void()> write;
        int stored;
    };
    const std::vector<Case> cases = {
        {"CoinsAmount", [] { PlayerData::SetCoinsAmount(17); }, 17},
        {"TodayID", [] { PlayerData::SetTodayID(4); }, 4},
        {"signNum", [] { PlayerData::SetSignNum(6); }, 6},
        {"HaveHint12", [] { PlayerData::SetHaveHint("12", 1); }, 1},
        {"UnlockLevel", [] { PlayerData::SetUnlockLevel(31); }, 31},
        {"CurStarLevel5", [] { PlayerData::SetCurLevelStarLevel("5", 2); }, 2},
        {"StarLevel5", [] { PlayerData::SetStarLevel("5", 3); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        PlayerPrefs::DeleteAll();
        c.write();
        // The fallback of -100 matches no expected value, so a setter that wrote to another key is
        // caught instead of passing on a default.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -100), c.stored);
    }
}

// The values are written without the setters and mostly differ from one another, so a getter
// reading a neighbouring key is likely to fail.
TEST_F(PlayerDataStore, ReadsTheStoredKeys) {
    PlayerPrefs::SetInt("CoinsAmount", 9);
    PlayerPrefs::SetInt("StarLevel8", 2);
    PlayerPrefs::SetInt("CurStarLevel8", 1);
    PlayerPrefs::SetInt("HaveHint8", 1);
    PlayerPrefs::SetInt("TodayID", 3);
    PlayerPrefs::SetInt("signNum", 2);
    PlayerPrefs::SetInt("UnlockLevel", 44);
    EXPECT_EQ(PlayerData::GetCoinsAmount(), 9);
    EXPECT_EQ(PlayerData::GetStarLevel("8"), 2);
    EXPECT_EQ(PlayerData::GetCurLevelStarLevel("8"), 1);
    EXPECT_EQ(PlayerData::GetHaveHint("8"), 1);
    EXPECT_EQ(PlayerData::GetTodayID(), 3);
    EXPECT_EQ(PlayerData::GetSignNum(), 2);
    EXPECT_EQ(PlayerData::GetUnlockLevel(), 44);
}

// The latest rating follows the new result, while the best becomes the larger of old and new. From
// a best of 3, a 2 gives latest 2 and best 3; from a best of 1, a 3 gives 3 and 3.
TEST_F(PlayerDataStore, AWorseClearNeverLowersTheBest) {
    struct Case {
        std::optional<int> best;
        int stars;
        int expectedCurrent;
        int expectedBest;
    };
    const std::vector<Case> cases = {
        {std::nullopt, 2, 2, 2}, {3, 2, 2, 3}, {2, 2, 2, 2}, {1, 3, 3, 3}, {3, 1, 1, 3},
        {std::nullopt, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "best " << c.best.value_or(-1) << ", new " << c.stars);
        PlayerPrefs::DeleteAll();
        // Without a best the key stays absent, which is the first clear of a stage. The -1 in the
        // trace above is only a label and is not stored.
        if (c.best) PlayerPrefs::SetInt("StarLevel7", *c.best);
        PlayerData::SetStarLevel("7", c.stars);
        EXPECT_EQ(PlayerPrefs::GetInt("CurStarLevel7"), c.expectedCurrent);
        EXPECT_EQ(PlayerPrefs::GetInt("StarLevel7"), c.expectedBest);
    }
}

// The rule holds on both sides: the setter turns 2 and -1 into 0, and the getter compares with 1
// again.
TEST_F(PlayerDataStore, SignStatusIsTakenOnlyForOne) {
    struct Case {
        int status;
        int stored;
    };
    for (Case c : std::vector<Case>{{1, 1}, {0, 0}, {2, 0}, {-1, 0}}) {
        SCOPED_TRACE(c.status);
        PlayerData::SetSignStatus(c.status);
        EXPECT_EQ(PlayerPrefs::GetInt("SignStatus", -100), c.stored);
        EXPECT_EQ(PlayerData::GetSignStatus(), c.stored == 1);
    }
    // Bypasses the setter, which would have stored 0, to reach the getter's own comparison.
    PlayerPrefs::SetInt("SignStatus", 2);
    EXPECT_FALSE(PlayerData::GetSignStatus()) << "a stored value other than 1 is not taken";
}

TEST_F(PlayerDataStore, DeleteKeyForgetsTheKey) {
    PlayerPrefs::SetInt("signNum", 7);
    PlayerPrefs::SetString("signData", "2024-05-14T23:00:00");
    PlayerData::DeleteKey("signNum");
    PlayerData::DeleteKey("signData");
    EXPECT_FALSE(PlayerPrefs::HasKey("signNum"));
    EXPECT_FALSE(PlayerPrefs::HasKey("signData"));
    // With the key gone, the getter returns the default text of kSignData rather than an empty
    // string.
    EXPECT_EQ(PlayerData::GetSignData(), "0001-01-01T00:00:00");
}

}  // namespace
}  // namespace game
