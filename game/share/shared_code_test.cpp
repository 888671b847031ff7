/*
 * Follows a stage code from pasted text to an open editor scene, and back to a code on the
 * clipboard, with the game's content registered in a test runtime. The tests start from one
 * built-in stage under a changed title, seal it with MakeStageCode, and look at the
 * UserStageManager of the loaded scene or at the reason for a refusal. PrepareSharedCode has to
 * run before LoadScene, since the scene picks up what it left in the session.
 */
#include "game/share/shared_code.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/clipboard.hpp"
#include "engine/render/texture.hpp"
#include "game/editor/editor_session.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/share/stage_code.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

class SharedCodeTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Resources::SetContentRoot(ContentFolder());
        engine::Texture::SetFilesRead(false);
        RegisterContent(runtime);
        stage = ReadStageFile(ContentFolder() + "/stages/3.json");
        // A title in Japanese also shows that multi-byte text comes through a code unchanged.
        stage.title = "みんなの坂";
    }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    // A failed ASSERT_ leaves only this helper, not the test that called it, so the tests still
    // check Instance() for null before reading from it.
    void OpenInTheEditor(const std::string& code) {
        const CodeOpening opening = PrepareSharedCode(code);
        ASSERT_TRUE(opening.isCode);
        ASSERT_EQ(opening.scene, "Editor") << opening.error;
        ASSERT_TRUE(runtime.LoadScene(opening.scene));
        Frames(3);
    }

    StageFile stage;
};

TEST_F(SharedCodeTest, AStageCodeOpensInTheEditorWithItsLayoutTitleAndBudget) {
    OpenInTheEditor(MakeStageCode(stage));
    const UserStageManager* current = UserStageManager::Instance();
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(current->CurrentIsReleased);
    EXPECT_EQ(current->CurrentStageTitle, "みんなの坂");
    EXPECT_EQ(current->CurrentPossibleCut, stage.possibleCut);
    EXPECT_EQ(current->CurrentStageInfoList.size(), stage.objects.size());
    // Loading the scene uses up the request, so it does not stay behind for the next load.
    EXPECT_FALSE(Session().openStage) << "opened once";
}

TEST_F(SharedCodeTest, TheEditorsStageCopiedAsACodeOpensAsTheSameStage) {
    OpenInTheEditor(MakeStageCode(stage));
    CopyCurrentStageCode();
    const StageCodeRead copied = ReadStageCode(engine::Clipboard::GetText());
    ASSERT_TRUE(copied.ok) << copied.error;
    EXPECT_EQ(copied.stage.title, "みんなの坂");
    EXPECT_EQ(copied.stage.possibleCut, stage.possibleCut);
    ASSERT_EQ(copied.stage.objects.size(), stage.objects.size());
    for (size_t i = 0; i < stage.objects.size(); ++i)
        EXPECT_EQ(ToRecord(copied.stage.objects[i]), ToRecord(stage.objects[i])) << "object " << i;
}

TEST_F(SharedCodeTest, APublishedStagesCodeOpensForPlay) {
    // The ID is needed as well as the published argument, because ReadStageBytes treats a stage
    // with an empty ID as unpublished.
    stage.objectId = "pub42";
    OpenInTheEditor(MakeStageCode(stage, true));
    const UserStageManager* current = UserStageManager::Instance();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->CurrentIsReleased);
    EXPECT_EQ(current->CurrentStageID, "pub42");
}

TEST_F(SharedCodeTest, OnlyCodesAreTakenAndARefusedOneSaysWhy) {
    EXPECT_FALSE(PrepareSharedCode("pub42").isCode) << "a stage ID is searched for, not opened";
    EXPECT_FALSE(PrepareSharedCode("Kerfwell fan").isCode);
    EXPECT_FALSE(OpenSharedCode("some author"));

    std::string damaged = MakeStageCode(stage);
    // The last character must really change: an 'A' becomes 'B' and anything else becomes 'A'.
    damaged.back() = damaged.back() == 'A' ? 'B' : 'A';
    const CodeOpening refused = PrepareSharedCode(damaged);
    EXPECT_TRUE(refused.isCode);
    EXPECT_TRUE(refused.scene.empty());
    EXPECT_NE(refused.error.find("damaged"), std::string::npos);
    EXPECT_TRUE(OpenSharedCode(damaged)) << "the field does not search for a broken code";
    EXPECT_FALSE(Session().openStage);
}

}  // namespace
}  // namespace game
