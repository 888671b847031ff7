/*
 * Requests one named permission at start and, on each resume while that request is pending, checks
 * whether it has been granted; the first grant seen is logged and ends the checking.
 */
#include "game/shell/runtime_permission.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/permission.hpp"

namespace game {

void RuntimePermission::Start() {
    if (permission.empty()) {
        engine::Log::Warning("RuntimePermission on " + gameObject().name() + " names no permission");
        return;
    }
    engine::Permission::RequestUserPermission(permission);
    permissionRequested = true;
}

void RuntimePermission::OnApplicationPause(bool paused) {
    if (paused || !permissionRequested) return;
    if (!engine::Permission::HasUserAuthorizedPermission(permission)) return;
    engine::Log::Info("パーミッションリクエスト成功!");
    permissionRequested = false;
}

}  // namespace game
