/*
 * Checks StageFilesIn against real files written to a test folder, comparing bare file names so
 * that the folder's own path does not matter. One test covers filtering and order, the other the
 * special case of the start screen.
 */
#include "tools/stagecheck/stage_files.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "tests/support/test_folder.hpp"

namespace tools {
namespace {

std::vector<std::string> Names(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.filename().string());
    return names;
}

TEST(StageFilesIn, NumberedStagesComeInPlayOrder) {
    engine::TestFolder folder;
    // Written out of order on purpose: as text "10" would sort before "2", so only a numeric
    // comparison gives 1, 2, 10. The contents can be "{}" because only a file with the stem
    // "Start" is opened.
    for (const char* name : {"10.json", "2.json", "1.json", "Extra.json", "notes.txt"}) {
        engine::WriteBytes(folder.path() / name, "{}");
    }
    EXPECT_EQ(Names(StageFilesIn(folder.path())),
              (std::vector<std::string>{"1.json", "2.json", "10.json", "Extra.json"}));
}

TEST(StageFilesIn, TheStartScreenOnlyWithASolution) {
    engine::Log::SetStderrEnabled(false);
    engine::TestFolder folder;
    engine::WriteBytes(folder.path() / "1.json", "{}");
    engine::WriteBytes(folder.path() / "Start.json", R"({"format": 1, "objects": [], "solution": []})");
    EXPECT_EQ(Names(StageFilesIn(folder.path())), (std::vector<std::string>{"1.json"}));

    // The same file now holds one cut, so it is listed, and it follows "1.json" because its stem
    // is not a number.
    engine::WriteBytes(folder.path() / "Start.json",
                       R"({"format": 1, "objects": [],
                           "solution": [{"press": 5, "release": 9, "from": [0, 0], "to": [1, 0]}]})");
    EXPECT_EQ(Names(StageFilesIn(folder.path())), (std::vector<std::string>{"1.json", "Start.json"}));
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace tools
