#include "game/play/hole_view.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "tests/support/test_folder.hpp"
#include "engine/render/iris_overlay.hpp"
#include "engine/ui/image.hpp"
#include "game/scenes/prefabs/hole_view_prefab.hpp"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class HoleViewIris : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        RegisterHoleView();
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
    }

    HoleView* Open() {
        view = engine::Resources::Instantiate("Prefabs/HoleView")->GetComponent<HoleView>();
        runtime.Frame(kFrame);
        return view.get();
    }
    void Step(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) runtime.Frame(kFrame);
    }
    float Radius() const { return view->gameObject().GetComponent<engine::IrisOverlay>()->radius(); }
    bool CatchesTouches() const {
        return view->gameObject().GetComponentInChildren<engine::Image>(true)->raycastTarget();
    }

    engine::TestFolder folder;
    engine::Runtime runtime;
    engine::Ref<HoleView> view;
};

TEST_F(HoleViewIris, OpensOverItsDurationAndThenLetsTouchesThrough) {
    Open();
    EXPECT_LT(Radius(), 0.2f);
    EXPECT_TRUE(CatchesTouches());

    Step(view->duration / 2);
    EXPECT_GT(Radius(), 0.2f);
    EXPECT_LT(Radius(), 1.0f);
    EXPECT_TRUE(CatchesTouches());

    Step(1.0f);
    EXPECT_FLOAT_EQ(Radius(), 1.0f);
    EXPECT_FLOAT_EQ(view->material->GetFloat("_Radius"), 1.0f);
    EXPECT_FALSE(CatchesTouches());
}

TEST_F(HoleViewIris, AStageReachedByASkipOpensAtOnce) {
    engine::PlayerPrefs::SetInt("camPosiData", 1);
    Open();

    EXPECT_FLOAT_EQ(Radius(), 1.0f);
    EXPECT_FALSE(CatchesTouches());
}

TEST_F(HoleViewIris, RetryClosesAndOpensAgain) {
    Open();
    Step(2.0f);

    view->Retry();
    runtime.Frame(kFrame);
    EXPECT_LT(Radius(), 0.2f);
    Step(2.0f);
    EXPECT_FLOAT_EQ(Radius(), 1.0f);
}

}  // namespace
}  // namespace game
