/*
 * Checks the title and home logos against the system language. The first test builds each group
 * under a forced language and compares the names of the logos left active; the second looks in
 * every logo, hidden or not, for letters its font cannot draw. The language must be forced before
 * a group is built, because the choice is made as the group wakes.
 */
#include "game/scenes/prefabs/title_logo.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/system_language.hpp"
#include "engine/render/text/glyph_coverage.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using L = engine::SystemLanguage;

class TitleLogoTest : public engine::RuntimeTest {
protected:
    // The forced language outlives a test's objects, so it is cleared here or the next test would
    // inherit it.
    void TearDown() override { engine::SetSystemLanguageForTests(std::nullopt); }

    // The names of the group's logos that show, after the group's first frame.
    std::vector<std::string> Shown(engine::GameObject* (*build)(engine::Transform&)) {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* group = build(canvas->transform());
        // The names are read only after a frame has run, so that the group has made its choice.
        runtime.Frame(engine::kTestFrame);
        std::vector<std::string> shown;
        for (engine::Transform* logo : group->transform().children()) {
            if (logo->gameObject().activeSelf()) shown.push_back(logo->gameObject().name());
        }
        // The canvas is destroyed and one more frame run, so each case starts without the previous
        // group.
        engine::Destroy(canvas);
        runtime.Frame(engine::kTestFrame);
        return shown;
    }
};

TEST_F(TitleLogoTest, EachGroupShowsExactlyTheLogoOfTheLanguage) {
    struct Case {
        engine::SystemLanguage language;
        const char* title;
        const char* home;
    };
    // Languages without a logo of their own, such as Japanese and French, are expected to fall
    // back to English.
    const Case cases[] = {
        {L::English, "Logo_EN", "logo_eng"},
        {L::Japanese, "Logo_EN", "logo_eng"},
        {L::French, "Logo_EN", "logo_eng"},
        {L::Unknown, "Logo_EN", "logo_eng"},
        {L::Korean, "Logo_KR", "logo_kor"},
        // Plain Chinese has the Chinese title but no home logo of its own script.
        {L::Chinese, "Logo_CN", "logo_eng"},
        {L::ChineseSimplified, "Logo_CN", "logo_chi_sim"},
        {L::ChineseTraditional, "Logo_CN", "logo_chi_tra"},
        {L::Arabic, "Logo_EN", "logo_ara"},
        {L::German, "Logo_EN", "logo_ger"},
        {L::Russian, "Logo_EN", "logo_rus"},
        {L::Spanish, "Logo_EN", "logo_spa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        engine::SetSystemLanguageForTests(c.language);
        // Comparing whole lists also fails when no logo shows, or when a second one does.
        EXPECT_EQ(Shown(BuildTitleLogo), std::vector<std::string>{c.title});
        EXPECT_EQ(Shown(BuildHomeLogo), std::vector<std::string>{c.home});
    }
}

TEST_F(TitleLogoTest, EveryLetterOfEveryLogoHasAFaceThatDrawsIt) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    BuildTitleLogo(canvas->transform());
    BuildHomeLogo(canvas->transform());
    int texts = 0;
    // The true takes in inactive objects; without it the hidden logos would go unchecked.
    for (engine::Text* text : canvas->GetComponentsInChildren<engine::Text>(true)) {
        // Rim and Weight repeat the string, face and size of Letters, so checking them would only
        // report the same gap again.
        if (text->gameObject().name() != "Letters" && text->gameObject().name() != "Kind") continue;
        // Counted so that the test cannot pass by finding no texts, for instance after an object
        // is renamed.
        ++texts;
        std::u32string missing = engine::MissingGlyphs(text->font(), text->fontSize(), text->text());
        std::erase(missing, U' ');
        for (char32_t cp : missing) {
            ADD_FAILURE() << text->gameObject().path() << " U+" << std::hex << static_cast<uint32_t>(cp);
        }
    }
    // The drawn names of Korean and Chinese on the title; Arabic, Chinese twice, Korean and
    // Russian at home, and the eight ribbons.
    EXPECT_EQ(texts, 2 + 5 + 8);
}

}  // namespace
}  // namespace game
