#include "tools/stagecheck/stage_result.hpp"

#include <gtest/gtest.h>

namespace tools {
namespace {

StageResult ClearedStage() {
    return {.stage = "7",
            .cleared = true,
            .stars = 3,
            .cutsUsed = 1,
            .possibleCut = 3,
            .frames = 412,
            .clearsWithoutCut = false,
            .hash = "00000000075bcd15",
            .error = {}};
}

TEST(ReportLine, KeepsTheFieldOrder) {
    EXPECT_EQ(ReportLine(ClearedStage()),
              R"({"stage":"7","cleared":true,"stars":3,"cutsUsed":1,"possibleCut":3,"frames":412,)"
              R"("clearsWithoutCut":false,"hash":"00000000075bcd15"})");
}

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
    broken.error = "missing";
    EXPECT_FALSE(Passed(broken));
}

}  // namespace
}  // namespace tools
