#include "game/play/failed_over_controller.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/test_folder.hpp"
#include "game/progress/player_data.hpp"

namespace game {
namespace {

struct SkipCase {
    int hearts;
    int left;
    bool skipped;
};

TEST(FailedOverSkip, CostsFiveHeartsOrNothing) {
    engine::TestFolder folder;
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
    engine::Runtime runtime;
    auto* panel = engine::GameObject::Create("FailedOverPlane")->AddComponent<FailedOverController>();

    for (const SkipCase& c :
         {SkipCase{12, 7, true}, SkipCase{5, 0, true}, SkipCase{4, 4, false}, SkipCase{0, 0, false}}) {
        SCOPED_TRACE(c.hearts);
        engine::LogCapture log;
        PlayerData::SetCoinsAmount(c.hearts);

        panel->ConsumeHeartSkip();

        EXPECT_EQ(PlayerData::GetCoinsAmount(), c.left);
        EXPECT_EQ(log.Contains("NextScene2"), c.skipped);
        EXPECT_EQ(log.Contains("ShowReminder"), !c.skipped);
    }
    engine::PlayerPrefs::Close();
}

}  // namespace
}  // namespace game
