/*
 * Pins down how stage text is read, written and saved. Broken texts run through ParseStageFile in
 * one parameterized test that looks at the log and at how many objects survive; single tests then
 * cover a good file, a missing one, a round trip through WriteStageFile and saves to disk. What
 * was logged is read from a LogCapture. The tests that provoke problems switch stderr logging off
 * and on again through a static call, so each of them has to restore it for the tests that follow.
 */
#include "game/editor/stage_file.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

// Two usable records without surrounding brackets, so that a case can append more after a comma.
// They take indices 0 and 1, which is why the first record a case adds is reported as "record 2".
constexpr const char* kBalls = "[-1, -5, 10, 0, 1, 0, 1, 1, 2, 2], [-2, 5, 10, 0, 2, 0, 1, 1, 2, 2]";

// Wraps the records in a file whose other fields are good, so a case built with it has its fault
// in the objects alone. The text is only joined, never checked, so damaged records pass through
// unchanged.
std::string Stage(const std::string& objects) {
    return R"({"format": 1, "possibleCut": 3, "fadeFragments": true, "isFirstScene": false, "objects": [)" +
           objects + "]}";
}

// One damaged text, the log line it must cause and what must survive of it.
struct BrokenCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores; gtest rejects other names.
    const char* label;
    std::string text;
    // Every part must appear in one logged line.
    std::vector<std::string> line;
    // A record left out costs one object, a record from a newer version costs itself and all that
    // follow, and a text unusable as a whole leaves 0.
    size_t objects;
};

class StageFileBrokenTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    // gtest runs this even when a fatal check has ended the test body early, so stderr logging
    // comes back in that case too.
    void TearDown() override { engine::Log::SetStderrEnabled(true); }
};

TEST_P(StageFileBrokenTest, LogsWhereAndKeepsTheRest) {
    const BrokenCase& c = GetParam();
    // Has to exist before the parse, since it is the parse that logs.
    engine::LogCapture log;
    const StageFile file = ParseStageFile(c.text, "stages/9.json");
    EXPECT_TRUE(file.hadProblems);
    EXPECT_EQ(file.objects.size(), c.objects);
    bool found = false;
    for (const std::string& logged : log.lines()) {
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix: the line must open with the name handed to ParseStageFile.
        bool all = logged.rfind("stages/9.json: ", 0) == 0;
        // The parts must all be in the same line; parts spread over two lines do not count, so the
        // flag starts afresh with each line.
        for (const std::string& part : c.line) all = all && logged.find(part) != std::string::npos;
        found = found || all;
    }
    EXPECT_TRUE(found) << "no line with all of: " << ::testing::PrintToString(c.line)
                       << "\nlogged: " << ::testing::PrintToString(log.lines());
}

// The counts show how far each fault reaches. In eleven_numbers reading stops at record 2, so the
// good record after it is lost and 2 remain; in shape_not_whole only record 2 is dropped, and the
// good one after it makes 3. 1e39 fits a double and costs one record, while 1e400 fails in the
// JSON parser and leaves 0. Cases whose only object has shape -2 lack a Ball_A as well, so they
// may log more than the line asked for.
INSTANTIATE_TEST_SUITE_P(
    StageFile, StageFileBrokenTest,
    ::testing::Values(
        BrokenCase{"not_json", "{\"format\": 1, \"objects\": [", {"is not JSON"}, 0},
        BrokenCase{"not_an_object", "[1, 2]", {"not a stage"}, 0},
        BrokenCase{"newer_format",
                   R"({"format": 2, "objects": [[-2, 0, 0, 0, 0, 0, 1, 1]]})",
                   {"field \"format\" is 2"},
                   0},
        BrokenCase{"no_format", R"({"objects": []})", {"field \"format\""}, 0},
        BrokenCase{
            "eleven_numbers",
            Stage(std::string(kBalls) + ", [10, 0, 0, 0, 0, 0, 1, 1, 1, 1, 7], [0, 0, 0, 0, 0, 0, 1, 1]"),
            {"record 2", "has 11 numbers", "newer version"},
            2},
        BrokenCase{"shape_from_newer_version",
                   Stage(std::string(kBalls) + ", [57, 0, 0, 0, 0, 0, 1, 1, 1, 1]"),
                   {"record 2", "field \"shape index\"", "newer version"},
                   2},
        BrokenCase{"unknown_shape",
                   Stage(std::string(kBalls) + ", [7, 0, 0, 0, 0, 0, 1, 1, 1, 1], [0, 0, 0, 0, 0, 0, 1, 1]"),
                   {"record 2", "field \"shape index\"", "no template", "left out"},
                   3},
        BrokenCase{"huge_number",
                   Stage(std::string(kBalls) + ", [10, 0, 0, 0, 0, 0, 1, 1, 1e39, 1]"),
                   {"record 2", "field \"scale x\"", "out of range"},
                   2},
        BrokenCase{"number_beyond_a_double",
                   Stage(std::string(kBalls) + ", [10, 0, 0, 0, 0, 0, 1, 1, 1e400, 1]"),
                   {"cannot be read", "number overflow parsing '1e400'", "the stage is empty"},
                   0},
        BrokenCase{
            "shape_not_whole",
            Stage(std::string(kBalls) + ", [0.5, 0, 0, 0, 0, 0, 1, 1, 1, 1], [0, 0, 0, 0, 0, 0, 1, 1]"),
            {"record 2", "field \"shape index\"", "0.5 is not a whole number", "left out"},
            3},
        BrokenCase{"text_for_a_number",
                   Stage(std::string(kBalls) + ", [10, \"NaN\", 0, 0, 0, 0, 1, 1, 1, 1]"),
                   {"record 2", "field \"position x\"", "not a number"},
                   2},
        BrokenCase{
            "short_record", Stage(std::string(kBalls) + ", [10, 0, 0]"), {"record 2", "has 3 numbers"}, 2},
        BrokenCase{"no_ball_b",
                   Stage("[-1, -5, 10, 0, 1, 0, 1, 1, 2, 2], [10, 0, 0, 0, 0, 0, 1, 1, 1, 1]"),
                   {"no \"Ball_B\""},
                   2},
        BrokenCase{"no_ball_a",
                   Stage("[-2, 5, 10, 0, 2, 0, 1, 1, 2, 2], [10, 0, 0, 0, 0, 0, 1, 1, 1, 1]"),
                   {"no \"Ball_A\" (shape -1) among the objects; the stage cannot be cleared"},
                   2},
        BrokenCase{"budget_not_a_count",
                   R"({"format": 1, "possibleCut": "three", "objects": [[-2, 0, 0, 0, 0, 0, 1, 1]]})",
                   {"field \"possibleCut\""},
                   1},
        BrokenCase{
            "hint_line_short",
            R"({"format": 1, "possibleCut": 3, "objects": [[-2, 0, 0, 0, 0, 0, 1, 1]], "hint": [[0, 1, 2]]})",
            {"hint, line 0"},
            1},
        BrokenCase{"solution_released_first",
                   R"({"format": 1, "possibleCut": 3, "objects": [[-2, 0, 0, 0, 0, 0, 1, 1]],
                       "solution": [{"press": 30, "release": 10, "from": [0, 0], "to": [1, 1]}]})",
                   {"solution, cut 0", "field \"release\""},
                   1}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.label); });

// The settings differ from the defaults in StageFile, 5 against 3 and true against false, so a
// reader that skipped one of them would fail here.
TEST(StageFile, ReadsEveryPartOfAGoodFile) {
    const StageFile file = ParseStageFile(
        R"({"format": 1, "possibleCut": 5, "fadeFragments": true, "isFirstScene": true,
            "objects": [[-1, -5, 10, 0, 1, 0, 1, 1, 2, 2], [-2, 5, 10, 0, 2, 0, 1, 1, 2, 2]],
            "hint": [[-10, 0, 10, 0.5]],
            "solution": [{"press": 60, "release": 90, "from": [-10, 0], "to": [10, 0.5]}]})",
        "good.json");
    EXPECT_FALSE(file.hadProblems);
    EXPECT_EQ(file.possibleCut, 5);
    EXPECT_TRUE(file.fadeFragments);
    EXPECT_TRUE(file.isFirstScene);
    // ASSERT, because the indexing that follows would run past the end of a shorter list.
    ASSERT_EQ(file.objects.size(), 2u);
    EXPECT_EQ(file.objects[1].shapeIndex, -2);
    ASSERT_EQ(file.hint.size(), 1u);
    EXPECT_EQ(file.hint[0].to.y, 0.5f);
    ASSERT_EQ(file.solution.size(), 1u);
    EXPECT_EQ(file.solution[0].release, 90);
    EXPECT_EQ(file.solution[0].from.x, -10.0f);
}

// A file that cannot be opened still yields a StageFile; hadProblems is what tells it from a stage
// that was read well.
TEST(StageFile, AMissingFileIsNamed) {
    engine::Log::SetStderrEnabled(false);
    engine::LogCapture log;
    const StageFile file = ReadStageFile("/nonexistent/stages/4.json");
    engine::Log::SetStderrEnabled(true);
    EXPECT_TRUE(file.hadProblems);
    EXPECT_TRUE(file.objects.empty());
    EXPECT_TRUE(log.Contains("/nonexistent/stages/4.json: cannot be opened; the stage is empty"));
}

// Every field a file holds comes back from its written text, floats to the last bit.
TEST(StageFile, WritesWhatItReadsBack) {
    StageFile original;
    // Multi-byte letters and embedded quotes: unescaped quotes would end the JSON string early.
    original.title = "ふたつの玉 \"quoted\"";
    original.possibleCut = 7;
    original.fadeFragments = true;
    // Both balls are present because a file without one reads back with hadProblems set. Values
    // such as 0.1f and 329.93f have no short exact decimal form, so a writer that cut digits would
    // be caught.
    original.objects = {
        {-1, 1.5f, -3.25f, 0.0f, 5, 0.0f, 1, 1, std::array<float, 2>{2.0f, 2.0f}},
        {-2, 0.1f, 10.3f, 329.93f, 6, 0.0f, 3, 1, std::array<float, 2>{2.0f, 2.0f}},
        {1, -2.7f, 4.0f, 29.93f, 2, 45.5f, 1, 1, std::array<float, 2>{1.0f, 1.0f}},
        {12, 3.3f, -7.1f, 59.93f, 9, 0.0f, 4, 2, std::array<float, 2>{1.2f, 0.6f}},
    };
    original.hint = {{{-10.0f, 0.1f}, {10.0f, 0.5f}}};
    original.solution = {{60, 90, {-10.25f, 0.3f}, {10.0f, 0.7f}}, {120, 140, {1.0f, 2.0f}, {3.0f, 4.0f}}};
    original.checks = {{"cleared", true, ""}, {"no_cut", false, "\"Ball_A\" reaches \"Ball_B\" with no cut"}};

    const std::string text = WriteStageFile(original);
    const StageFile read = ParseStageFile(text, "draft.json");
    EXPECT_FALSE(read.hadProblems);
    EXPECT_EQ(read.title, original.title);
    EXPECT_EQ(read.possibleCut, 7);
    EXPECT_TRUE(read.fadeFragments);
    EXPECT_FALSE(read.isFirstScene);
    ASSERT_EQ(read.objects.size(), original.objects.size());
    for (size_t i = 0; i < read.objects.size(); ++i) {
        // ObjRecordValues has no comparison of its own, so both sides go through ToRecord.
        // Widening a float to double is exact, so equal records mean equal numbers; only a missing
        // scale would pass for 1, 1.
        EXPECT_EQ(ToRecord(read.objects[i]), ToRecord(original.objects[i])) << "object " << i;
    }
    ASSERT_EQ(read.hint.size(), 1u);
    EXPECT_EQ(read.hint[0].from.y, 0.1f);
    ASSERT_EQ(read.solution.size(), 2u);
    EXPECT_EQ(read.solution[0].press, 60);
    EXPECT_EQ(read.solution[0].from.x, -10.25f);
    EXPECT_EQ(read.solution[0].from.y, 0.3f);
    EXPECT_EQ(read.solution[1].to.y, 4.0f);
    EXPECT_EQ(read.checks, original.checks);
    // Written again, the text is the same: nothing drifts from save to save.
    EXPECT_EQ(WriteStageFile(read), text);
}

// The first save has to make the drafts folder, the second has to replace a file that is already
// there.
TEST(StageFile, SavesAtomicallyIntoAFolderItMakes) {
    engine::TestFolder folder;
    const std::string path = (folder.path() / "drafts" / "draft.json").string();
    StageFile file;
    file.title = "first";
    ASSERT_TRUE(SaveStageFile(path, file));
    file.title = "second";
    ASSERT_TRUE(SaveStageFile(path, file));
    EXPECT_EQ(ReadStageFile(path).title, "second");
    // Nothing is left beside it.
    int entries = 0;
    // The iterator skips "." and "..", so a temporary file left by either save would raise the
    // count to 2.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path() / "drafts"))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(StageFile, AnUnwritablePlaceIsReported) {
    engine::Log::SetStderrEnabled(false);
    engine::LogCapture log;
    std::string error;
    // New folders cannot be made under /proc on Linux, not even by root, so the save fails whoever
    // runs the test.
    EXPECT_FALSE(SaveStageFile("/proc/kerfwell/drafts/draft.json", StageFile{}, &error));
    // Restored before the checks, since the ASSERT below returns from the test when it fails and
    // would leave stderr off.
    engine::Log::SetStderrEnabled(true);
    EXPECT_FALSE(error.empty());
    // One failed save gives exactly one log line, not one for the folder and another for the file.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("/proc/kerfwell/drafts/draft.json: the stage cannot be saved: ", 0), 0u)
        << log.lines()[0];
}

}  // namespace
}  // namespace game
