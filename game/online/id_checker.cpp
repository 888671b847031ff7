#include "game/online/id_checker.hpp"

#include "engine/core/log.hpp"
#include "game/online/online_connection.hpp"
#include "game/online/stage_data_save_system.hpp"

namespace game {

void IDChecker::Start() {
    // A copy in a later scene is on its way out: the first one did the check for this run.
    if (Instance() != this) return;
    if (OnlineConnection::HasSession()) {
        engine::Log::Info("ログイン中のユーザー: " + OnlineConnection::CachedUserName());
        StageDataSaveSystem::LoadMyStageList();
    } else {
        engine::Log::Info("未ログインまたは取得に失敗");
        StageDataSaveSystem::Login();
    }
}

}  // namespace game
