#include "game/shell/title_localizer.hpp"

#include "engine/core/log.hpp"
#include "engine/core/system_language.hpp"

namespace game {

void TitleLocalizer::Awake() {
    using engine::SystemLanguage;
    for (const auto* logo : {&Logo_EN, &Logo_KR, &Logo_CN}) {
        if (*logo) (*logo)->SetActive(false);
    }
    engine::Ref<engine::GameObject> shown = Logo_EN;
    switch (engine::systemLanguage()) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            shown = Logo_CN;
            break;
        case SystemLanguage::Korean:
            shown = Logo_KR;
            break;
        default:
            break;
    }
    // A title screen without a title looks broken; the English logo stands in for a missing one.
    if (!shown) shown = Logo_EN;
    if (!shown) {
        engine::Log::Warning("TitleLocalizer on " + gameObject().name() + " has no logo to show");
        return;
    }
    shown->SetActive(true);
}

}  // namespace game
