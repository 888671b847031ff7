/*
 * Checks the texts that the title, cleared and editor shares build, and the flag and reload that
 * follow a title share. The fixture registers a Home scene whose builder counts its runs and makes
 * a controller with fixed links. Tests start a share, let frames or seconds pass for its
 * coroutine, then read share->text, the preference or homeBuilds.
 */
#include "game/share/share_controller.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/system_language.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/save/pref_keys.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

const ShareLinks kLinks{"https://a.example/k", "https://i.example/k"};
// Written out rather than built with ShareTexts::Tail, so that a changed space or line break there
// fails the tests.
const std::string kTail = "\n #Kerfwell\n [Android] https://a.example/k \n [iOS] https://i.example/k ";

class ShareControllerTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        // Runs on each load of Home, so after a reload share points at the new controller.
        runtime.RegisterScene("Home", [this](engine::Scene&) {
            ++homeBuilds;
            share = engine::GameObject::Create("Share")->AddComponent<ShareController>();
            share->links = kLinks;
        });
        runtime.LoadScene("Home");
    }
    void TearDown() override {
        // Takes the language override back, so it cannot reach the next test.
        engine::SetSystemLanguageForTests(std::nullopt);
        engine::Log::SetStderrEnabled(true);
    }

    int homeBuilds = 0;
    ShareController* share = nullptr;
};

TEST_F(ShareControllerTest, TheTitleShareGreetsInTheSystemsLanguage) {
    struct Case {
        engine::SystemLanguage language;
        std::string text;
    };
    // French stands for the languages without a greeting: its text is the tail alone.
    for (const Case& c : {Case{engine::SystemLanguage::Japanese, "Kerfwell！をプレイしてるよ " + kTail},
                          Case{engine::SystemLanguage::English, "I love Kerfwell!" + kTail},
                          Case{engine::SystemLanguage::French, kTail}}) {
        engine::SetSystemLanguageForTests(c.language);
        share->_shareForTitle();
        // The text is set only after the coroutine's end-of-frame wait, so frames have to run
        // before it is read.
        Frames(3);
        EXPECT_EQ(share->text, c.text);
    }
}

TEST_F(ShareControllerTest, TheTitleShareRecordsTheFlagTwoSecondsLaterAndReloadsHome) {
    share->_shareForTitle();
    // Looks at 1.8 seconds and again at 2.2, either side of the delay. The margin also covers the
    // frames ShareForTitle spends before it starts the flag's timer.
    Wait(ShareController::kFlagDelaySeconds - 0.2f);
    EXPECT_EQ(ReadPref(pref_keys::kShared), 0);
    EXPECT_EQ(homeBuilds, 1);
    Wait(0.4f);
    EXPECT_EQ(ReadPref(pref_keys::kShared), 1);
    EXPECT_EQ(homeBuilds, 2) << "the title share reloads Home, not the start screen";
}

TEST_F(ShareControllerTest, TheClearedAndEditorSharesCarryTheirLeads) {
    LevelLockChecker::PreSceneName = "3";
    share->_shareForCleared();
    Frames(2);
    EXPECT_EQ(share->text,
              "Stage3 #Kerfwell \n  [iOS] https://i.example/k \n [Android] https://a.example/k ");

    // Passing true skips the screen capture. No stage is marked as released yet, so the text falls
    // back to EditTail.
    share->_shareForEdit(true);
    Frames(2);
    EXPECT_EQ(share->text, "#Kerfwell\n [Android] https://a.example/k \n [iOS] https://i.example/k ")
        << "an unpublished stage has no ID to give";

    UserStageManager* stage =
        engine::GameObject::Create("UserStageManager")->AddComponent<UserStageManager>();
    // The ID lead needs both this flag and an ID that is not empty.
    stage->CurrentIsReleased = true;
    stage->CurrentStageID = "xY12";
    share->_shareForEdit(true);
    Frames(2);
    EXPECT_EQ(share->text, "STAGE ID : xY12" + kTail);
}

}  // namespace
}  // namespace game
