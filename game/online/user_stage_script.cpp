/*
 * Once the scene starts, it plays track 0 and has the manager set the screen up, skipping
 * whichever is absent.
 */
#include "game/online/user_stage_script.hpp"

#include "game/online/user_stage_manager.hpp"
#include "game/shell/main_sound_script.hpp"

namespace game {

void UserStageScript::Start() {
    if (MainSoundScript* music = MainSoundScript::Instance()) music->Play(0);
    if (UserStageManager* browser = UserStageManager::Instance()) browser->Setup2nd();
}

}  // namespace game
