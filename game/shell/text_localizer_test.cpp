/*
 * Checks that a label keeps its authored text until its localizer starts and then shows the words
 * for the system language. A test hook forces the language, and it has to be set before the frame
 * in which the label starts, since the choice is made there. The runtime fixture runs one frame at
 * a time, so the text can be read on both sides of that moment.
 */
#include "game/shell/text_localizer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/system_language.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using L = engine::SystemLanguage;

class TextLocalizerTest : public engine::RuntimeTest {
protected:
    // Drops the forced language, so that a test's choice does not outlast it.
    void TearDown() override { engine::SetSystemLanguageForTests(std::nullopt); }

    // A label authored as "Authored" that knows some of the ten languages; Korean and the
    // Russian text are left empty.
    engine::Text* MakeLabel() {
        // The text component is filled before the localizer joins it, so there are authored words
        // to fall back on when a translation is empty.
        engine::GameObject* object = engine::GameObject::Create("Label");
        auto* text = object->AddComponent<engine::Text>();
        text->setText("Authored");
        auto* words = object->AddComponent<TextLocalizer>();
        words->English = "Stage clear!";
        words->Japanese = "ステージクリア！";
        words->Arabic = "!اكتملت المرحلة";
        words->Spanish = "¡Nivel superado!";
        words->German = "Level geschafft!";
        words->French = "Niveau réussi !";
        words->ChineseSimplified = "过关！";
        words->ChineseTraditional = "過關！";
        return text;
    }
};

TEST_F(TextLocalizerTest, ShowsTheTextOfTheSystemLanguageOnceItStarts) {
    struct Case {
        engine::SystemLanguage language;
        const char* shown;
    };
    const Case cases[] = {
        {L::Japanese, "ステージクリア！"},
        {L::English, "Stage clear!"},
        {L::Arabic, "!اكتملت المرحلة"},
        {L::Spanish, "¡Nivel superado!"},
        {L::German, "Level geschafft!"},
        {L::French, "Niveau réussi !"},
        {L::ChineseSimplified, "过关！"},
        {L::ChineseTraditional, "過關！"},
        // An empty translation keeps what the label was made with.
        {L::Korean, "Authored"},
        {L::Russian, "Authored"},
        // Neither script named: no choice between the two Chinese texts.
        {L::Chinese, "Authored"},
        {L::Unknown, "Authored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        engine::SetSystemLanguageForTests(c.language);
        engine::Text* label = MakeLabel();
        EXPECT_EQ(label->text(), "Authored") << "chosen before it started";
        runtime.Frame(engine::kTestFrame);
        EXPECT_EQ(label->text(), c.shown);
        // Removal waits for a frame, so the one that follows clears this label away before the
        // next language makes its own.
        engine::Destroy(&label->gameObject());
        runtime.Frame(engine::kTestFrame);
    }
}

TEST_F(TextLocalizerTest, ALabelMadeHiddenIsTranslatedWhenItFirstShows) {
    engine::SetSystemLanguageForTests(L::Japanese);
    engine::Text* label = MakeLabel();
    // Hidden before its first frame, the label has not started when that frame runs; showing it
    // again lets the next frame start it.
    label->gameObject().SetActive(false);
    runtime.Frame(engine::kTestFrame);
    label->gameObject().SetActive(true);
    runtime.Frame(engine::kTestFrame);
    EXPECT_EQ(label->text(), "ステージクリア！");
}

}  // namespace
}  // namespace game
