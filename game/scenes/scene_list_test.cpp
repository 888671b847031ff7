// What the game's content sets up beside its scenes: the back key's way through a stage's panels
// and the sorting layers, seen on the real stage "1".
#include "game/scenes/scene_list.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "tests/support/test_folder.hpp"
#include "engine/render/sorting_layer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/play/button_script.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/progress/level_lock_checker.hpp"
#include "game/shell/back_key_routing.hpp"
#include "game/shell/sorting_layer2.hpp"

namespace game {
namespace {

using engine::GameObject;

constexpr float kFrame = 1.0f / 60.0f;

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        previousRoot_ = engine::Resources::contentRoot();
        engine::Resources::SetContentRoot(
            (std::filesystem::path(__FILE__).parent_path() / "../../content").string());
        RegisterContent(runtime);
    }
    void TearDown() override {
        BackKeyRouting::handlers = {};
        engine::SortingLayer::Configure({"Default"});
        engine::Resources::SetContentRoot(previousRoot_);
        engine::Texture::ClearCache();
        engine::PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(kFrame);
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    engine::TestFolder folder;
    engine::Runtime runtime;

private:
    std::string previousRoot_;
};

TEST_F(ContentTest, TheBackKeyInAStageClosesTheBarsMenuThenItsReviewPanelThenLeaves) {
    ASSERT_TRUE(runtime.LoadScene("1"));
    Frames(3);
    Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->buttonScript);
    ButtonScript& bar = *manager->buttonScript;
    GameObject* menu = GameObject::Create("SkinMenu", &GameObject::Find("Canvas")->transform());
    menu->SetActive(false);
    bar.skinMenu = menu;
    bar.SkinMenuOpen();
    LevelLockChecker::PreSceneName = "6";
    int wentOn = 0;
    bar.pleaseReview([&wentOn] { ++wentOn; });
    ASSERT_TRUE(bar.reviewPanel->activeSelf());

    BackKeyRouting::Route(ActiveScene());
    Frames(60);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(manager->MenuShowing) << "cutting works again";
    EXPECT_TRUE(bar.reviewPanel->activeSelf()) << "one panel a press";
    EXPECT_EQ(ActiveScene(), "1");

    BackKeyRouting::Route(ActiveScene());
    Frames(60);
    EXPECT_FALSE(bar.reviewPanel->activeSelf());
    EXPECT_EQ(wentOn, 0) << "the player stays where the panel found them";
    EXPECT_EQ(ActiveScene(), "1");

    BackKeyRouting::Route(ActiveScene());
    Frames(90);
    EXPECT_EQ(ActiveScene(), "Home");
    EXPECT_TRUE(BackKeyRouting::handlers->closeStagePanel()) << "no stage, no bar: nothing to close";
}

TEST_F(ContentTest, TheDefaultDrawingOrderIsALayerAboveTheStage) {
    engine::LogCapture log;
    GameObject* sign = GameObject::Create("Sign");
    auto* renderer = sign->AddComponent<engine::SpriteRenderer>();
    sign->AddComponent<SortingLayer2>();

    EXPECT_EQ(renderer->sortingLayerName(), "Forward");
    EXPECT_GT(renderer->sortingLayerID(), engine::SortingLayer::NameToID("Default"));
    EXPECT_FALSE(log.Contains("Unknown sorting layer"));
}

}  // namespace
}  // namespace game
