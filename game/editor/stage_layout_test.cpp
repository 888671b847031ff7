/*
 * Checks the layout reader on hand-written JSON and the writer by reading its output back. A table
 * of layouts compares how many records ReadLayout keeps, its first problem and its newer-version
 * flag; the single tests look at narrowing, the wording of a problem, the widening of floats and
 * the string conversion. Inputs go through json::parse, so a number arrives as an integer or a
 * double just as its text spells it.
 */
#include "game/editor/stage_layout.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {
namespace {

using nlohmann::json;

// One layout text and what ReadLayout must make of it.
struct LayoutCase {
    const char* label;
    // Must be valid JSON, since json::parse throws on anything else before ReadLayout is reached.
    const char* layout;
    int records;
    // The first problem's record and field; record -2 when there is none.
    int problemRecord;
    // A -1 means the record as a whole; without a problem the value is not compared.
    int problemField;
    bool newer;
};

class LayoutReadTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutReadTest, KeepsUsableRecordsAndNamesTheOthers) {
    const LayoutCase& c = GetParam();
    const LayoutReadResult result = ReadLayout(json::parse(c.layout));
    EXPECT_EQ(static_cast<int>(result.records.size()), c.records);
    EXPECT_EQ(result.madeByNewerVersion, c.newer);
    // The marker is -2 because -1 is already taken by a problem with the layout itself, as in
    // not_a_list.
    if (c.problemRecord == -2) {
        // gtest evaluates the streamed text only when the check fails, and then there is a front
        // element to describe.
        EXPECT_TRUE(result.problems.empty()) << DescribeProblem(result.problems.front());
    } else {
        // ASSERT, because front() on an empty list is undefined.
        ASSERT_FALSE(result.problems.empty());
        EXPECT_EQ(result.problems.front().record, c.problemRecord);
        EXPECT_EQ(result.problems.front().field, c.problemField);
    }
}

// Cases sit on both sides of each limit: 8 numbers pass and 7 do not, scales 0.1 and 200 pass
// while 0.05 and 300 do not. A good record after the bad one shows whether reading went on:
// seven_numbers still keeps the one that follows, while shape_fifty keeps just the one before.
INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutReadTest,
    ::testing::Values(
        LayoutCase{"empty", "[]", 0, -2, -1, false},
        LayoutCase{"one_ball", "[[-1, 1.5, -3.25, 0, 5, 0, 1, 1, 1, 1]]", 1, -2, -1, false},
        LayoutCase{"eight_numbers", "[[10, 0, 0, 0, 0, 0, 1, 1]]", 1, -2, -1, false},
        LayoutCase{"nine_numbers", "[[10, 0, 0, 0, 0, 0, 1, 1, 2]]", 1, -2, -1, false},
        LayoutCase{"seven_numbers", "[[10, 0, 0, 0, 0, 0, 1], [0, 0, 0, 0, 0, 0, 1, 1]]", 1, 0, -1, false},
        LayoutCase{"third_has_eleven",
                   "[[0,0,0,0,0,0,1,1,1,1], [10,0,0,0,0,0,1,1,1,1], [10,0,0,0,0,0,1,1,1,1,0], "
                   "[10,0,0,0,0,0,1,1,1,1]]",
                   2, 2, -1, true},
        LayoutCase{"shape_fifty", "[[10,0,0,0,0,0,1,1,1,1], [50,0,0,0,0,0,1,1,1,1], [0,0,0,0,0,0,1,1,1,1]]",
                   1, 1, 0, true},
        LayoutCase{"text_in_scale", "[[10,0,0,0,0,0,1,1,\"big\",1], [0,0,0,0,0,0,1,1,1,1]]", 1, 0, 8, false},
        // A scale the physics cannot hold is refused where it enters, not left to abort the game.
        LayoutCase{"zero_scale", "[[10,0,0,0,0,0,1,1,0,1], [0,0,0,0,0,0,1,1,1,1]]", 1, 0, 8, false},
        LayoutCase{"negative_scale", "[[10,0,0,0,0,0,1,1,1,-2]]", 0, 0, 9, false},
        LayoutCase{"sliver_scale", "[[10,0,0,0,0,0,1,1,0.05,1]]", 0, 0, 8, false},
        LayoutCase{"giant_scale", "[[10,0,0,0,0,0,1,1,1,300]]", 0, 0, 9, false},
        LayoutCase{"scale_at_the_limits", "[[10,0,0,0,0,0,1,1,0.1,200]]", 1, -2, -1, false},
        LayoutCase{"huge_position", "[[10,0,1e300,0,0,0,1,1,1,1]]", 0, 0, 2, false},
        LayoutCase{"huge_shape", "[[-1e300,0,0,0,0,0,1,1,1,1]]", 0, 0, 0, false},
        LayoutCase{"shape_not_whole", "[[10.9,0,0,0,0,0,1,1,1,1]]", 0, 0, 0, false},
        LayoutCase{"half_shape", "[[0.5,0,0,0,0,0,1,1,1,1], [0,0,0,0,0,0,1,1,1,1]]", 1, 0, 0, false},
        LayoutCase{"negative_half_shape", "[[-0.5,0,0,0,0,0,1,1,1,1]]", 0, 0, 0, false},
        LayoutCase{"shape_as_whole_double", "[[10.0,0,0,0,0,0,1,1,1,1]]", 1, -2, -1, false},
        LayoutCase{"shape_past_fifty_not_whole", "[[57.5,0,0,0,0,0,1,1,1,1], [0,0,0,0,0,0,1,1,1,1]]", 1, 0, 0,
                   false},
        LayoutCase{"record_not_a_list", "[{\"x\": 1}, [0,0,0,0,0,0,1,1,1,1]]", 1, 0, -1, false},
        LayoutCase{"not_a_list", "{\"objects\": []}", 0, -1, -1, false}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.label); });

// The ten values all differ, so two swapped fields would show. The weight of -1.5 must become -1,
// which tells truncation from rounding down to -2.
TEST(LayoutRead, NarrowsEachFieldAsTheGameUsesIt) {
    const LayoutReadResult result =
        ReadLayout(json::parse("[[10, 0.1, -2, 330.5, 7.8, -45, -1.5, 2, 3, 0.7]]"));
    ASSERT_EQ(result.records.size(), 1u);
    const ObjRecordValues& r = result.records[0];
    EXPECT_EQ(r.shapeIndex, 10);
    // Compared with the float 0.1f; the double 0.1 is a different number and would not be equal.
    EXPECT_EQ(r.x, 0.1f);
    EXPECT_EQ(r.y, -2.0f);
    EXPECT_EQ(r.rotation, 330.5f);
    EXPECT_EQ(r.drawOrder, 7);
    EXPECT_EQ(r.speed, -45.0f);
    EXPECT_EQ(r.weight, -1);
    EXPECT_EQ(r.layerIndex, 2);
    ASSERT_TRUE(r.scale.has_value());
    EXPECT_EQ((*r.scale)[0], 3.0f);
    EXPECT_EQ((*r.scale)[1], 0.7f);
}

TEST(LayoutRead, ProblemsSayWhichRecordAndField) {
    const LayoutReadResult result =
        ReadLayout(json::parse("[[0,0,0,0,0,0,1,1,1,1], [10,0,0,0,0,0,1,1,\"big\",1]]"));
    ASSERT_EQ(result.problems.size(), 1u);
    // The offending element is quoted as JSON text, so a string keeps its quotes in the message.
    EXPECT_EQ(DescribeProblem(result.problems[0]), "record 1, field \"scale x\": \"big\" is not a number");
}

TEST(LayoutWrite, StoresEveryNumberAsADoubleThatReadsBack) {
    const std::vector<ObjRecord> layout = {
        {-1, 1.5, -3.25, 0, 5, 0, 1, 1, 1, 1},
        {10, static_cast<double>(0.1f), 2, 330, 3, -90, 2, 2, 3, 0.7},
    };
    const json stored = Utility::DoubleArrayListToArrayList(layout);
    // The ".0" proves that whole numbers are held as doubles; an integer would print as -1.
    EXPECT_EQ(stored[0].dump(), "[-1.0,1.5,-3.25,0.0,5.0,0.0,1.0,1.0,1.0,1.0]");
    // A single-precision 0.1 is widened, not rounded to the double nearest 0.1.
    EXPECT_EQ(stored[1][1].get<double>(), static_cast<double>(0.1f));
    // Proves that the check above can tell the two apart: 0.1f widened is about 0.1000000015.
    EXPECT_NE(stored[1][1].get<double>(), 0.1);

    // Passes through text and not just the JSON value, so the printed digits are tested as well.
    const LayoutReadResult back = ReadLayout(json::parse(stored.dump()));
    ASSERT_EQ(back.records.size(), 2u);
    EXPECT_EQ(back.records[1].x, 0.1f);
    EXPECT_EQ(back.records[1].rotation, 330.0f);
    EXPECT_EQ(back.records[1].speed, -90.0f);
}

TEST(LayoutUtility, ListsBecomeTheirStringForms) {
    // The expected 5 and true carry no quotes either, so the result does not show which elements
    // were strings.
    EXPECT_EQ(Utility::ArrayListToStringList(json::parse(R"(["abc", 5, 1.5, true])")),
              (std::vector<std::string>{"abc", "5", "1.5", "true"}));
}

}  // namespace
}  // namespace game
