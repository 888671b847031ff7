// The hint shop on the real stage scenes and home screen, over the desktop host.
#include "game/rewards/hint_manager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/host/host_services.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "game/play/button_script.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/play/game_over_controller.hpp"
#include "game/rewards/ads_show_manager.hpp"
#include "game/rewards/reminder.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/shell/back_key_routing.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Fixture for the shop tests: each test gets its own prefs folder, a headless host with test ads,
// and the real scenes. Open must run before manager or shop is used, since both stay null until it
// fetches them from the loaded stage.
class HintShop : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        // Opened ahead of every scene load, because the tests seed prefs that the scenes read as
        // they start.
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        runtime.GetOrAddSystem<engine::HostServices>(
            engine::HostSettings{.ads = engine::AdMode::Test, .dataFolder = folder.path(), .headless = true});
        engine::Resources::SetContentRoot(ContentFolder());
        RegisterContent(runtime);
    }
    void TearDown() override {
        // The folder is a member, so it outlives TearDown and the store is closed while its folder
        // object still exists.
        PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }

    // Writes the heart balance before the load so the stage starts with it, runs a few frames,
    // then takes the live manager and shop. Calling it again reloads the stage and refreshes both
    // pointers.
    void Open(const std::string& stage, int hearts) {
        PlayerPrefs::SetInt("CoinsAmount", hearts);
        ASSERT_TRUE(runtime.LoadScene(stage));
        Frames(3);
        manager = Cleaver2DDemoManager::Instance.get();
        ASSERT_NE(manager, nullptr);
        shop = HintManager::Instance();
        ASSERT_NE(shop, nullptr);
    }
    // Invokes the button's click listeners directly, without simulating a pointer, so the path
    // must name an object that carries a Button. The two frames let the click take effect.
    void Press(const std::string& path) {
        GameObject* found = GameObject::Find(path);
        ASSERT_NE(found, nullptr) << path;
        found->GetComponent<engine::Button>()->onClick.Invoke();
        Frames(2);
    }
    // Any opacity above 0 counts, so a toast still fading in or out is showing. Only the first
    // toast of the asked kind is looked at, and none at all reads as not showing.
    bool ToastShowing(bool noVideo) {
        for (Reminder* toast : engine::FindObjectsOfType<Reminder>()) {
            if (toast->isNoVideo == noVideo)
                return toast->gameObject().GetComponent<engine::CanvasGroup>()->alpha() > 0.0f;
        }
        return false;
    }
    // The pictures are children named after their stages, so stage "2" looks for a child "2"; a
    // missing child counts as not shown.
    bool HintPictureShown() {
        engine::Transform* picture = manager->buttonScript->hintsObject->transform().Find(
            engine::SceneManager::GetActiveScene().name());
        return picture && picture->gameObject().activeSelf();
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }
    // Routes the key by the active scene's name, as the routing differs between home and stage,
    // then runs enough frames for a panel to close.
    void Back() {
        BackKeyRouting::Route(ActiveScene());
        Frames(40);
    }

    engine::TestFolder folder;
    Cleaver2DDemoManager* manager = nullptr;
    HintManager* shop = nullptr;
};

// One row of the purchase table: the button's name under HintMenu, the balance to start with, and
// whether the price is covered.
struct Purchase {
    const char* control;
    int hearts;
    bool buys;
};

class HintMenuPurchase : public HintShop, public ::testing::WithParamInterface<Purchase> {};

// Runs one offer from the opened menu to the closed one. With 5 hearts a purchase leaves 0; with 4
// the balance stays 4 and the not-enough-hearts toast shows.
TEST_P(HintMenuPurchase, FiveHeartsBuyTheOfferFourShowTheToastAndTheMenuClosesEitherWay) {
    const Purchase& c = GetParam();
    Open("2", c.hearts);
    // Taken before the purchase, so the check is on the difference and not on the stage's own
    // number of cuts.
    const int cuts = manager->possibleCount;
    Press("Canvas/Buttons/Hint");
    ASSERT_TRUE(shop->MenuOpen());
    EXPECT_TRUE(manager->MenuShowing) << "the stage takes no cuts under the menu";
    Press(std::string("Canvas/Buttons/PopupUIs/HintMenu/") + c.control);
    Frames(30);

    EXPECT_FALSE(shop->MenuOpen());
    EXPECT_FALSE(manager->MenuShowing);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), c.buys ? c.hearts - 5 : c.hearts);
    EXPECT_EQ(ToastShowing(false), !c.buys);
    // Each row also checks that the other offer's goods were not handed out: a bought cut must not
    // reveal the hint, and a bought hint must not add a cut.
    const bool hint = std::string(c.control) == "HintForHearts";
    EXPECT_EQ(HintPictureShown(), hint && c.buys);
    EXPECT_EQ(PlayerPrefs::GetInt("HaveHint2"), hint && c.buys ? 1 : 0);
    EXPECT_EQ(manager->possibleCount, cuts + (!hint && c.buys ? 1 : 0));
    if (!c.buys) return;
    // Saved as it was paid: a store opened afresh on the same folder has it.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), c.hearts - 5);
}

// The row with 10 hearts shows that the price is taken once, leaving 5. Control and balance
// together make each test name unique, such as CutForHearts4.
INSTANTIATE_TEST_SUITE_P(
    Offers, HintMenuPurchase,
    ::testing::Values(Purchase{"HintForHearts", 5, true}, Purchase{"HintForHearts", 4, false},
                      Purchase{"CutForHearts", 5, true}, Purchase{"CutForHearts", 4, false},
                      Purchase{"HintForHearts", 10, true}),
    [](const auto& info) { return std::string(info.param.control) + std::to_string(info.param.hearts); });

// Ten hearts would cover the price, so a wrong charge would show as 5 instead of passing
// unnoticed. Both the heart offer and the video offer are tried on the owned hint.
TEST_F(HintShop, AHintAlreadyOwnedShowsAgainForNothing) {
    PlayerPrefs::SetInt("HaveHint2", 1);
    Open("2", 10);
    Press("Canvas/Buttons/Hint");
    EXPECT_TRUE(HintPictureShown()) << "shown again as the menu opens";
    Press("Canvas/Buttons/PopupUIs/HintMenu/HintForHearts");
    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), 10);
    Press("Canvas/Buttons/Hint");
    Press("Canvas/Buttons/PopupUIs/HintMenu/HintForVideo");
    Frames(5);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), 10);
}

// Starting from 0 hearts rules out a heart purchase, so the extra cut and the hint can only have
// come from the videos.
TEST_F(HintShop, TheVideoOffersPayAfterTheVideoAndOnlyThen) {
    Open("2", 0);
    Frames(2);
    const int cuts = manager->possibleCount;
    Press("Canvas/Buttons/Hint");
    Press("Canvas/Buttons/PopupUIs/HintMenu/CutForVideo");
    Frames(3);
    EXPECT_EQ(manager->possibleCount, cuts + 1);
    EXPECT_FALSE(shop->MenuOpen());
    Press("Canvas/Buttons/Hint");
    Press("Canvas/Buttons/PopupUIs/HintMenu/HintForVideo");
    Frames(3);
    EXPECT_TRUE(HintPictureShown());
    EXPECT_EQ(PlayerPrefs::GetInt("HaveHint2"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), 0);
}

// All three panels are up at once, and each press must close exactly one of them. Only the fourth
// press, with nothing left to close, leaves the stage.
TEST_F(HintShop, TheBackKeyClosesTheMenuThenTheSkipAlertThenTheFreeHintAlertThenLeaves) {
    Open("2", 0);
    Press("Canvas/Buttons/Hint");
    shop->ShowAlert_Skip();
    shop->ShowAlert_FreeHint();
    ASSERT_TRUE(shop->skipTimer->Showing());
    ASSERT_TRUE(shop->freeHintTimer->Showing());

    Back();
    EXPECT_FALSE(shop->MenuOpen());
    EXPECT_TRUE(shop->skipTimer->Showing());
    EXPECT_EQ(ActiveScene(), "2");
    Back();
    EXPECT_FALSE(shop->skipTimer->Showing());
    EXPECT_TRUE(shop->freeHintTimer->Showing());
    Back();
    EXPECT_FALSE(shop->freeHintTimer->Showing());
    EXPECT_EQ(ActiveScene(), "2");
    Back();
    // Leaving loads another scene, which needs more frames than closing a panel.
    Frames(60);
    EXPECT_EQ(ActiveScene(), "Home");
}

// The flags are set before the load because the stage consumes them while opening: both alerts
// show and both flags go back to 0.
TEST_F(HintShop, TheAlertsCarriedOverFromTheLastStageShowOnceAndTheirRingsDrain) {
    PlayerPrefs::SetInt("flag_ShowAlert_Skip", 1);
    PlayerPrefs::SetInt("flag_ShowAlert_FreeHint", 1);
    Open("2", 0);
    EXPECT_TRUE(shop->skipTimer->Showing());
    EXPECT_TRUE(shop->freeHintTimer->Showing());
    EXPECT_EQ(PlayerPrefs::GetInt("flag_ShowAlert_Skip"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("flag_ShowAlert_FreeHint"), 0);
    Wait(5.0f);
    // The ring drains over 9 s, so after 5 s it stands at (9 - 5) / 9, about 0.44. The tolerance
    // of 0.05 is 0.45 s of drain, which covers the frames Open has already run.
    EXPECT_NEAR(shop->skipTimer->countImage->fillAmount(), 4.0f / 9.0f, 0.05f);
    // A new pop-up stops the old drain: full again, and it stays up.
    shop->skipTimer->Popup();
    // Ten seconds have now passed since the alerts opened, more than the 9 s drain, so the
    // untouched alert is gone while the one popped up again stays full.
    Wait(5.0f);
    EXPECT_TRUE(shop->skipTimer->Showing());
    EXPECT_FLOAT_EQ(shop->skipTimer->countImage->fillAmount(), 1.0f);
    EXPECT_FALSE(shop->freeHintTimer->Showing()) << "its ring ran out after 9 s";
}

// Checks both sides of the limit: 1000 hints still get the alert, 1001 do not. The stage is opened
// anew for each, so the first alert cannot carry over.
TEST_F(HintShop, TheFreeHintAlertIsNotShownAboveAThousandHints) {
    for (const auto& [hints, shown] : {std::pair{1000, true}, std::pair{1001, false}}) {
        PlayerPrefs::SetInt("remainHint", hints);
        Open("2", 0);
        shop->ShowAlert_FreeHint();
        EXPECT_EQ(shop->freeHintTimer->Showing(), shown) << hints;
    }
}

TEST_F(HintShop, TheSkipAlertIsNotOfferedOnTheLastStage) {
    // Makes stage 2 the last one. The value is static and outlives the test, so it is put back at
    // the end.
    LevelLockChecker::LastLevel = 2;
    Open("2", 0);
    shop->ShowAlert_Skip_NoCountDown();
    EXPECT_FALSE(shop->skipTimer->Showing());
    LevelLockChecker::LastLevel = 120;
}

// Goes the player's whole way: the bar's Next opens the alert, its video button pays, and stage 3
// is both unlocked in the prefs and loaded.
TEST_F(HintShop, TheSkipAlertsVideoUnlocksAndOpensTheNextStage) {
    Open("2", 0);
    Press("Canvas/Buttons/Next");
    ASSERT_TRUE(shop->skipTimer->Showing()) << "the bar's Next sells the skip";
    Press("Canvas/Buttons/PopupUIs/SkipAlert/Panel/Video");
    Frames(90);
    EXPECT_EQ(ActiveScene(), "3");
    EXPECT_EQ(PlayerPrefs::GetInt("status3"), 1);
}

// The hint menu was never opened here, so CloseMenu must leave MenuShowing alone; otherwise the
// stage would take cuts under the skin menu.
TEST_F(HintShop, ALateCloseLeavesTheSkinMenusHoldOnTheStage) {
    Open("2", 0);
    manager->SkinMenuOpen();
    shop->CloseMenu();
    EXPECT_TRUE(manager->MenuShowing);
}

// Brackets the 20 s wait: at about 19 s the scale is still 1, and by about 20.5 s the swing
// towards 1.2 has begun.
TEST_F(HintShop, TheHintButtonPulsesFromTwentySecondsOn) {
    Open("2", 0);
    engine::Transform& button = manager->buttonScript->button_hint->transform();
    Wait(19.0f);
    EXPECT_FLOAT_EQ(button.localScale().x, 1.0f);
    Wait(1.5f);
    EXPECT_GT(button.localScale().x, 1.02f);
}

// The panel pays 2 hearts for 2 stars as it appears and the first double adds 2 more, making 4. If
// all four presses paid, the balance would be 10.
TEST_F(HintShop, TheClearPanelsDoubleRewardPaysOnceHoweverOftenPressed) {
    Open("2", 0);
    PlayerPrefs::SetInt("CurStarLevel2", 2);
    GameObject* plane =
        engine::Resources::Instantiate("Prefabs/GameOverPlane", &GameObject::Find("Canvas")->transform());
    Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), 2);
    for (int i = 0; i < 4; ++i) {
        plane->GetComponent<GameOverController>()->DoubleAdVideo();
        Frames(3);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), 4);
}

TEST_F(HintShop, HomeOpenedDirectlyHasTheSchedulerAndTheHintManager) {
    ASSERT_TRUE(runtime.LoadScene("Home"));
    Frames(3);
    EXPECT_NE(AdsShowManager::Instance.get(), nullptr);
    EXPECT_NE(HintManager::Instance(), nullptr);
    // The time unlock's wait: only the back key ends it.
    HintManager::Instance()->ShowAdReward_TimeUnlock();
    // Longer than two of the 5 s loading checks, so a wait that ended by itself after a check
    // would be caught.
    Wait(11.0f);
    EXPECT_TRUE(HintManager::Instance()->isLoading);
    Back();
    EXPECT_FALSE(HintManager::Instance()->isLoading);
    EXPECT_EQ(ActiveScene(), "Home");
}

}  // namespace
}  // namespace game
