/*
 * Drives the screenshot card through its life in a small runtime with two empty scenes: opening
 * after its delay, being hovered, dragged and tapped, and being put away by a scene load. The
 * fixture places one card and one ShareController; the tests then pass time with Wait and Frames
 * and aim pointer events at the card's own position. Results are read from the card's flags and
 * place, and shares are counted from the log. The last test starts from ClearPicture instead,
 * while an advertisement is showing.
 */
#include "game/share/canvas_screen_shot.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/host/ad_card.hpp"
#include "engine/host/host_services.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/scenes/prefabs/screen_shot_card.hpp"
#include "game/share/clear_picture.hpp"
#include "game/share/sc_sho_back.hpp"
#include "game/share/share_controller.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::InputEvent;

class CanvasScreenShotTest : public engine::RuntimeTest {
protected:
    // The prefab is registered before Instantiate asks for it by path, and a frame runs before
    // Instance is checked. PreSceneName is "3" because shares() looks for log lines that begin
    // with Stage3.
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Screen::SetSize(540, 960);
        runtime.RegisterScene("A", [](engine::Scene&) {});
        runtime.RegisterScene("B", [](engine::Scene&) {});
        runtime.LoadScene("A");
        LevelLockChecker::PreSceneName = "3";
        RegisterScreenShotCard();
        engine::Resources::Instantiate("Prefabs/Canvas_ScreenShot");
        engine::GameObject::Create("Share")->AddComponent<ShareController>();
        Frames(1);
        ASSERT_NE(card(), nullptr);
    }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    CanvasScreenShot* card() { return CanvasScreenShot::Instance.get(); }
    // World position, which the tests also use as the place to press; InCorner is asked with
    // anchored() instead.
    engine::Vector2 cardOnScreen() {
        const engine::Vector3 at = card()->scshoBackTra->transform().position();
        return {at.x, at.y};
    }
    engine::Vector2 anchored() { return engine::RectTransform::Of(*card()->scshoBackTra).anchoredPosition(); }
    // Waits 3.0 + 0.5 + 0.1 = 3.6 seconds, so the delay and the slide are both over. A failed
    // ASSERT in here leaves only Open, not the test that called it.
    void Open() {
        auto picture =
            std::make_shared<engine::Texture>(1, 1, std::vector<engine::Color32>{{255, 0, 0, 255}}, "p");
        card()->ChangeScSho(engine::Sprite::Create(picture, engine::Rect(0, 0, 1, 1)));
        Wait(CanvasScreenShot::kOpenDelaySeconds + CanvasScreenShot::kMoveSeconds + 0.1f);
        ASSERT_TRUE(card()->IsOpen());
        ASSERT_TRUE(ScShoBack::InCorner(anchored())) << anchored().x << ", " << anchored().y;
    }
    int shares(const engine::LogCapture& log) {
        int count = 0;
        for (const std::string& line : log.lines()) count += line.starts_with("Stage3 #Kerfwell");
        return count;
    }
};

// The cases close in on the edges: {-30, 100} is in while {-50, 99} is out, so a height of 100
// itself counts as inside. An x of -10 or 20 is too far right, even at heights of 150 and 300.
TEST(ScShoBackCorner, TheCardStaysOnlyInItsCorner) {
    struct Case {
        engine::Vector2 anchored;
        bool stays;
    };
    for (const Case c : {Case{{-10, 150}, false}, Case{{-50, 150}, true}, Case{{-30, 100}, true},
                         Case{{-50, 99}, false}, Case{{20, 300}, false}}) {
        EXPECT_EQ(ScShoBack::InCorner(c.anchored), c.stays) << c.anchored.x << ", " << c.anchored.y;
    }
}

TEST_F(CanvasScreenShotTest, OpensWithThePictureAfterTheDelayAndHoveringLeavesItAlone) {
    EXPECT_FALSE(card()->buttonClose->activeSelf());
    auto picture =
        std::make_shared<engine::Texture>(1, 1, std::vector<engine::Color32>{{255, 0, 0, 255}}, "p");
    card()->ChangeScSho(engine::Sprite::Create(picture, engine::Rect(0, 0, 1, 1)));
    // At 2.8 seconds the card must not count as open yet; the next wait brings the total to 3.6,
    // past the end of the slide at 3.5.
    Wait(CanvasScreenShot::kOpenDelaySeconds - 0.2f);
    EXPECT_FALSE(card()->IsOpen()) << "waits for the clear panel first";
    Wait(CanvasScreenShot::kMoveSeconds + 0.3f);
    ASSERT_TRUE(card()->IsOpen());
    EXPECT_TRUE(ScShoBack::InCorner(anchored()));
    EXPECT_TRUE(card()->buttonClose->activeSelf());
    EXPECT_EQ(card()->scShoImage->sprite()->texture(), picture);

    // A desktop pointer passing over the card, and moving off it, is no drag.
    const engine::Vector2 on = cardOnScreen();
    const engine::Vector2 before = on;
    // No PointerDown comes first, so neither move may start a drag.
    Pointer(InputEvent::Type::PointerMove, on);
    Pointer(InputEvent::Type::PointerMove, on + engine::Vector2{200, -300});
    Frames(5);
    EXPECT_TRUE(card()->IsOpen());
    EXPECT_FALSE(card()->IsClosing);
    EXPECT_EQ(cardOnScreen(), before);
}

TEST_F(CanvasScreenShotTest, ADragOutOfTheCornerClosesItOnceAndEndsTheDrag) {
    Open();
    auto* handle = card()->scshoBackTra->GetComponent<ScShoBack>();
    const engine::Vector2 on = cardOnScreen();
    Pointer(InputEvent::Type::PointerDown, on);
    EXPECT_TRUE(handle->onMouse);
    // A little within the corner: the card follows and stays.
    Pointer(InputEvent::Type::PointerMove, on + engine::Vector2{-20, 10});
    // Offsets in this test are taken from the press position, so the card should now sit 20 left
    // of where it started.
    EXPECT_NEAR(cardOnScreen().x, on.x - 20, 0.5f);
    EXPECT_TRUE(card()->IsOpen());
    // Out to the right edge: it goes.
    Pointer(InputEvent::Type::PointerMove, on + engine::Vector2{150, 0});
    EXPECT_TRUE(card()->IsClosing);
    EXPECT_FALSE(handle->onMouse) << "the drag ends at the first Close";
    // Still held and moving: the card slides away on its own, the pointer no longer moves it.
    Pointer(InputEvent::Type::PointerMove, on + engine::Vector2{-100, -100});
    // 0.6 seconds outlasts the 0.5 second slide. After it IsClosing is false again and the card
    // stands at the closed place, not 100 left of where it was pressed.
    Wait(CanvasScreenShot::kMoveSeconds + 0.1f);
    Pointer(InputEvent::Type::PointerUp, on + engine::Vector2{-100, -100});
    EXPECT_FALSE(card()->IsClosing);
    EXPECT_EQ(cardOnScreen().x, card()->closedTra->transform().position().x);
}

TEST_F(CanvasScreenShotTest, ATapSharesTheClearUnlessTheCardIsClosing) {
    Open();
    engine::LogCapture log;
    Tap(cardOnScreen());
    Frames(2);
    EXPECT_EQ(shares(log), 1);

    // Moved a little within its corner and let go: a drag, not a share.
    const engine::Vector2 on = cardOnScreen();
    Drag(on, on + engine::Vector2{-30, 20});
    Frames(2);
    EXPECT_TRUE(card()->IsOpen());
    EXPECT_EQ(shares(log), 1);

    card()->Close();
    Frames(1);
    ASSERT_TRUE(card()->IsClosing);
    // Called directly, since a tap aimed at a sliding card might miss it; the handler itself has
    // to refuse.
    card()->scshoBackTra->GetComponent<ScShoBack>()->ScShoButtonClicked();
    Frames(2);
    EXPECT_EQ(shares(log), 1) << "a tap while it slides away does nothing";
}

TEST_F(CanvasScreenShotTest, ANewSceneFindsTheCardPutAwayWithoutItsPicture) {
    Open();
    engine::SceneManager::LoadScene("B");
    Frames(2);
    ASSERT_EQ(card(), CanvasScreenShot::Instance.get());
    EXPECT_FALSE(card()->IsOpen());
    EXPECT_EQ(card()->scShoImage->sprite(), nullptr);
    EXPECT_EQ(cardOnScreen().x, card()->closedTra->transform().position().x);
    // A second card from the next stage scene gives way to the one that lives on.
    engine::Resources::Instantiate("Prefabs/Canvas_ScreenShot");
    Frames(1);
    EXPECT_EQ(engine::FindObjectsOfType<CanvasScreenShot>().size(), 1u);
}

// The advertisement a clear brings would be the picture of the clear: the capture waits for it.
TEST_F(CanvasScreenShotTest, TheClearsPictureIsTakenOnceTheAdvertisementHasGone) {
    engine::TestFolder folder;
    // ClearPicture gives up when the capture yields no picture, so this test needs a render
    // system, with the same 540 by 960 as the screen.
    runtime.GetOrAddSystem<engine::RenderSystem>(engine::RenderSettings{540, 960, true});
    engine::AdHost& ads = runtime
                              .GetOrAddSystem<engine::HostServices>(engine::HostSettings{
                                  .ads = engine::AdMode::Card, .dataFolder = folder.path(), .headless = true})
                              .ads();
    ads.LoadInterstitial("i", std::make_shared<engine::AdHostListener>());
    Wait(1.5f);
    ASSERT_TRUE(ads.IsLoaded("i"));
    ads.ShowInterstitial("i");
    Frames(2);
    ASSERT_TRUE(ads.Showing());

    engine::GameObject::Create("ClearPanel")->AddComponent<ClearPicture>();
    // 0.4 + 3.0 + 0.5 = 3.9 seconds: with no advertisement the card would have begun to open at
    // 3.4, so a card still closed shows that the capture was held back.
    Wait(ClearPicture::kOpenedSeconds + CanvasScreenShot::kOpenDelaySeconds + CanvasScreenShot::kMoveSeconds);
    EXPECT_FALSE(card()->IsOpen());

    Wait(engine::AdCard::kInterstitialCloseAfter);
    engine::InputEvent escape;
    escape.type = InputEvent::Type::KeyDown;
    escape.key = engine::KeyCode::Escape;
    engine::Input::Queue(escape);
    Frames(2);
    ASSERT_FALSE(ads.Showing());
    // The card's delay starts after the capture, and so after the advertisement: the full 3.6
    // seconds are needed again.
    Wait(CanvasScreenShot::kOpenDelaySeconds + CanvasScreenShot::kMoveSeconds + 0.1f);
    EXPECT_TRUE(card()->IsOpen());
}

}  // namespace
}  // namespace game
