/*
 * Checks that a logo group with no logo for the system language keeps its English one on the
 * screen. Two groups, driven by LogoChanger and TitleLocalizer, stand in the same scene under a
 * forced Korean language.
 */
#include "game/shell/logo_changer.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/system_language.hpp"
#include "game/shell/title_localizer.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

class LogoGroupsTest : public engine::RuntimeTest {
protected:
    // Clears the forced language, so that a later test does not run in Korean.
    void TearDown() override { engine::SetSystemLanguageForTests(std::nullopt); }
};

TEST_F(LogoGroupsTest, ALanguageWhoseLogoIsMissingKeepsTheEnglishOne) {
    engine::SetSystemLanguageForTests(engine::SystemLanguage::Korean);
    engine::LogCapture log;
    runtime.BeginBuild();
    engine::GameObject* home = engine::GameObject::Create("HomeLogo");
    engine::GameObject* english = engine::GameObject::Create("logo_eng", &home->transform());
    // Only logo_eng is filled, so the Korean case in LogoChanger finds logo_kor empty.
    home->AddComponent<LogoChanger>()->logo_eng = english;
    engine::GameObject* title = engine::GameObject::Create("TitleLogo");
    engine::GameObject* titleEnglish = engine::GameObject::Create("Logo_EN", &title->transform());
    title->AddComponent<TitleLocalizer>()->Logo_EN = titleEnglish;
    runtime.EndBuild();
    runtime.Frame(engine::kTestFrame);
    EXPECT_TRUE(english->activeSelf());
    EXPECT_TRUE(titleEnglish->activeSelf());
    // The text carries the object's name, so this counts the warning of HomeLogo alone.
    EXPECT_EQ(log.Count("LogoChanger on HomeLogo has no logo for this language"), 1);
}

}  // namespace
}  // namespace game
