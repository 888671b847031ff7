/*
 * Opens the iris prefab on preferences kept in a test folder and follows its radius and its
 * touch-catching image over time. Open creates the prefab and runs one frame, because the radius
 * reaches the overlay in Update. The cases cover a normal opening, the shortcut taken when the
 * stored flag is 1, and a retry.
 */
#include "game/play/hole_view.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/iris_overlay.hpp"
#include "engine/ui/image.hpp"
#include "game/scenes/prefabs/hole_view_prefab.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

class HoleViewIris : public engine::RuntimeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        RegisterHoleView();
    }
    void TearDown() override { engine::PlayerPrefs::Close(); }

    HoleView* Open() {
        view = engine::Resources::Instantiate("Prefabs/HoleView")->GetComponent<HoleView>();
        runtime.Frame(engine::kTestFrame);
        return view.get();
    }
    float Radius() const { return view->gameObject().GetComponent<engine::IrisOverlay>()->radius(); }
    bool CatchesTouches() const {
        return view->gameObject().GetComponentInChildren<engine::Image>(true)->raycastTarget();
    }

    engine::TestFolder folder;
    engine::Ref<HoleView> view;
};

TEST_F(HoleViewIris, OpensOverItsDurationAndThenLetsTouchesThrough) {
    Open();
    EXPECT_LT(Radius(), 0.2f);
    EXPECT_TRUE(CatchesTouches());

    // Half way through, the hole must be between its two ends and touches still held, since their
    // release comes after a full second.
    Wait(view->duration / 2);
    EXPECT_GT(Radius(), 0.2f);
    EXPECT_LT(Radius(), 1.0f);
    EXPECT_TRUE(CatchesTouches());

    // Brings the total past 1.5 seconds, beyond both the tween and the touch timer.
    Wait(1.0f);
    EXPECT_FLOAT_EQ(Radius(), 1.0f);
    EXPECT_FLOAT_EQ(view->material->GetFloat("_Radius"), 1.0f);
    EXPECT_FALSE(CatchesTouches());
}

TEST_F(HoleViewIris, AStageReachedByASkipOpensAtOnce) {
    // Must be stored before Open, as the view reads it when it is enabled.
    engine::PlayerPrefs::SetInt("camPosiData", 1);
    Open();

    EXPECT_FLOAT_EQ(Radius(), 1.0f);
    EXPECT_FALSE(CatchesTouches());
}

TEST_F(HoleViewIris, RetryClosesAndOpensAgain) {
    Open();
    // Lets the first opening finish, so a small radius afterwards can come from Retry alone.
    Wait(2.0f);

    view->Retry();
    runtime.Frame(engine::kTestFrame);
    EXPECT_LT(Radius(), 0.2f);
    Wait(2.0f);
    EXPECT_FLOAT_EQ(Radius(), 1.0f);
}

}  // namespace
}  // namespace game
