/*
 * Checks the home screen's stage grids as a whole: a test stores stage statuses in PlayerPrefs,
 * opens a Home scene built in code, and reads the result back from the tiles, the sets, the scroll
 * view and the store. TitleSetting_New reads the store once, in its Start, so whatever a test
 * stores for the grid must be in place before Open. Stage numbers are not given to the tiles; they
 * follow from the tiles' order under their sets.
 */
#include "game/progress/title_setting_new.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/play/star_level.hpp"
#include "game/progress/one_unlock_manager.hpp"
#include "game/progress/stage_rect.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/scenes/grid_content_fitter.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// A home screen of `sets` sets of `tiles` tiles in each pass, one set per 100-unit page of a
// horizontal scroll view, as the real one lays them out.
class StageGrid : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        // BuiltLevels is shared, changeable state, and one test lowers it to 2. Setting it to
        // LastLevel here keeps that limit, under which higher stages show as locked, from reaching
        // the next test.
        LevelLockChecker::BuiltLevels = LevelLockChecker::LastLevel;
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        colourful = engine::Sprite::Create(nullptr, {0, 0, 1, 1});
        // Among these are the stages the tests tap. Stage 5 is registered though its tile is
        // locked: were the tap to load it, the active scene would change and the check for Home
        // would fail.
        for (const char* stage : {"1", "2", "5", "16"}) {
            runtime.RegisterScene(stage, [](engine::Scene&) {});
        }
    }
    void TearDown() override { PlayerPrefs::Close(); }

    void Open(int sets, int tiles) {
        runtime.RegisterScene("Home", [this, sets, tiles](engine::Scene&) { Build(sets, tiles); });
        ASSERT_TRUE(runtime.LoadScene("Home"));
        // One frame runs the grid's Start and its end-of-frame scroll, so tests can check tiles
        // and scroll position as soon as Open returns.
        runtime.Frame(engine::kTestFrame);
    }

    void Build(int sets, int tiles) {
        auto* canvas = GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        GameObject* view = GameObject::Create("Grid", &canvas->transform());
        engine::RectTransform::Of(*view).setSizeDelta({100, 100});
        GameObject* pages = GameObject::Create("Pages", &view->transform());
        auto& pagesRect = engine::RectTransform::Of(*pages);
        // With its pivot on the left edge and placed 50 units left of the middle, the content
        // starts flush with the left edge of the 100-unit view. Scrolling by n pages then puts x
        // at -50 - n * 100.
        pagesRect.setPivot({0, 0.5f});
        pagesRect.setAnchoredPosition({-50, 0});
        auto* layout = pages->AddComponent<engine::GridLayoutGroup>();
        layout->setCellSize({100, 100});
        layout->setConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount);
        layout->setConstraintCount(1);
        pages->AddComponent<GridContentFitter>();
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        scroll->setContent(&pagesRect);
        scroll->setVertical(false);

        auto* grid = GameObject::Create("TitleSetting_New")->AddComponent<TitleSetting_New>();
        grid->scrollRect = scroll;
        // Both passes share one parent, normal sets first, so the upside-down pages come after the
        // normal ones and do not shift them.
        for (bool upsideDown : {false, true}) {
            for (int s = 0; s < sets; ++s) {
                GameObject* set = GameObject::Create("Set", &pages->transform());
                for (int t = 0; t < tiles; ++t) MakeTile(*set);
                (upsideDown ? grid->LevelsParentList_UpsideDown : grid->LevelsParentList).emplace_back(set);
            }
        }
        auto* stars = GameObject::Create("StarLevel")->AddComponent<StarLevel>();
        stars->iconColourfulSprite = colourful;
        GameObject* alert = GameObject::Create("Alert_OneUnLock");
        alert->SetActive(false);
        GameObject::Create("OneUnlockManager")->AddComponent<OneUnlockManager>()->Alert_OneUnLock = alert;
    }

    static void MakeTile(GameObject& set) {
        GameObject* tile = GameObject::Create("Tile", &set.transform());
        auto* stage = tile->AddComponent<StageRect>();
        stage->levelText = GameObject::Create("Number", &tile->transform())->AddComponent<engine::Text>();
        GameObject* stars = GameObject::Create(StageRect::kStarParentName, &tile->transform());
        for (int i = 0; i < 3; ++i)
            GameObject::Create("Star", &stars->transform())->AddComponent<engine::Image>();
        for (auto [field, name] :
             {std::pair{&StageRect::lockObj, "Lock"}, std::pair{&StageRect::check, "Check"},
              std::pair{&StageRect::videoUnlock, "VideoUnlock"}}) {
            GameObject* mark = GameObject::Create(name, &tile->transform());
            mark->SetActive(false);
            stage->*field = mark;
        }
    }

    static TitleSetting_New& Grid() { return *TitleSetting_New::Instance; }
    static GameObject& Set(int index, bool upsideDown = false) {
        return *(upsideDown ? Grid().LevelsParentList_UpsideDown : Grid().LevelsParentList).at(index);
    }
    // Both indexes count from 0 and stages from 1, so a tile shows stage set * tiles + index + 1:
    // with eight tiles a set, Tile(2, 1) is 2 * 8 + 1 + 1 = 18.
    static StageRect& Tile(int set, int index, bool upsideDown = false) {
        return *Set(set, upsideDown).transform().GetChild(index)->gameObject().GetComponent<StageRect>();
    }
    // An icon counts as earned when it shows the very sprite given to StarLevel; the comparison
    // yields 0 or 1, which is added up.
    int EarnedStars(const StageRect& tile) const {
        int earned = 0;
        for (engine::Transform* child : tile.transform().children()) {
            if (child->gameObject().name() != StageRect::kStarParentName) continue;
            for (engine::Transform* star : child->children())
                earned += star->gameObject().GetComponent<engine::Image>()->sprite() == colourful;
        }
        return earned;
    }
    static float ScrollPosition() { return Grid().scrollRect->horizontalNormalizedPosition(); }
    // Build makes no SceneTransitionManager, so a playable tile's load goes straight to the
    // SceneManager, and one frame is enough for the new scene to be active.
    void Tap(StageRect& tile) {
        tile.MoveScene();
        runtime.Frame(engine::kTestFrame);
    }

    engine::TestFolder folder;
    std::shared_ptr<engine::Sprite> colourful;
};

TEST_F(StageGrid, AFreshInstallOffersStageOneAndTheVideoForStageTwo) {
    engine::LogCapture log;
    Open(8, 15);

    StageRect& first = Tile(0, 0);
    EXPECT_FALSE(first.isLooked);
    EXPECT_FALSE(first.lockObj->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("status1"), 1) << "the first stage is stored playable";
    EXPECT_EQ(first.gameObject().name(), "1");
    EXPECT_EQ(first.levelText->text(), "1");

    StageRect& second = Tile(0, 1);
    EXPECT_TRUE(second.isLooked);
    EXPECT_TRUE(second.lockObj->activeSelf());
    // Stage 1 is unlocked and writes 1 to UnlockLevel as its tile is set up, so stage 1 + 1 = 2 is
    // the one offered.
    EXPECT_TRUE(second.videoUnlock->activeSelf());
    for (int i = 2; i < 15; ++i) {
        EXPECT_TRUE(Tile(0, i).isLooked) << i;
        EXPECT_FALSE(Tile(0, i).videoUnlock->activeSelf()) << "only the first locked stage is offered";
    }

    EXPECT_TRUE(Set(0).activeSelf());
    EXPECT_TRUE(Set(1).activeSelf()) << "the next set shows what comes, locked";
    EXPECT_TRUE(Tile(1, 0).isLooked);
    EXPECT_EQ(Tile(1, 0).level, 16);
    for (int s = 2; s < 8; ++s) EXPECT_FALSE(Set(s).activeSelf()) << s;
    for (int s = 0; s < 8; ++s) EXPECT_FALSE(Set(s, true).activeSelf()) << "upside-down set " << s;

    // One set has a playable tile, which gives a position of (1 - 1) / 1 = 0, the start of the
    // grid.
    EXPECT_EQ(Grid().hierarchyIndex, 1.0f);
    EXPECT_TRUE(log.Contains("pos: 0"));
    EXPECT_FLOAT_EQ(ScrollPosition(), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockLevel"), 1);
}

TEST_F(StageGrid, TheGridOpensOnTheLastSetWithAPlayableStage) {
    // Sets of eight: stages 1 to 16 cleared makes 17, in set 3, the last playable one.
    for (int stage = 1; stage <= 16; ++stage) PlayerPrefs::SetInt("status" + std::to_string(stage), 2);
    engine::LogCapture log;
    Open(8, 8);

    EXPECT_EQ(Grid().hierarchyIndex, 3.0f);
    EXPECT_TRUE(log.Contains("pos: 0.666667")) << "2/3";
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(Set(s).activeSelf()) << s;
    for (int s = 4; s < 8; ++s) EXPECT_FALSE(Set(s).activeSelf()) << s;
    EXPECT_TRUE(Tile(3, 0).isLooked) << "set 4 is shown locked";
    EXPECT_TRUE(Tile(2, 1).videoUnlock->activeSelf()) << "stage 18 is offered";
    // Four sets shown in a view one set wide: 2/3 of the way is the third set's page.
    EXPECT_NEAR(ScrollPosition(), 2.0f / 3.0f, 1e-4f);
    // Four pages of 100 in a 100-unit view leave 300 units to scroll; 2/3 of that is 200, so x
    // goes from -50 to -250.
    EXPECT_NEAR(Grid().scrollRect->content()->anchoredPosition().x, -50 - 2 * 100, 1e-3f);
}

TEST_F(StageGrid, AllUnlockedMakesEveryTilePlayableAndStoresOnlyTheNormalPass) {
    PlayerPrefs::SetInt("unlocked", 1);
    // Stored as cleared beforehand, stage 7 takes the cleared branch of SetStageInfo, which writes
    // no status, so the unlock cannot lower it to 1.
    PlayerPrefs::SetInt("status7", 2);
    Open(8, 15);

    for (int s = 0; s < 8; ++s) {
        EXPECT_TRUE(Set(s).activeSelf()) << s;
        EXPECT_TRUE(Set(s, true).activeSelf()) << "upside-down " << s;
        for (int t = 0; t < 15; ++t) {
            EXPECT_FALSE(Tile(s, t).isLooked);
            EXPECT_FALSE(Tile(s, t, true).isLooked);
        }
    }
    EXPECT_EQ(PlayerPrefs::GetInt("status120"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("status7"), 2) << "a cleared stage stays cleared";
    EXPECT_FALSE(PlayerPrefs::HasKey("status5_UpsideDown"));
    EXPECT_EQ(Grid().hierarchyIndex, 8.0f);
    // All 8 of 8 sets are playable, the case that skips the (n - 1) / n formula, which would give
    // 0.875, and opens the grid at its end.
    EXPECT_FLOAT_EQ(ScrollPosition(), 1.0f);
}

TEST_F(StageGrid, TilesPastTheLastStageAreRemoved) {
    // Nine sets of 15 make 135 tiles, and those numbered 121 to 135 are the whole of the ninth
    // set.
    Open(9, 15);
    // Another frame gives the removals asked for during set-up time to take effect before the
    // children are counted.
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(Set(8).transform().childCount(), 0);
    EXPECT_EQ(Set(7).transform().childCount(), 15);
}

TEST_F(StageGrid, AClearedTileShowsItsStarsAndCheckAndPlaysAgainInItsPass) {
    PlayerPrefs::SetInt("status1", 2);
    PlayerPrefs::SetInt("StarLevel1", 2);
    Open(8, 15);

    StageRect& first = Tile(0, 0);
    EXPECT_TRUE(first.check->activeSelf());
    EXPECT_FALSE(first.isLooked);
    EXPECT_EQ(EarnedStars(first), 2);
    EXPECT_EQ(EarnedStars(Tile(0, 1)), 0);
    EXPECT_FALSE(Tile(0, 1).isLooked) << "clearing stage 1 opened stage 2";
    EXPECT_TRUE(Tile(0, 2).videoUnlock->activeSelf());

    // The opposite pass is stored first, so the 0 read after the tap must have been written by
    // MoveScene.
    PlayerPrefs::SetInt("upsideDown", 1);
    Tap(first);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "1");
    EXPECT_EQ(PlayerPrefs::GetInt("upsideDown"), 0);
}

TEST_F(StageGrid, ATileTellsThePassItBelongsTo) {
    for (int stage = 1; stage <= 120; ++stage) PlayerPrefs::SetInt("status" + std::to_string(stage), 2);
    Open(8, 15);
    StageRect& turned = Tile(0, 0, true);
    EXPECT_TRUE(Set(0, true).activeSelf()) << "120 clears open the upside-down pass";
    EXPECT_FALSE(Set(1, true).activeSelf());
    EXPECT_FALSE(turned.isLooked);
    EXPECT_FLOAT_EQ(turned.levelText->transform().localRotation(), 180.0f);
    EXPECT_FLOAT_EQ(Tile(0, 0).levelText->transform().localRotation(), 0.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("status1_UpsideDown")) << "the open pass writes nothing";

    // Both passes load the same scene, named by the stage number; the upsideDown pref is what
    // tells them apart.
    Tap(turned);
    EXPECT_EQ(PlayerPrefs::GetInt("upsideDown"), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "1");
}

TEST_F(StageGrid, ALockedTileOffersItsVideoOrDoesNothing) {
    Open(8, 15);
    StageRect& offered = Tile(0, 1);
    Tap(offered);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Home");
    OneUnlockManager* unlock = OneUnlockManager::Instance();
    ASSERT_NE(unlock, nullptr);
    EXPECT_TRUE(unlock->Alert_OneUnLock->activeSelf());
    EXPECT_EQ(unlock->unlockStageName, "2");
    EXPECT_FALSE(unlock->unlockIsUpsideDown);
    // Closed again so that the check after the next tap shows whether that tap opened it.
    unlock->CloseAlert();

    Tap(Tile(0, 4));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Home");
    EXPECT_FALSE(unlock->Alert_OneUnLock->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("upsideDown")) << "a locked tap writes nothing";
}

TEST_F(StageGrid, StagesNotBuiltYetShowLockedWhateverIsStoredAndOfferNoVideo) {
    LevelLockChecker::BuiltLevels = 2;
    PlayerPrefs::SetInt("status1", 2);
    PlayerPrefs::SetInt("status2", 2);
    // Stage 3 is stored as unlocked but lies past BuiltLevels, so SetStageInfo treats it as not
    // built: it is locked without a video, and the stored 1 is left alone.
    PlayerPrefs::SetInt("status3", 1);
    Open(8, 15);
    EXPECT_FALSE(Tile(0, 1).isLooked);
    StageRect& next = Tile(0, 2);
    EXPECT_TRUE(next.isLooked);
    EXPECT_TRUE(next.lockObj->activeSelf());
    EXPECT_FALSE(next.videoUnlock->activeSelf());
    EXPECT_FALSE(Tile(0, 3).videoUnlock->activeSelf());
    Tap(next);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Home");
    EXPECT_EQ(PlayerPrefs::GetInt("status3"), 1) << "what is stored stays for when the stage ships";
}

}  // namespace
}  // namespace game
