/*
 * Runs RunLog::Create against real temporary folders and judges it by the path it returns and the
 * names left on disk. Start times are passed in from a fixed moment, so same-second runs, spaced
 * runs and a clock set back can be played out without waiting. Expected names are built with a
 * local copy of the stamp format, which has to stay equal to the one RunLog uses.
 */
#include "engine/app/run_log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/test_folder.hpp"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Sorted because a directory iterator gives entries in no set order; without it the comparisons
// with expected lists could fail by chance.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A fixed moment; the test reads the stamp back through the same local time the code uses.
std::chrono::system_clock::time_point Moment(int secondsLater) {
    return std::chrono::system_clock::from_time_t(1700000000) + std::chrono::seconds(secondsLater);
}

// Uses local time as the log names do, so the expected names hold in whatever time zone the test
// runs.
std::string Stamp(std::chrono::system_clock::time_point t) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

TEST(RunLog, NamesTheFileAfterTheStartInAFolderItMakes) {
    TestFolder dir;
    // The subfolder does not exist yet, so Create has to make it before it can open the file.
    std::filesystem::path folder = dir.path() / "logs";
    std::filesystem::path path = RunLog::Create(folder, "game", Moment(0));
    EXPECT_EQ(path, folder / ("game-" + Stamp(Moment(0)) + ".log"));
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(RunLog, RunsInTheSameSecondGetFilesOfTheirOwnThatSortInOrder) {
    TestFolder dir;
    std::vector<std::filesystem::path> made;
    // Offsets of 0, 100 and 200 ms fall within one second and give one stamp, so only the suffix
    // can tell the names apart. Three files stay under the default limit of five, so none is
    // removed.
    for (int i = 0; i < 3; ++i) made.push_back(RunLog::Create(dir.path(), "game", Moment(0) + 100ms * i));
    std::string stem = "game-" + Stamp(Moment(0));
    EXPECT_EQ(made[0].filename(), stem + ".log");
    EXPECT_EQ(made[1].filename(), stem + "_02.log");
    EXPECT_EQ(made[2].filename(), stem + "_03.log");
    EXPECT_EQ(Names(dir.path()),
              (std::vector<std::string>{stem + ".log", stem + "_02.log", stem + "_03.log"}));
}

TEST(RunLog, KeepsTheNewestRunsAndLeavesOtherFilesAlone) {
    TestFolder dir;
    WriteBytes(dir.path() / "notes.txt", "mine");
    // It ends in .log and its stamp is older than the others, so only the differing stem protects
    // it from removal.
    WriteBytes(dir.path() / "other-20000101-000000.log", "another program's");
    std::vector<std::string> made;
    // Steps of 61 seconds give each run its own stamp. With five kept, the sixth run removes run 0
    // and the seventh removes run 1.
    for (int run = 0; run < 7; ++run)
        made.push_back(RunLog::Create(dir.path(), "game", Moment(run * 61), 5).filename().string());
    std::vector<std::string> expected(made.end() - 5, made.end());
    expected.push_back("notes.txt");
    expected.push_back("other-20000101-000000.log");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.path()), expected);
}

TEST(RunLog, AClockSetBackNeverRemovesTheNewFile) {
    TestFolder dir;
    // Fills the folder to its limit of three with runs one, two and three hours after the base
    // moment.
    for (int run = 1; run <= 3; ++run) RunLog::Create(dir.path(), "game", Moment(run * 3600), 3);
    std::filesystem::path earlier = RunLog::Create(dir.path(), "game", Moment(0), 3);
    EXPECT_TRUE(std::filesystem::exists(earlier));
    EXPECT_EQ(Names(dir.path()).size(), 3u);
    // The new file sorts first but is left out of the candidates, so the oldest of the others, the
    // one-hour run, goes instead: 3 others + 1 new - 3 kept = 1 to remove.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / ("game-" + Stamp(Moment(3600)) + ".log")));
}

TEST(RunLog, AFolderThatCannotBeMadeGivesNoFile) {
    TestFolder dir;
    WriteBytes(dir.path() / "file", "in the way");
    // A plain file stands where a parent folder is needed, so the open fails for a reason other
    // than an existing name, and Create gives up at once instead of trying further suffixes.
    EXPECT_TRUE(RunLog::Create(dir.path() / "file" / "logs", "game", Moment(0)).empty());
}

}  // namespace
}  // namespace engine
