/*
 * Writes the stage's name once, at Start, to the Text on the same object; without a Text it does
 * nothing.
 */
#include "game/play/stage_index.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/ui/text.hpp"
#include "game/save/pref_keys.hpp"

namespace game {

std::string StageIndex::Label(std::string_view sceneName) {
    std::string label(sceneName);
    std::replace(label.begin(), label.end(), '_', '-');
    return label;
}

void StageIndex::Start() {
    auto* text = gameObject().GetComponent<engine::Text>();
    if (!text) return;
    const std::string& scene = engine::SceneManager::GetActiveScene().name();
    // "Cleared_Editor" is no stage's name, so the stored one is shown: "3_UpsideDown" reads
    // "3-UpsideDown".
    text->setText(Label(scene == "Cleared_Editor" ? ReadPref(pref_keys::kPreStageIndex) : scene));
}

}  // namespace game
