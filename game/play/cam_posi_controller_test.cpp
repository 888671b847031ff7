/*
 * Runs the camera presets against a real runtime with one camera and three markers. The fixture's
 * Start stores the flag, builds the objects and runs a frame, after which each test changes the
 * preset and reads back the camera's position, the recorded index or the button sound. Preferences
 * go to a test folder that is opened before each test and closed after it.
 */
#include "game/play/cam_posi_controller.hpp"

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
#include "engine/core/time.hpp"
#include "engine/math/vector.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/ease.hpp"
#include "game/shell/se_manager.hpp"
#include "game/shell/sound_prefabs.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// No two markers share an x, y pair, so a camera at the wrong preset cannot pass for the right
// one.
constexpr Vector3 kMarkers[] = {{0, 0, -10}, {12, 30, -10}, {-8, -20, -12}};

// A camera and a controller with three presets, started with camPosiData as given.
class CamPosiTest : public engine::RuntimeTest {
protected:
    void SetUp() override { ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path())); }
    void TearDown() override {
        engine::Resources::Clear();
        engine::PlayerPrefs::Close();
    }

    void Start(int camPosiData) {
        engine::PlayerPrefs::SetInt("camPosiData", camPosiData);
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->setTag("MainCamera");
        // Matches none of the markers, so a controller that failed to move the camera at its start
        // would be noticed.
        cameraObject->transform().setPosition({5, 5, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        controller = GameObject::Create("CamPosi")->AddComponent<CamPosiController>();
        for (int i = 0; i < 3; ++i) {
            GameObject* marker = GameObject::Create("Posi" + std::to_string(i));
            marker->transform().setPosition(kMarkers[i]);
            controller->CamPosiTras.push_back(marker);
        }
        // The controller's own Start runs in this frame, so the flag and the markers have to be in
        // place before it.
        runtime.Frame(engine::kTestFrame);
    }

    Vector3 CameraAt() const { return camera->transform().position(); }

    engine::TestFolder folder;
    engine::Camera* camera = nullptr;
    CamPosiController* controller = nullptr;
};

struct StartCase {
    int camPosiData;
    int preset;
};

TEST_F(CamPosiTest, StartsAtThePresetTheLastNavigationAskedFor) {
    for (const StartCase& c : {StartCase{0, 0}, StartCase{1, 1}}) {
        SCOPED_TRACE(c.camPosiData);
        Start(c.camPosiData);

        EXPECT_EQ(controller->currentCamPosiIndex, c.preset);
        EXPECT_EQ(CameraAt(), kMarkers[c.preset]);
        // The flag is spent by the first scene that has presets.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("camPosiData", -1), 0);
        // The old camera and controller go before the next case builds its own, so that
        // Camera::main() cannot pick the one left from the case before.
        engine::Destroy(&camera->gameObject());
        engine::Destroy(&controller->gameObject());
        runtime.Frame(engine::kTestFrame);
    }
}

TEST_F(CamPosiTest, EditorStepsWrapAfterTheLastPreset) {
    Start(0);
    // Index 2 is the last of three, so the next step computes 3 and wraps to 0.
    controller->ChangeCamPosi_NoAnim(2);

    controller->ChangeCamPosi_InEdditor();

    EXPECT_EQ(controller->currentCamPosiIndex, 0);
    EXPECT_EQ(CameraAt(), kMarkers[0]);

    controller->ChangeCamPosi_InEdditor();
    EXPECT_EQ(CameraAt(), kMarkers[1]);
}

TEST_F(CamPosiTest, AnimatedChangeArrivesAfterChangeSpeedSeconds) {
    Start(0);
    controller->changeSpeed = 0.5f;
    controller->ease = engine::Ease::InOutQuad;

    controller->ChangeCamPosi(1);
    // Half of the 0.5 seconds, so the camera should be under way but not there yet.
    runtime.Frame(0.25f);
    const Vector3 halfway = CameraAt();
    runtime.Frame(0.25f);
    // The two quarter-second frames already add up to 0.5; one more keeps the check from depending
    // on the tween ending exactly on the second.
    runtime.Frame(engine::kTestFrame);

    EXPECT_EQ(controller->currentCamPosiIndex, 1);
    // Any x between 0 and 12 will do, which leaves the exact shape of the easing curve out of the
    // test.
    EXPECT_GT(halfway.x, kMarkers[0].x);
    EXPECT_LT(halfway.x, kMarkers[1].x);
    EXPECT_EQ(CameraAt(), kMarkers[1]);
}

TEST_F(CamPosiTest, OnlyTheAnimatedChangeSoundsTheButton) {
    ASSERT_TRUE(engine::AudioSystem::Open());
    SetSoundsFolder(testing::TempDir() + "no-sounds-here");
    RegisterSoundPrefabs();
    engine::Resources::Instantiate("Prefabs/SEManager");
    engine::AudioSource& button = *SEManager::Instance->Button;
    // 22050 * 30 mono samples at 22050 Hz last 30 seconds, so the clip cannot run out before
    // isPlaying is read.
    button.setClip(
        engine::AudioClip::FromSamples(std::vector<int16_t>(22050 * 30, 2000), 22050, 1, "Button"));
    Start(0);
    controller->ChangeCamPosi_NoAnim(2);
    controller->ChangeCamPosi_InEdditor();
    // Has to be checked before the animated change, which starts the long clip.
    EXPECT_FALSE(button.isPlaying());

    controller->ChangeCamPosi(1);
    EXPECT_TRUE(button.isPlaying());
}

}  // namespace
}  // namespace game
