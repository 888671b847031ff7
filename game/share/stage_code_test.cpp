/*
 * Checks that stages survive the trip through MakeStageCode and ReadStageCode, and that altered or
 * unacceptable codes are refused with a reason. Stages are compared by the text WriteStageFile
 * gives for them, so a difference in any field it writes fails the test. The built-in stage files
 * supply real layouts, while SmallStage supplies a known one whose parts the refusal cases can
 * break one at a time.
 */
#include "game/share/stage_code.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/share/code_seal.hpp"

namespace game {
namespace {

class StageCodeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }
};

std::vector<std::filesystem::path> BuiltInStages() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(ContentFolder() + "/stages")) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // The directory iterator gives no fixed order; sorting makes front() and back() the same files
    // on every run.
    std::sort(files.begin(), files.end());
    return files;
}

// Fills the optional parts as well: a hint, a solution cut, and objects both with and without a
// scale, so both forms of an object's bytes are covered. The first object is the Ball_A that
// RefusalsSayWhy removes.
StageFile SmallStage() {
    StageFile stage;
    stage.title = "ケーキ屋さん";
    stage.possibleCut = 5;
    stage.fadeFragments = true;
    stage.objects = {{-1, -5.5f, 10.25f, 0, 1, 0, 1, 1, std::array<float, 2>{2, 2}},
                     {-2, 5, 10, 330, 2, 0, 1, 1, std::array<float, 2>{2, 2}},
                     {10, 0.1f, -3, 12.5f, 3, 0, 3, 2, std::array<float, 2>{1.5f, 0.7f}},
                     {1, 0, 4, 0, 4, -120, 1, 1, std::nullopt}};
    stage.hint = {{{-8, 2}, {8, 3}}};
    stage.solution = {{40, 61, {-8, 2}, {8, 3}}};
    return stage;
}

TEST_F(StageCodeTest, EveryBuiltInStageComesBackAsTheSameFile) {
    const std::vector<std::filesystem::path> files = BuiltInStages();
    ASSERT_FALSE(files.empty());
    size_t longest = 0;
    for (const std::filesystem::path& path : files) {
        SCOPED_TRACE(path.string());
        const StageFile stage = ReadStageFile(path.string());
        ASSERT_FALSE(stage.hadProblems);
        const std::string code = MakeStageCode(stage);
        longest = std::max(longest, code.size());
        const StageCodeRead read = ReadStageCode(code);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_FALSE(read.published);
        // The stage read back has been through ParseStageFile, so this also shows that a second
        // writing changes nothing.
        EXPECT_EQ(WriteStageFile(read.stage), WriteStageFile(stage));
    }
    // Short enough for a chat message.
    EXPECT_LT(longest, 1500u);
}

TEST_F(StageCodeTest, CarriesTitleBudgetHintSolutionAndPublishedId) {
    StageFile stage = SmallStage();
    stage.objectId = "a1B2c3";
    const StageCodeRead draft = ReadStageCode(MakeStageCode(stage));
    ASSERT_TRUE(draft.ok);
    EXPECT_FALSE(draft.published);
    // A draft's record belongs to its maker's account; whoever opens the code saves a new one.
    EXPECT_EQ(draft.stage.objectId, "");
    // The draft came back without its ID, so the expected stage must lose it too before the two
    // are compared.
    stage.objectId.clear();
    EXPECT_EQ(WriteStageFile(draft.stage), WriteStageFile(stage));

    stage.objectId = "a1B2c3";
    const StageCodeRead published = ReadStageCode(MakeStageCode(stage, true));
    ASSERT_TRUE(published.ok);
    EXPECT_TRUE(published.published);
    EXPECT_EQ(WriteStageFile(published.stage), WriteStageFile(stage));
}

TEST_F(StageCodeTest, SurvivesTheSpacesAndBreaksAChatAdds) {
    const StageFile stage = SmallStage();
    std::string code = MakeStageCode(stage);
    // Puts a line break inside the code as well as blanks around it, since trimming the ends alone
    // would not be enough.
    code.insert(code.size() / 2, "\n  ");
    code = "  " + code + " \r\n";
    const StageCodeRead read = ReadStageCode(code);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(WriteStageFile(read.stage), WriteStageFile(stage));
}

TEST_F(StageCodeTest, AnyOneChangedCharacterIsRefused) {
    for (const std::filesystem::path& path : {BuiltInStages().front(), BuiltInStages().back()}) {
        const std::string code = MakeStageCode(ReadStageFile(path.string()));
        for (size_t at = 0; at < code.size(); ++at) {
            for (char replacement : {'A', 'f', '0', '_', '-', 'Q'}) {
                // Putting the same character back would leave the code whole, and it would rightly
                // be accepted.
                if (code[at] == replacement) continue;
                std::string changed = code;
                changed[at] = replacement;
                const StageCodeRead read = ReadStageCode(changed);
                ASSERT_FALSE(read.ok) << path << " position " << at << " as " << replacement;
                EXPECT_FALSE(read.error.empty());
            }
        }
    }
}

TEST_F(StageCodeTest, RefusalsSayWhy) {
    const std::string code = MakeStageCode(SmallStage());
    struct Case {
        const char* label;
        std::string text;
        std::string message;
    };
    StageFile noBall = SmallStage();
    // MakeStageCode does not check the rules, so it seals this stage and the next without
    // complaint, and the refusal has to come from the reader.
    noBall.objects.erase(noBall.objects.begin());
    StageFile unknownShape = SmallStage();
    unknownShape.objects[2].shapeIndex = 17;
    // The cases fail at different stages of reading. The replay code and the newer version are
    // properly sealed but have the wrong kind or number; the nonsense has the right ones and fails
    // only when its payload is decoded; the last two decode completely and fail the stage file's
    // rules.
    const std::vector<Case> cases = {
        {"cut short", code.substr(0, code.size() - 6), "damaged"},
        {"a name, not a code", "Kerfwell fan", "not a stage code"},
        {"a replay code", SealCode('R', 1, "x"), "not a stage code"},
        {"newer version", SealCode(kStageCodeKind, kStageCodeVersion + 1, "anything"), "newer version"},
        {"a whole code of nonsense", SealCode(kStageCodeKind, kStageCodeVersion, "nonsense"), "damaged"},
        {"no Ball_A", MakeStageCode(noBall), "editor's rules"},
        {"a shape with no template", MakeStageCode(unknownShape), "editor's rules"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new capture for each case, so a line logged for an earlier refusal cannot satisfy the
        // check below.
        engine::LogCapture log;
        const StageCodeRead read = ReadStageCode(c.text);
        EXPECT_FALSE(read.ok);
        EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
        EXPECT_TRUE(log.Contains("stage code refused: " + read.error));
    }
}

}  // namespace
}  // namespace game
