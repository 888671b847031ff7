#include "game/play/start_scene_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/shell/main_sound_script.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;

constexpr float kSlideToY = -80.0f;
// From the first cut: the slide's start and the home screen.
constexpr float kSlideStarts = StartSceneManager::kSlideDelay;
constexpr float kHomeAppears = StartSceneManager::kSlideDelay + StartSceneManager::kHomeAfterSlideStart;

std::shared_ptr<engine::AudioClip> Track(const char* name) {
    // Long enough not to end during a test.
    std::vector<int16_t> samples(22050 * 30, 2000);
    return engine::AudioClip::FromSamples(samples, 22050, 1, name);
}

// "Start" with the manager, the part that slides and its marker, and the persistent music player
// as stage scenes bring it; "Home" with one object to recognise it by.
class StartSceneManagerTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        ASSERT_TRUE(engine::AudioSystem::Open());
        tracks = {Track("first"), Track("second")};
        runtime.SetBuildList({"Start", "Home"});
        runtime.RegisterScene("Start", [this](engine::Scene&) {
            GameObject* music = GameObject::Create("BGM");
            music->AddComponent<engine::AudioSource>();
            music->AddComponent<MainSoundScript>()->BGMS = tracks;
            slider = GameObject::Create("CutStartUnder");
            GameObject* target = GameObject::Create("Position2");
            target->transform().setPosition({0, kSlideToY, 0});
            auto* start = GameObject::Create("StartSceneManager")->AddComponent<StartSceneManager>();
            start->cutStartUnder = slider;
            start->position2 = target;
        });
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }

    void Open() {
        if (withHome) runtime.RegisterScene("Home", [](engine::Scene&) { GameObject::Create("HomeScreen"); });
        ASSERT_TRUE(runtime.LoadScene("Start"));
        Frames(3);
    }
    static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }
    StartSceneManager& Manager() { return *StartSceneManager::Instance; }
    MainSoundScript& Music() { return *MainSoundScript::Instance(); }

    // What the frames after the first cut showed, until the home screen or `limit` seconds.
    struct Slide {
        // Seconds from the cut to the first frame that showed the home screen.
        std::optional<float> homeAt;
        // The part's height in the last frame of the start screen.
        float lastY = 0;
        bool movedBeforeItsTime = false;
        bool wentBack = false;
        // The part's height a whole second into the slide.
        std::optional<float> midY;
    };
    Slide Follow(float limit, const std::function<void(float)>& everyFrame = {}) {
        Slide slide;
        const float cut = engine::Time::time();
        float previousY = slider->transform().position().y;
        while (engine::Time::time() - cut < limit) {
            runtime.Frame(engine::kTestFrame);
            const float elapsed = engine::Time::time() - cut;
            if (Active() == "Home") {
                slide.homeAt = elapsed;
                break;
            }
            if (everyFrame) everyFrame(elapsed);
            const float y = slider->transform().position().y;
            if (elapsed < kSlideStarts - engine::kTestFrame / 2 && y != 0.0f) slide.movedBeforeItsTime = true;
            if (y > previousY) slide.wentBack = true;
            if (!slide.midY && elapsed >= kSlideStarts + 1.0f) slide.midY = y;
            previousY = slide.lastY = y;
        }
        return slide;
    }

    engine::TestFolder folder;
    std::vector<std::shared_ptr<engine::AudioClip>> tracks;
    engine::Ref<GameObject> slider;
    bool withHome = true;
};

TEST_F(StartSceneManagerTest, TheHomeScreenWaitsLoadedUntilTheFirstCut) {
    Open();
    ASSERT_TRUE(Manager().loadRequest);
    EXPECT_FALSE(Manager().loadRequest->allowSceneActivation);
    Frames(600);
    EXPECT_EQ(Active(), "Start");
    EXPECT_FLOAT_EQ(Manager().loadRequest->progress(), 0.9f);
    EXPECT_FALSE(Manager().loadRequest->isDone());
    EXPECT_EQ(slider->transform().position().y, 0.0f);
}

TEST_F(StartSceneManagerTest, TheHomeScreenAppearsOnlyOnceTheSlideHasAllButEnded) {
    Open();
    Manager().MoveCutStartUnder();
    const Slide slide = Follow(10.0f);

    EXPECT_FALSE(slide.movedBeforeItsTime) << "the screen waits a second before it slides";
    EXPECT_FALSE(slide.wentBack);
    ASSERT_TRUE(slide.midY);
    EXPECT_LT(*slide.midY, -20.0f);
    EXPECT_GT(*slide.midY, kSlideToY + 20.0f);
    ASSERT_TRUE(slide.homeAt) << "the home screen never appeared";
    EXPECT_GE(*slide.homeAt, kHomeAppears - engine::kTestFrame / 2);
    EXPECT_LE(*slide.homeAt, kHomeAppears + 2 * engine::kTestFrame);
    // Within a twentieth of a unit, under a pixel: to the eye the slide is over.
    EXPECT_NEAR(slide.lastY, kSlideToY, 0.05f);
    EXPECT_NE(GameObject::Find("HomeScreen"), nullptr);
}

TEST_F(StartSceneManagerTest, ALaterCutNeitherRestartsNorDelaysTheSlide) {
    Open();
    Manager().MoveCutStartUnder();
    bool cutAgain = false;
    const Slide slide = Follow(10.0f, [&](float elapsed) {
        if (!cutAgain && elapsed >= 1.5f) {
            cutAgain = true;
            Manager().MoveCutStartUnder();
        }
    });
    ASSERT_TRUE(cutAgain);
    EXPECT_FALSE(slide.wentBack);
    ASSERT_TRUE(slide.homeAt);
    EXPECT_LE(*slide.homeAt, kHomeAppears + 2 * engine::kTestFrame);
}

TEST_F(StartSceneManagerTest, MusicIsQuietUntilTheFirstCutThenTheFirstTrackPlays) {
    Open();
    Frames(60);
    EXPECT_FALSE(Music().AS->isPlaying()) << "the playlist started the music again";

    Manager().MoveCutStartUnder();
    EXPECT_EQ(Music().AS->clip(), tracks[0]);
    EXPECT_TRUE(Music().AS->isPlaying());
    EXPECT_EQ(Music().index, 0);

    ASSERT_TRUE(Follow(10.0f).homeAt);
    // The music keeps playing into the home screen, and its player runs the playlist again.
    EXPECT_TRUE(Music().AS->isPlaying());
    EXPECT_TRUE(Music().enabled());
}

TEST_F(StartSceneManagerTest, WithoutAHomeScreenTheStartScreenStaysAndSaysWhy) {
    withHome = false;
    engine::LogCapture log;
    Open();
    EXPECT_FALSE(Manager().loadRequest);
    Manager().MoveCutStartUnder();
    EXPECT_FALSE(Follow(5.0f).homeAt);
    EXPECT_EQ(Active(), "Start");
    EXPECT_GE(log.Count("scene \"Home\" does not exist"), 1);
}

}  // namespace
}  // namespace game
