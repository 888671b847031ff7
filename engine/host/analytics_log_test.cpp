/*
 * Runs AnalyticsLog against a file in a test folder and reads the file back as one JSON record per
 * line. The fixture gives each test a folder and a log of its own, while the runtime supplies the
 * frame number and scene for the records. Two tests start from trouble: a file that already holds
 * broken content, and a path where no folder can be made.
 */
#include "engine/host/analytics_log.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace engine {
namespace {

class AnalyticsLogTest : public RuntimeTest {
protected:
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        std::istringstream in(ReadBytes(log.file()));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    TestFolder folder;
    // The folder has to be declared first, since members are built in that order and this one
    // takes its path.
    AnalyticsLog log{folder.path() / "data"};
};

TEST_F(AnalyticsLogTest, EachLevelCallIsALineWithTheLevelAsPassedTheSceneAndTheFrame) {
    runtime.RegisterScene("12", [](Scene&) {});
    runtime.LoadScene("12");
    Frames(3);
    log.StartLevel("lvl12");
    Frames(2);
    log.FinishLevel("lvl 12");
    // The quotes and the line feed have to be escaped in the file, or this record would break over
    // two lines and the count of three would be wrong.
    log.FailLevel("lvl \"12\"\n\u30b9");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    struct Expected {
        const char* event;
        const char* level;
        int frame;
    };
    // Three frames pass before the first call and two more before the others, so the last two
    // records share frame 5.
    const Expected expected[] = {
        {"startLevel", "lvl12", 3}, {"finishLevel", "lvl 12", 5}, {"failLevel", "lvl \"12\"\n\u30b9", 5}};
    for (size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json record = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(record["event"], expected[i].event);
        EXPECT_EQ(record["level"], expected[i].level);
        EXPECT_EQ(record["scene"], "12");
        EXPECT_EQ(record["frame"], expected[i].frame);
    }
}

TEST_F(AnalyticsLogTest, AHapticPulseIsLoggedAndRecorded) {
    LogCapture capture;
    Frames(7);
    log.HapticPulse();
    EXPECT_TRUE(capture.Contains("haptic pulse"));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    const nlohmann::json record = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(record["event"], "haptic");
    EXPECT_EQ(record["frame"], 7);
    EXPECT_FALSE(record.contains("level"));
}

TEST_F(AnalyticsLogTest, ANamedEventCarriesItsParameters) {
    log.Event("LevelPer10_1st", {{"3level_id_per10", 7}});
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    const nlohmann::json record = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(record["event"], "LevelPer10_1st");
    EXPECT_EQ(record["params"]["3level_id_per10"], 7);
    EXPECT_FALSE(record.contains("level"));
}

TEST_F(AnalyticsLogTest, ABrokenFileIsOnlyAppendedTo) {
    for (const std::string& broken :
         {std::string("{\"event\": \"startLe"), std::string("\x01\xff not json\n")}) {
        SCOPED_TRACE(broken);
        std::filesystem::create_directories(log.file().parent_path());
        WriteBytes(log.file(), broken);
        log.StartLevel("lvl1");
        log.FailLevel("lvl 1");
        const std::string bytes = ReadBytes(log.file());
        ASSERT_TRUE(bytes.starts_with(broken)) << "what was there stays as it was";
        std::vector<std::string> lines = Lines();
        // The unfinished first text has no line feed, so the log has to begin a new line before
        // its records; with two records that makes at least three lines.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(nlohmann::json::parse(lines[lines.size() - 2])["level"], "lvl1");
        EXPECT_EQ(nlohmann::json::parse(lines.back())["level"], "lvl 1");
    }
}

TEST_F(AnalyticsLogTest, AnUnwritableFolderIsLoggedOnceAndTheGameGoesOn) {
    LogCapture capture;
    // A plain file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user has.
    WriteBytes(folder.path() / "file", "");
    AnalyticsLog nowhere(folder.path() / "file" / "data");
    nowhere.StartLevel("lvl1");
    nowhere.FinishLevel("lvl 1");
    EXPECT_EQ(capture.Count("analytics cannot be written to " + nowhere.file().string()), 1);
}

}  // namespace
}  // namespace engine
