// Ball skins on the real stage scenes: the unlock table, the menu's marks and list, taking a skin
// for a video and the balls wearing it.
#include "game/rewards/skin_changer_manager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/host/host_services.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/play/button_script.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/rewards/page_scroll_rect_item.hpp"
#include "game/rewards/skin_unlocker.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Runs real stage scenes on a store in the test's own folder. A test writes the stored clears
// first, then opens a stage, because SkinUnlocker counts the clears once, in Awake.
class Skins : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        // Taking a skin goes through a rewarded video, so the host runs with ads in test mode.
        runtime.GetOrAddSystem<engine::HostServices>(
            engine::HostSettings{.ads = engine::AdMode::Test, .dataFolder = folder.path(), .headless = true});
        engine::Resources::SetContentRoot(ContentFolder());
        RegisterContent(runtime);
    }
    void TearDown() override {
        PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }
    // Stores status 2 (cleared) for the first count stages, running through the normal pass and
    // then the upside-down one: i = 120 writes "status120", i = 121 writes "status1_UpsideDown"
    // and i = 240 writes "status120_UpsideDown". Call it before Open.
    static void Clear(int count) {
        for (int i = 1; i <= count; ++i) {
            PlayerPrefs::SetInt(
                "status" + std::to_string(i <= 120 ? i : i - 120) + (i <= 120 ? "" : "_UpsideDown"), 2);
        }
    }
    // Loads a stage and fetches its manager again, since the manager belongs to the scene and a
    // pointer from the previous stage is stale.
    void Open(const std::string& stage) {
        ASSERT_TRUE(runtime.LoadScene(stage));
        Frames(3);
        skins = SkinChangerManager::Instance();
        ASSERT_NE(skins, nullptr);
    }
    GameObject& Button(int k) { return skins->content_ball_tra->transform().GetChild(k)->gameObject(); }
    // Relies on the badge being the second child of a skin's button; reordering the button's
    // children breaks this helper.
    bool Badged(int k) { return Button(k).transform().GetChild(1)->gameObject().activeSelf(); }
    // Returns the bare pointer so that tests compare sprites by identity: two balls are equal when
    // they share one sprite object. The named object and its renderer must exist.
    static const engine::Sprite* BallSprite(const char* name) {
        return GameObject::Find(name)->GetComponent<engine::SpriteRenderer>()->sprite().get();
    }

    engine::TestFolder folder;
    // Set by Open. A taken skin restarts the stage, so tests fetch the manager again before going
    // on.
    SkinChangerManager* skins = nullptr;
};

// One row of the unlock table: with this many clears, whether this skin is expected to be open.
struct Requirement {
    int clears;
    int skin;
    bool unlocked;
};

class SkinTable : public ::testing::TestWithParam<Requirement> {};

// Sets the clear count directly, so the rule is checked without a store, a scene or Awake.
TEST_P(SkinTable, ASkinUnlocksWithItsClearCount) {
    const Requirement& c = GetParam();
    SkinUnlocker unlocker;
    unlocker.clearedCount_sum = c.clears;
    EXPECT_EQ(unlocker.CheckIsUnlocked_Ball(c.skin), c.unlocked);
    // An open skin has an empty text, so the wording is compared for locked rows alone: 2 clears
    // and skin 2, which needs 3, give "2/3 levels".
    if (!c.unlocked) {
        EXPECT_EQ(
            unlocker.UnlockText(c.skin),
            std::to_string(c.clears) + "/" + std::to_string(SkinUnlocker::Required(c.skin)) + " levels");
    }
}

// The rows sit on the edges of kRequired: skins 2 and 3 stay locked at 2 clears and open at 3,
// skin 19 changes between 239 and 240, and skin 20 lies past the table, where Required gives 0.
INSTANTIATE_TEST_SUITE_P(Clears, SkinTable,
                         ::testing::Values(Requirement{0, 0, true}, Requirement{2, 1, true},
                                           Requirement{2, 2, false}, Requirement{2, 3, false},
                                           Requirement{3, 2, true}, Requirement{3, 3, true},
                                           Requirement{7, 4, false}, Requirement{239, 19, false},
                                           Requirement{240, 19, true}, Requirement{0, 20, true}));

// Skins 1 to 4 need 2, 3, 3 and 10 clears, so ten clears reach exactly as far as skin 4, while
// skin 5 needs 18. A stored status_ball of 1 goes with a badge, and 2 goes without one.
TEST_F(Skins, AfterTenClearsSkinsOneToFourAreNewAndTheLastOfThemIsSelected) {
    Clear(10);
    Open("11");
    ASSERT_EQ(skins->SkinCount(), 20) << "the standard ball and the nineteen of the atlas";
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(PlayerPrefs::GetInt("status_ball" + std::to_string(k)), 1) << k;
        EXPECT_TRUE(Badged(k)) << k;
    }
    EXPECT_FALSE(Badged(0));
    EXPECT_EQ(PlayerPrefs::GetInt("status_ball0"), 2);
    EXPECT_EQ(Button(5).GetComponent<engine::Image>()->color(), engine::Color::black())
        << "locked: a silhouette";
    EXPECT_EQ(skins->currentIndex_ball, 4);
    EXPECT_TRUE(skins->alert->activeSelf());
}

// Skin 4 is already selected when the stage opens, so the press takes it without a selection
// first.
TEST_F(Skins, TakingASkinByVideoDressesBothBallsAndEndsItsBadge) {
    Clear(10);
    Open("11");
    const engine::Sprite* standard = BallSprite("Ball_A");
    ASSERT_TRUE(skins->ChangeSkin_Ball());
    // ChangeSkin_Ball reports at the press that the skin was accepted; the stored index and the
    // restarted stage are looked at some frames later.
    Frames(5);
    EXPECT_EQ(PlayerPrefs::GetInt("index_SelectedBall"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("status_ball4"), 2);
    skins = SkinChangerManager::Instance();
    ASSERT_NE(skins, nullptr);
    EXPECT_NE(BallSprite("Ball_A"), standard);
    EXPECT_EQ(BallSprite("Ball_A"), BallSprite("Ball_B"));
    EXPECT_FALSE(Badged(4));
    // Taking skin 4 ends the badge of skin 4 alone; skin 3 is still new.
    EXPECT_TRUE(Badged(3));
}

TEST_F(Skins, TheSkinTakenIsTheOneSelectedAtThePressAndALockedOneIsRefused) {
    Clear(10);
    Open("11");
    skins->SelectSkin_Ball(2, false);
    ASSERT_TRUE(skins->ChangeSkin_Ball());
    // Moves the selection after the press but before the frames that finish the video. The stored
    // index must still be 2.
    skins->SelectSkin_Ball(3, false);
    Frames(5);
    EXPECT_EQ(PlayerPrefs::GetInt("index_SelectedBall"), 2);

    skins = SkinChangerManager::Instance();
    // Skin 7 needs 22 clears and there are ten. A locked skin can be selected for viewing; the
    // refusal comes from ChangeSkin_Ball.
    skins->SelectSkin_Ball(7, false);
    engine::LogCapture log;
    EXPECT_FALSE(skins->ChangeSkin_Ball());
    Frames(5);
    EXPECT_TRUE(log.Contains("ball skin 7 is locked: not taken"));
    EXPECT_EQ(PlayerPrefs::GetInt("index_SelectedBall"), 2);
}

// Index 57 is past the last skin, so the menu falls back to 19. Nothing is cleared here, which
// shows that the clamp does not depend on skin 19 being unlocked.
TEST_F(Skins, AStoredSkinBeyondTheAtlasKeepsTheStagesBallsAndTheMenuClampsIt) {
    PlayerPrefs::SetInt("index_SelectedBall", 57);
    ASSERT_TRUE(runtime.LoadScene("2"));
    Frames(1);
    const engine::Sprite* before = BallSprite("Ball_A");
    ASSERT_NE(before, nullptr);
    Frames(2);
    EXPECT_TRUE(BallSprite("Ball_A")) << "the ball never vanishes";
    EXPECT_EQ(SkinChangerManager::Instance()->currentIndex_ball, 19);
}

// All 240 clears open the whole table, so no lock plays a part. The two positions pin the
// changeover from skin 2 to skin 3 between 2.2 and 2.3 pages, below the halfway point.
TEST_F(Skins, TheListSelectsTheSkinNearestItsPosition) {
    Clear(240);
    Open("2");
    PageScrollRect_Item& list = *skins->psr_ball;
    // The positions below are multiples of pageHeight; with a height of zero both would fall on
    // the top of the list and prove nothing.
    list.Measure();
    ASSERT_GT(list.pageHeight, 0.0f);
    skins->skinMenu->SetActive(true);
    // Five times kMoveSeconds, the length of a menu move, passes before the list is positioned by
    // hand.
    Wait(0.5f);
    for (const auto& [pages, skin] : {std::pair{2.3f, 3}, std::pair{2.2f, 2}}) {
        list.content()->setAnchoredPosition({0, pages * list.pageHeight});
        Frames(1);
        EXPECT_EQ(skins->currentIndex_ball, skin) << pages;
    }
}

TEST_F(Skins, EachStageHasItsOwnManagerPointingIntoItsOwnBar) {
    Clear(10);
    Open("2");
    // An engine::Ref tests false once its object is gone, which a bare pointer could not show.
    engine::Ref<SkinChangerManager> first = skins;
    Open("3");
    EXPECT_FALSE(first) << "gone with its stage";
    EXPECT_EQ(skins->skinMenu.get(), Cleaver2DDemoManager::Instance->buttonScript->skinMenu.get());
}

// Needs neither a stage nor a store: the content root points at a folder holding nothing but the
// art a test puts there.
class SkinArt : public engine::RuntimeTest {
protected:
    engine::TestFolder folder;
};

TEST_F(SkinArt, MissingOrBrokenArtGivesNoSpriteAndALogLine) {
    std::filesystem::create_directories(folder.path() / "art");
    // Art cut short to nothing; a half-written SVG would do as well, but the image library's SVG
    // reader leaks on one, which the leak check would blame on this test.
    std::ofstream(folder.path() / "art" / "ball_1.svg") << "";
    engine::Resources::SetContentRoot(folder.path().string());
    // A bare manager is enough, since Atlas_Ball has a default: index 1 makes the path
    // "art/ball_1.svg".
    auto* skins = GameObject::Create("Skins")->AddComponent<SkinChangerManager>();
    engine::LogCapture log;
    EXPECT_EQ(skins->GetSprite_Ball(1), nullptr);
    EXPECT_TRUE(log.Contains("ball skin 1: the art art/ball_1.svg cannot be read"));
    EXPECT_EQ(skins->GetSprite_Ball(2), nullptr) << "no such file";
}

}  // namespace
}  // namespace game
