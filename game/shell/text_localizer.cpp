/*
 * Replaces a label's text with the wording for the system language, once, when the component
 * starts. Localize attaches such a component to an existing label and fills in two of the
 * languages. Where no wording applies, the label keeps the text it already has.
 */
#include "game/shell/text_localizer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/system_language.hpp"
#include "engine/ui/text.hpp"

#include <utility>

namespace game {

void TextLocalizer::Start() {
    using engine::SystemLanguage;
    // Points at one of the component's own strings; null means that no case picked a language.
    const std::string* chosen = nullptr;
    switch (engine::systemLanguage()) {
        case SystemLanguage::Arabic:
            chosen = &Arabic;
            break;
        case SystemLanguage::English:
            chosen = &English;
            break;
        case SystemLanguage::French:
            chosen = &French;
            break;
        case SystemLanguage::German:
            chosen = &German;
            break;
        case SystemLanguage::Japanese:
            chosen = &Japanese;
            break;
        case SystemLanguage::Korean:
            chosen = &Korean;
            break;
        case SystemLanguage::Russian:
            chosen = &Russian;
            break;
        case SystemLanguage::Spanish:
            chosen = &Spanish;
            break;
        case SystemLanguage::ChineseSimplified:
            chosen = &ChineseSimplified;
            break;
        case SystemLanguage::ChineseTraditional:
            chosen = &ChineseTraditional;
            break;
        // Neither value says which Chinese script or which language to show, so nothing is chosen.
        case SystemLanguage::Chinese:
        case SystemLanguage::Unknown:
            break;
    }
    // An empty translation counts as missing, so it can't blank the label.
    if (!chosen || chosen->empty()) return;
    if (auto* label = gameObject().GetComponent<engine::Text>()) label->setText(*chosen);
}

engine::Text& Localize(engine::Text& label, std::string english, std::string japanese) {
    // The words are stored after the component is added, so they must be in place before Start
    // reads them; choosing the text in Awake would be too early.
    auto* words = label.gameObject().AddComponent<TextLocalizer>();
    words->English = std::move(english);
    words->Japanese = std::move(japanese);
    // Hands back the same label, so the call can be wrapped around the code that creates it.
    return label;
}

}  // namespace game
