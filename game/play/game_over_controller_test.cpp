/*
 * Drives the end-of-stage panel in a small runtime whose scenes hold just a canvas, and checks
 * what the panel pays, colours, sounds and loads. A case first stores a star rating, and where it
 * matters a coin balance, through PlayerData; then it creates the panel and runs a frame, after
 * which the reward is settled. Preferences live in a test folder, opened in SetUp and closed in
 * TearDown. Stage "5" is the one being played, and "6" follows it in the build list.
 */
#include "game/play/game_over_controller.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/particles/particle_burst.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/play/colorful_ball.hpp"
#include "game/play/star_sound.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/save/player_data.hpp"
#include "game/scenes/prefabs/ball_colorful.hpp"
#include "game/scenes/prefabs/game_over_plane.hpp"
#include "game/shell/se_manager.hpp"
#include "game/shell/sound_prefabs.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

class GameOverPanel : public engine::RuntimeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        RegisterGameOverPlane();
        RegisterBallColorful();
        runtime.SetBuildList({"Home", "5", "6"});
        for (const char* name : {"Home", "5", "6"}) {
            runtime.RegisterScene(
                name, [](engine::Scene&) { GameObject::Create("Canvas")->AddComponent<engine::Canvas>(); });
        }
        runtime.LoadScene("5");
        LevelLockChecker::PreSceneName = "5";
    }
    void TearDown() override { PlayerPrefs::Close(); }

    // Needs a loaded scene with an object named Canvas, whose transform becomes the parent. The
    // frame run before returning lets the new panel do its first-frame work, so callers find the
    // reward already paid.
    GameOverController* Show() {
        GameObject* canvas = GameObject::Find("Canvas");
        GameObject* panel = engine::Resources::Instantiate("Prefabs/GameOverPlane", &canvas->transform());
        runtime.Frame(engine::kTestFrame);
        return panel->GetComponent<GameOverController>();
    }

    // Counts a slot when its image shows the very sprite object the panel holds as colorfulStar;
    // empty slots are passed over.
    static int ColouredSlots(const GameOverController& panel) {
        int coloured = 0;
        for (const auto& slot : panel.starSounds) {
            if (slot && slot->gameObject().GetComponent<engine::Image>()->sprite() == panel.colorfulStar)
                ++coloured;
        }
        return coloured;
    }

    engine::TestFolder folder;
};

struct RewardCase {
    const char* name;
    int stored;  // -1: nothing stored
    const char* text;
    int paid;
};

// Stars are paid as coins one for one, capped at three: a stored 2 turns 10 coins into 12, while a
// stored 7 shows "+3", leaves 13 coins and colours three slots.
TEST_F(GameOverPanel, PaysAndColoursTheStarsOfThisPlay) {
    const std::vector<RewardCase> cases = {
        {"no rating", -1, "+0", 0},  {"one star", 1, "+1", 1},        {"two stars", 2, "+2", 2},
        {"three stars", 3, "+3", 3}, {"more than three", 7, "+3", 3},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading the scene keeps the panel of the case before out of the way.
        runtime.LoadScene("5");
        PlayerPrefs::DeleteAll();
        // Has to follow DeleteAll, which would wipe the balance. Starting from 10 tells a payment
        // added to the balance from one that replaces it.
        PlayerData::SetCoinsAmount(10);
        if (c.stored >= 0) PlayerData::SetCurLevelStarLevel("5", c.stored);

        GameOverController* panel = Show();

        EXPECT_EQ(panel->rewardText->text(), c.text);
        EXPECT_EQ(PlayerData::GetCoinsAmount(), 10 + c.paid);
        EXPECT_EQ(PlayerData::eachPassCoinsUnit, c.paid);
        EXPECT_EQ(ColouredSlots(*panel), c.paid);
        // Slots fill from index 0: with two paid, slots 0 and 1 are promoted and slot 2 is not.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(panel->starSounds[k]->IsPromotion, k < c.paid) << "slot " << k;
    }
}

// A rating of 1 earns slot 0 alone, so the same call must raise particles there and none in slot
// 1.
TEST_F(GameOverPanel, OnlyEarnedStarsSparkle) {
    PlayerData::SetCurLevelStarLevel("5", 1);
    GameOverController* panel = Show();

    panel->PlaySound(0);
    panel->PlaySound(1);

    EXPECT_GT(panel->starSounds[0]->pars->aliveCount(), 0);
    EXPECT_EQ(panel->starSounds[1]->pars->aliveCount(), 0);
}

TEST_F(GameOverPanel, AnEarnedStarSoundsItsFinishAndAMissedOneItsFail) {
    ASSERT_TRUE(engine::AudioSystem::Open());
    SetSoundsFolder(testing::TempDir() + "no-sounds-here");
    RegisterSoundPrefabs();
    engine::Resources::Instantiate("Prefabs/SEManager");
    SEManager& effects = *SEManager::Instance;
    // Thirty seconds of mono sound at 22050 samples a second, so a clip does not run out before
    // the isPlaying checks.
    const std::vector<int16_t> samples(22050 * 30, 2000);
    for (const auto& source : {effects.starLevelFinish, effects.starLevelFail}) {
        source->setClip(engine::AudioClip::FromSamples(samples, 22050, 1, source->gameObject().name()));
    }
    PlayerData::SetCurLevelStarLevel("5", 1);
    GameOverController* panel = Show();

    panel->PlaySound(0);
    EXPECT_TRUE(effects.starLevelFinish->isPlaying());
    EXPECT_FALSE(effects.starLevelFail->isPlaying());

    // Silences the first sound, so the next checks see just what slot 1 starts.
    effects.starLevelFinish->Stop();
    panel->PlaySound(1);
    EXPECT_FALSE(effects.starLevelFinish->isPlaying());
    EXPECT_TRUE(effects.starLevelFail->isPlaying());
}

// Showing the panel pays 2 coins for the two stars and the finished video pays 2 more, which makes
// 4. The load held in the effect's asyOp must then end in scene "6".
TEST_F(GameOverPanel, TheVideoPaysTheRewardAgainAndMovesOn) {
    PlayerData::SetCurLevelStarLevel("5", 2);
    PlayerData::SetCoinsAmount(0);
    auto* effect = engine::Resources::Instantiate("Prefabs/Ball_Colorful")->GetComponent<ColorfulBall>();
    // The effect puts up the panel itself once it has reached its pause.
    Frames(120);
    GameOverController* panel = GameOverController::Instance.get();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(PlayerData::GetCoinsAmount(), 2);

    panel->AdVideoCompleted();

    EXPECT_EQ(PlayerData::GetCoinsAmount(), 4);
    ASSERT_NE(effect->asyOp, nullptr);
    // Gives up after 200 frames, so a load that stalls fails the check below instead of hanging
    // the test.
    for (int i = 0; i < 200 && !effect->asyOp->isDone(); ++i) runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "6");
}

// No Ball_Colorful is created here, unlike in the video test. The 30 frames leave time for a
// wrongly started load to show itself.
TEST_F(GameOverPanel, ButtonsWithoutAnEffectDoNothing) {
    GameOverController* panel = Show();

    panel->NextLevel();
    panel->Home();
    Frames(30);

    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "5");
}

}  // namespace
}  // namespace game
