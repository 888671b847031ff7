#include "game/progress/stage_rect.hpp"

#include <nlohmann/json.hpp>

#include "engine/prefs/player_prefs.hpp"
#include "game/play/star_level.hpp"
#include "game/progress/one_unlock_manager.hpp"
#include "game/progress/transition_load.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/save/pref_keys.hpp"
#include "game/shell/se_manager.hpp"

namespace game {
namespace {

// Not a stored status: the stage has no scene yet.
constexpr int kNotBuilt = -1;

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

engine::GameObject* StarParentOf(engine::GameObject& tile) {
    for (engine::Transform* child : tile.transform().children()) {
        if (child->gameObject().name() == StageRect::kStarParentName) return &child->gameObject();
    }
    return nullptr;
}

}  // namespace

void StageRect::SetStageInfo(int level, bool isUpsideDown, bool isUnlockedData) {
    this->level = level;
    this->isUpsideDown = isUpsideDown;
    const std::string name = GetStageName();
    if (levelText) levelText->setText(name);

    if (StarLevel* stars = StarLevel::InstanceAwake()) {
        stars->SetupStarLevel(stars->GetColourfulStarNum(name), StarParentOf(gameObject()));
    }

    // A tile is set up once per visit, but it starts from a clean state so that its marks always
    // agree with the status it shows.
    isLooked = false;
    Show(check, false);
    Show(lockObj, false);
    Show(videoUnlock, false);

    int status = LevelLockChecker::StatusFromLevel(level, isUpsideDown);
    // A clear is shown as it was earned even for a stage that has since gone.
    if (level > LevelLockChecker::BuiltLevels && status != stage_status::kCleared) status = kNotBuilt;
    if (status == kNotBuilt) {
        // Shown as what is to come, and not offered for a video: there is nothing to play yet.
        isLooked = true;
        Show(lockObj, true);
    } else if (status == stage_status::kCleared) {
        Show(check, true);
    } else if (status == stage_status::kUnlocked) {
        WritePref(pref_keys::kUnlockLevel, level);
    } else if (status == stage_status::kLocked && isUnlockedData) {
        if (!isUpsideDown)
            engine::PlayerPrefs::SetInt(pref_keys::StatusKey(level, false), stage_status::kUnlocked);
        WritePref(pref_keys::kUnlockLevel, level);
    } else if (status == stage_status::kLocked) {
        isLooked = true;
        Show(lockObj, true);
        // The first locked stage after the last playable one is offered for a video.
        if (level == ReadPref(pref_keys::kUnlockLevel) + 1) EnableVideoUnlock();
    }

    if (isUpsideDown && levelText) levelText->transform().setLocalRotation(180.0f);
    gameObject().setName(name);
}

void StageRect::MoveScene() {
    if (videoUnlock && videoUnlock->activeSelf()) {
        if (OneUnlockManager* unlock = OneUnlockManager::Instance()) {
            unlock->UnlockStageClicked(GetStageName(), isUpsideDown);
        }
        return;
    }
    if (isLooked) return;
    WritePref(pref_keys::kUpsideDown, isUpsideDown ? 1 : 0);
    if (SEManager::Instance && SEManager::Instance->Button) SEManager::Instance->Button->Play();
    LoadThroughTransition(GetStageName());
}

void StageRect::EnableVideoUnlock() {
    Show(videoUnlock, true);
}

std::string StageRect::GetStageName() const {
    return std::to_string(level);
}

void StageRect::Describe(nlohmann::json& fields) const {
    fields["level"] = level;
    fields["isLooked"] = isLooked;
    fields["isUpsideDown"] = isUpsideDown;
    fields["cleared"] = check && check->activeSelf();
    fields["videoUnlock"] = videoUnlock && videoUnlock->activeSelf();
}

}  // namespace game
