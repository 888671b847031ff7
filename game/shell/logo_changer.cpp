/*
 * Picks a logo by system language at Start and swaps it for the English one. The switch only
 * chooses a field; the objects change after it, once that field is known to hold a logo.
 */
#include "game/shell/logo_changer.hpp"

#include "engine/core/log.hpp"
#include "engine/core/system_language.hpp"

namespace game {

void LogoChanger::Start() {
    using engine::SystemLanguage;
    // Points at the field, not the object, so that an empty field can be told from a language that
    // has no field.
    engine::Ref<engine::GameObject>* own = nullptr;
    switch (engine::systemLanguage()) {
        case SystemLanguage::Arabic:
            own = &logo_ara;
            break;
        case SystemLanguage::German:
            own = &logo_ger;
            break;
        case SystemLanguage::Korean:
            own = &logo_kor;
            break;
        case SystemLanguage::Russian:
            own = &logo_rus;
            break;
        case SystemLanguage::Spanish:
            own = &logo_spa;
            break;
        case SystemLanguage::ChineseSimplified:
            own = &logo_chi_sim;
            break;
        case SystemLanguage::ChineseTraditional:
            own = &logo_chi_tra;
            break;
        // For the remaining languages the objects keep the active state they were built with.
        default:
            return;
    }
    // Keep the English logo rather than leave the screen without one.
    if (!*own) {
        engine::Log::Warning("LogoChanger on " + gameObject().name() + " has no logo for this language");
        return;
    }
    // The English logo may itself be empty; the language's own logo is shown all the same.
    if (logo_eng) logo_eng->SetActive(false);
    (*own)->SetActive(true);
}

}  // namespace game
