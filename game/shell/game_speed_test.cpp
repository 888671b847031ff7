/*
 * Runs both speed setters in turn for SpeedScale 1, 2 and 3 and reads the results back from the
 * engine's clock.
 */
#include "game/shell/game_speed.hpp"

#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

struct SpeedCase {
    int speedScale;
    float timeScale;
    float fixedDeltaTime;
};

class GameSpeedTest : public engine::WithRuntime<::testing::TestWithParam<SpeedCase>> {
protected:
    void TearDown() override {}
};

TEST_P(GameSpeedTest, NormalSpeedScalesTimeAndTheStepTogetherAimingHalvesTimeOnly) {
    GameSpeed::SpeedScale = GetParam().speedScale;
    // Neither 0.1 nor 0.5 is expected by any case, so a setter that left its value alone would
    // fail.
    engine::Time::SetTimeScale(0.1f);
    engine::Time::SetFixedDeltaTime(0.5f);

    GameSpeed::SetNormalSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), GetParam().timeScale);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), GetParam().fixedDeltaTime);

    // Called straight after normal speed: at scale 3 the time scale must fall from 3 to 1.5 while
    // the step stays 0.06.
    GameSpeed::SetAimingSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), GetParam().timeScale * 0.5f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), GetParam().fixedDeltaTime);
}

INSTANTIATE_TEST_SUITE_P(Scales, GameSpeedTest,
                         ::testing::Values(SpeedCase{1, 1.0f, 0.02f}, SpeedCase{2, 2.0f, 0.04f},
                                           SpeedCase{3, 3.0f, 0.06f}));

}  // namespace
}  // namespace game
