/*
 * Runs one parameterised test over pairs of scene name and stored stage name, and compares the
 * label's text with the expected one. Each case opens its own preferences folder, stores its
 * value, loads a scene holding a Text and a StageIndex, and runs a frame.
 */
#include "game/play/stage_index.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

struct LabelCase {
    const char* scene;
    // Stored "preStageIndex"; null when nothing was stored.
    const char* preStageIndex;
    // The text expected on the label, with dashes already in place of underscores.
    const char* shown;
};

class StageIndexTest : public engine::WithRuntime<::testing::TestWithParam<LabelCase>> {};

TEST_P(StageIndexTest, ShowsTheStageItStandsFor) {
    const LabelCase& c = GetParam();
    engine::Log::SetStderrEnabled(false);
    engine::TestFolder folder;
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
    // Stored before the scene loads, because the label reads it in Start.
    if (c.preStageIndex) engine::PlayerPrefs::SetString("preStageIndex", c.preStageIndex);
    engine::Ref<engine::Text> text;
    runtime.RegisterScene(c.scene, [&](engine::Scene&) {
        engine::GameObject* label = engine::GameObject::Create("StageIndex");
        text = label->AddComponent<engine::Text>();
        // No case expects "?", so a label that was never written fails, even where the expected
        // text is empty.
        text->setText("?");
        label->AddComponent<StageIndex>();
    });
    ASSERT_TRUE(runtime.LoadScene(c.scene));
    runtime.Frame(1.0f / 60.0f);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), c.shown);
    engine::PlayerPrefs::Close();
    engine::Log::SetStderrEnabled(true);
}

// The stored "7" must be ignored in scene "12", and "__" shows that more than the first underscore
// is replaced.
INSTANTIATE_TEST_SUITE_P(Scenes, StageIndexTest,
                         ::testing::Values(LabelCase{"12", "7", "12"}, LabelCase{"120", nullptr, "120"},
                                           LabelCase{"Cleared_Editor", "37", "37"},
                                           LabelCase{"Cleared_Editor", "3_UpsideDown", "3-UpsideDown"},
                                           LabelCase{"Cleared_Editor", nullptr, ""},
                                           LabelCase{"my_own_stage", nullptr, "my-own-stage"},
                                           LabelCase{"__", nullptr, "--"}));

}  // namespace
}  // namespace game
