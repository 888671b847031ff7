#pragma once

#include <string>

#include "engine/core/system_language.hpp"

namespace game {

// The words a share carries. The line breaks and spaces are part of them: other apps show them
// as they are.
struct ShareLinks {
    std::string android;
    std::string ios;
};

struct ShareTexts {
    // "I love Kerfwell!" in English, "Kerfwell！をプレイしてるよ " in Japanese, nothing otherwise.
    static std::string Greeting(engine::SystemLanguage language);
    // The hashtag and both store links, starting on a new line.
    static std::string Tail(const ShareLinks& links);
    // The same for a cleared stage, iOS first.
    static std::string ClearedTail(const ShareLinks& links);
    // The tail without its leading line break and space, for a stage of the editor.
    static std::string EditTail(const ShareLinks& links);
    static std::string StageIdLead(const std::string& stageId);
};

}  // namespace game
