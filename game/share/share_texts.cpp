/*
 * Builds the wording of a share by plain concatenation: a caller puts a lead, such as the greeting
 * or the stage ID, before one of the tails.
 */
#include "game/share/share_texts.hpp"

namespace game {

std::string ShareTexts::Greeting(engine::SystemLanguage language) {
    switch (language) {
        case engine::SystemLanguage::English:
            return "I love Kerfwell!";
        case engine::SystemLanguage::Japanese:
            return "Kerfwell！をプレイしてるよ ";
        default:
            return "";
    }
}

std::string ShareTexts::Tail(const ShareLinks& links) {
    return "\n " + EditTail(links);
}

std::string ShareTexts::EditTail(const ShareLinks& links) {
    return "#Kerfwell\n [Android] " + links.android + " \n [iOS] " + links.ios + " ";
}

// Not built on EditTail, because its spaces and line breaks differ as well as its order. The
// leading space parts the hashtag from a lead such as "Stage3".
std::string ShareTexts::ClearedTail(const ShareLinks& links) {
    return " #Kerfwell \n  [iOS] " + links.ios + " \n [Android] " + links.android + " ";
}

std::string ShareTexts::StageIdLead(const std::string& stageId) {
    return "STAGE ID : " + stageId;
}

}  // namespace game
