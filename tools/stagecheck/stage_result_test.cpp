/*
 * Pins down the verdicts of Passed and the exact text of ReportLine. Most tests start from
 * ClearedStage, a result that passes, and change only the fields under test, so a failed
 * expectation points at one rule. The report tests compare literal strings, so adding, renaming or
 * moving a key in ReportLine means updating them too.
 */
#include "tools/stagecheck/stage_result.hpp"

#include <gtest/gtest.h>

namespace tools {
namespace {

// The baseline leaves claimedStars unset and robustnessChecked false, so the star comparison is
// skipped and the report omits those keys.
StageResult ClearedStage() {
    StageResult result;
    result.stage = "7";
    result.cleared = true;
    result.stars = 3;
    result.cutsUsed = 1;
    result.possibleCut = 3;
    result.frames = 412;
    result.hash = "00000000075bcd15";
    return result;
}

TEST(ReportLine, KeepsTheFieldOrder) {
    EXPECT_EQ(ReportLine(ClearedStage()),
              R"({"stage":"7","cleared":true,"stars":3,"cutsUsed":1,"possibleCut":3,"frames":412,)"
              R"("clearsWithoutCut":false,"hash":"00000000075bcd15"})");
}

// Only the stage, the default cleared value and the error appear, because ReportLine returns
// before it writes the remaining fields.
TEST(ReportLine, ABrokenFileGivesTheError) {
    StageResult result;
    result.stage = "12";
    result.error = "content/stages/12.json: not JSON";
    EXPECT_EQ(ReportLine(result),
              R"({"stage":"12","cleared":false,"error":"content/stages/12.json: not JSON"})");
}

TEST(Passed, OnlyAClearThatNeedsACut) {
    StageResult cleared = ClearedStage();
    EXPECT_TRUE(Passed(cleared));

    StageResult notCleared = ClearedStage();
    notCleared.cleared = false;
    EXPECT_FALSE(Passed(notCleared));

    StageResult needsNoCut = ClearedStage();
    needsNoCut.clearsWithoutCut = true;
    EXPECT_FALSE(Passed(needsNoCut));

    StageResult broken = ClearedStage();
    // cleared stays true here, so the error text alone must cause the failure.
    broken.error = "missing";
    EXPECT_FALSE(Passed(broken));

    StageResult wrongStars = ClearedStage();
    wrongStars.claimedStars = 2;
    EXPECT_FALSE(Passed(wrongStars));
    wrongStars.claimedStars = 3;
    EXPECT_TRUE(Passed(wrongStars));
}

TEST(Passed, NudgeAndTimingFailuresFailUnlessTheStageIsBeingMended) {
    StageResult fragile = ClearedStage();
    fragile.robustnessChecked = true;
    fragile.timingFailures = {"cut 0 release +6"};
    EXPECT_FALSE(Passed(fragile));
    // Having "hash" directly after the timing failures also proves that no "mending" key is
    // written while the flag is false.
    EXPECT_NE(ReportLine(fragile).find(R"("nudgeFailures":[],"timingFailures":["cut 0 release +6"],"hash")"),
              std::string::npos);
    fragile.mending = true;
    EXPECT_TRUE(Passed(fragile));
    EXPECT_NE(ReportLine(fragile).find(R"("mending":true)"), std::string::npos);

    // Stars and a clear still count while a stage is being mended.
    fragile.cleared = false;
    EXPECT_FALSE(Passed(fragile));
}

// An upside-down clear passes only when it is stored under that pass's key and leaves the normal
// pass's key alone.
TEST(Passed, AnUpsideDownClearMustBeStoredInItsOwnPass) {
    struct Case {
        int stored;
        int other;
        bool passes;
    };
    // In turn: stored correctly, nothing stored, a status other than the cleared one, and a clear
    // that also shows up in the other pass.
    for (const Case c : {Case{2, 0, true}, Case{0, 0, false}, Case{1, 0, false}, Case{2, 2, false}}) {
        StageResult result = ClearedStage();
        result.upsideDown = true;
        result.storedStatus = c.stored;
        result.otherPassStatus = c.other;
        EXPECT_EQ(Passed(result), c.passes) << c.stored << " " << c.other;
    }
}

// The two status fields take the place of clearsWithoutCut, which is reported for the normal pass
// only.
TEST(ReportLine, TheUpsideDownPassSaysSoAndShowsTheStore) {
    StageResult result = ClearedStage();
    result.upsideDown = true;
    result.storedStatus = 2;
    EXPECT_EQ(ReportLine(result),
              R"({"stage":"7","upsideDown":true,"cleared":true,"stars":3,"cutsUsed":1,"possibleCut":3,)"
              R"("frames":412,"storedStatus":2,"otherPassStatus":0,"hash":"00000000075bcd15"})");
}

}  // namespace
}  // namespace tools
