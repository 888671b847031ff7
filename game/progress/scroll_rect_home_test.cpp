/*
 * Checks that a scroll view reopens where it was left, by loading the same scene more than once
 * over one store. The first test drags the content and reloads; the second writes positions
 * straight into the store and looks at where the content opens, what is logged and what stays
 * stored.
 */
#include "game/progress/scroll_rect_home.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// A 200-unit view onto 1000 units of content that scrolls sideways; the content may sit from x 0
// (its left end showing) to x -800.
class RememberedScroll : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        // The scene is built inside the callback, so each load makes new objects whose Awake reads
        // the store again. It also points content and scroll at the new objects, which makes
        // pointers copied before a load stale.
        runtime.RegisterScene("Home", [this](engine::Scene&) {
            auto* canvas = GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
            GameObject* view = GameObject::Create("Scroll_Skins", &canvas->transform());
            view->AddComponent<engine::Image>()->rectTransform().setSizeDelta({200, 200});
            content = &engine::RectTransform::Of(*GameObject::Create("Content", &view->transform()));
            content->setAnchorMin({0, 0.5f});
            content->setAnchorMax({0, 0.5f});
            content->setPivot({0, 0.5f});
            content->setSizeDelta({1000, 200});
            // The odd height of 7 shows whether restoring x leaves y alone.
            content->setAnchoredPosition({0, 7});
            scroll = view->AddComponent<engine::ScrollRect>();
            scroll->setContent(content);
            scroll->setVertical(false);
            // Added after the content is set, because ScrollRect_Home::Awake restores nothing
            // without it.
            view->AddComponent<ScrollRect_Home>();
        });
    }
    void TearDown() override { PlayerPrefs::Close(); }

    void Open() {
        runtime.LoadScene("Home");
        // The range check waits for the end of a frame, so one frame has to pass before positions
        // are compared.
        runtime.Frame(engine::kTestFrame);
    }

    engine::TestFolder folder;
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
};

TEST_F(RememberedScroll, OpensWhereTheLastDragLeftIt) {
    Open();
    engine::Input::QueuePointer(engine::InputEvent::Type::PointerDown, {300, 480});
    runtime.Frame(engine::kTestFrame);
    for (int i = 1; i <= 10; ++i) {
        engine::Input::QueuePointer(engine::InputEvent::Type::PointerMove, {300.0f - 25.0f * i, 480});
        runtime.Frame(engine::kTestFrame);
    }
    engine::Input::QueuePointer(engine::InputEvent::Type::PointerUp, {50, 480});
    runtime.Frame(engine::kTestFrame);
    const float left = PlayerPrefs::GetFloat("scrpllRectX_Scroll_Skins");
    // The pointer travels 250 units left, from 300 to 50. The looser bound only asks that the
    // content clearly followed; the exact value is compared after the reload.
    EXPECT_LT(left, -200.0f);

    Open();
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, left);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 7) << "only the horizontal position is remembered";
}

TEST_F(RememberedScroll, AStoredPositionOutsideTheContentOpensAtTheNearestEnd) {
    struct Case {
        float stored;
        float opened;
    };
    // The content may sit from 0 to 200 - 1000 = -800. So -5000 opens at -800 and 900 at 0, both
    // put right by the end-of-frame check, while infinity is already replaced by 0 in Awake. -300
    // is in range and must open unchanged, without a log line.
    for (Case c : {Case{-5000, -800}, Case{900, 0}, Case{std::numeric_limits<float>::infinity(), 0},
                   Case{-300, -300}}) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetFloat("scrpllRectX_Scroll_Skins", c.stored);
        engine::LogCapture log;
        Open();
        EXPECT_NEAR(content->anchoredPosition().x, c.opened, 0.01f);
        EXPECT_EQ(log.lines().empty(), c.stored == c.opened) << "a position put right is logged";
        // The exact comparison also holds for the infinite case, since infinity equals itself.
        EXPECT_EQ(PlayerPrefs::GetFloat("scrpllRectX_Scroll_Skins"), c.stored) << "nothing stored is lost";
    }
}

}  // namespace
}  // namespace game
