/*
 * Pins the text of the preference keys and the values read while they are absent. The expected
 * strings are literals instead of the constants under test, so an edit to a constant fails here
 * before it can cut players off from their saves. No store is opened, since only constants and
 * string joining are involved.
 */
#include "game/save/pref_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// The keys are what existing saves hold, odd spellings included; a tidier name would lose them.
TEST(PrefKeys, FixedKeysAndTheirAbsentValues) {
    struct Case {
        IntPref pref;
        std::string key;
        int absent;
    };
    using namespace pref_keys;
    // Holds the int keys only, as IntPref and StringPref are separate types; the text keys are
    // compared below the loop. A new int key needs its own row to be covered.
    const std::vector<Case> cases = {
        {kUnlocked, "unlocked", 0},
        {kStatus3_3, "status3_3", 0},
        {kStatus1_1, "status1_1", 0},
        {kUnlockLevel, "UnlockLevel", 0},
        {kNowIndex, "nowIndex", 0},
        {kUpsideDown, "upsideDown", 0},
        {kCamPosiData, "camPosiData", 0},
        {kCoinsAmount, "CoinsAmount", 0},
        {kRemainHint, "remainHint", 1},
        {kFlagShowAlertSkip, "flag_ShowAlert_Skip", 0},
        {kFlagShowAlertFreeHint, "flag_ShowAlert_FreeHint", 0},
        {kIndexSelectedBall, "index_SelectedBall", 0},
        {kShared, "shared", 0},
        {kSignNum, "signNum", 0},
        {kSignStatus, "SignStatus", 0},
        {kTodayID, "TodayID", 0},
        {kPageIndex, "pageIndex", -1},
        {kIsEnabledBGM, "isEnabledBGM", 0},
        {kIsEnabledSE, "isEnabledSE", 0},
        {kIsMute, "isMute", 0},
        {kIsNoVibe, "isNoVibe", 0},
        {kEditorTutorial, "EditorTutorial", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.pref.key, c.key);
        // The absent value matters as much as the key: if remainHint fell back to 0, a fresh
        // install would start without its one hint.
        EXPECT_EQ(c.pref.absent, c.absent);
    }
    EXPECT_EQ(kPreStageIndex.key, "preStageIndex");
    EXPECT_EQ(kSignData.key, "signData");
    EXPECT_EQ(kUserID.key, "user_ID");
    EXPECT_EQ(kUserPASS.key, "user_PASS");
    // kSignData is left out because its absent value is a date, not empty text.
    for (StringPref empty : {kPreStageIndex, kUserID, kUserPASS}) EXPECT_EQ(empty.absent, "") << empty.key;
}

// Covers both StatusKey overloads, which must agree on the format, and shows that the pass suffix
// follows the number: 120 upside-down gives status120_UpsideDown. The space in "Scroll View" is
// kept as it is.
TEST(PrefKeys, FormedKeysAppendWithoutASeparator) {
    using namespace pref_keys;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {StatusKey("7", false), "status7"},   {StatusKey("7", true), "status7_UpsideDown"},
        {StatusKey(120, false), "status120"}, {StatusKey(120, true), "status120_UpsideDown"},
        {StarLevelKey("12"), "StarLevel12"},  {CurStarLevelKey("12"), "CurStarLevel12"},
        {HaveHintKey("12"), "HaveHint12"},    {ShowedPleaseReviewKey("12"), "showedPleaseReview12"},
        {BallStatusKey(3), "status_ball3"},   {ScrollRectXKey("Scroll View"), "scrpllRectX_Scroll View"},
    };
    for (const auto& [formed, expected] : cases) EXPECT_EQ(formed, expected);
}

}  // namespace
}  // namespace game
