/*
 * Builds a component that asks for a permission, then calls OnApplicationPause directly to act out
 * leaving the game and returning. Results are read from permissionRequested and from how often the
 * success line appears in the log. The permission state sits behind static calls and would carry
 * over, so it is reset before and after each test.
 */
#include "game/shell/runtime_permission.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/permission.hpp"
#include "engine/core/runtime.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

// Has to stay the same text that RuntimePermission logs, or the counts of 0 would pass without
// meaning.
constexpr const char* kGranted = "パーミッションリクエスト成功!";
constexpr const char* kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";

class RuntimePermissionTest : public engine::RuntimeTest {
protected:
    void SetUp() override { engine::Permission::ResetForTests(); }
    void TearDown() override { engine::Permission::ResetForTests(); }

    RuntimePermission* Make(const std::string& permission) {
        runtime.BeginBuild();
        auto* asker = engine::GameObject::Create("Permission")->AddComponent<RuntimePermission>();
        // The name must be set before Start runs, or the component would only warn and ask for
        // nothing.
        asker->permission = permission;
        runtime.EndBuild();
        runtime.Frame(engine::kTestFrame);
        return asker;
    }

    engine::LogCapture log;
};

TEST_F(RuntimePermissionTest, TheDesktopGrantsAtOnceAndTheNextResumeSaysSoOnce) {
    RuntimePermission* asker = Make(kStorage);
    EXPECT_TRUE(engine::Permission::HasUserAuthorizedPermission(kStorage));
    EXPECT_TRUE(asker->permissionRequested);
    EXPECT_EQ(log.Count(kGranted), 0);
    asker->OnApplicationPause(true);
    EXPECT_EQ(log.Count(kGranted), 0) << "pausing is not resuming";
    asker->OnApplicationPause(false);
    // The first resume cleared the pending flag, so this one returns early and the count stays at
    // 1.
    asker->OnApplicationPause(false);
    EXPECT_EQ(log.Count(kGranted), 1);
    EXPECT_FALSE(asker->permissionRequested);
}

TEST_F(RuntimePermissionTest, ADeniedRequestStaysPendingUntilAResumeFindsItGranted) {
    // Comes before Make, because the request is sent from Start.
    engine::Permission::SetRequestsGrantedForTests(false);
    RuntimePermission* asker = Make(kStorage);
    asker->OnApplicationPause(true);
    asker->OnApplicationPause(false);
    EXPECT_EQ(log.Count(kGranted), 0);
    // Still pending, which is what lets a later resume check again.
    EXPECT_TRUE(asker->permissionRequested);
    // The player allows it in the system settings while the game is in the background.
    asker->OnApplicationPause(true);
    engine::Permission::SetGrantedForTests(kStorage, true);
    asker->OnApplicationPause(false);
    asker->OnApplicationPause(false);
    EXPECT_EQ(log.Count(kGranted), 1);
    EXPECT_FALSE(asker->permissionRequested);
}

TEST_F(RuntimePermissionTest, AnUnnamedPermissionIsReportedAndNeverAskedFor) {
    RuntimePermission* asker = Make("");
    EXPECT_FALSE(asker->permissionRequested);
    EXPECT_EQ(log.Count("RuntimePermission on Permission names no permission"), 1);
    // With no request pending, the resume returns before it looks up the permission.
    asker->OnApplicationPause(false);
    EXPECT_EQ(log.Count(kGranted), 0);
}

}  // namespace
}  // namespace game
