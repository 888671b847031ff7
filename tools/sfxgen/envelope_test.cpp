#include "tools/sfxgen/envelope.hpp"

#include <gtest/gtest.h>

namespace tools::sfxgen {
namespace {

struct LevelCase {
    double t;
    double gate;
    double level;
};

class EnvelopeTest : public ::testing::TestWithParam<LevelCase> {
protected:
    // Attack 0.1 s, decay 0.2 s to half, release 0.4 s.
    Envelope envelope{0.1, 0.2, 0.5, 0.4};
};

TEST_P(EnvelopeTest, Level) {
    const LevelCase& c = GetParam();
    EXPECT_NEAR(envelope.Level(c.t, c.gate), c.level, 1e-9) << "t " << c.t << " gate " << c.gate;
}

INSTANTIATE_TEST_SUITE_P(Stages, EnvelopeTest,
                         ::testing::Values(LevelCase{-0.01, 1.0, 0.0},  // before note-on
                                           LevelCase{0.0, 1.0, 0.0},    // attack starts silent
                                           LevelCase{0.05, 1.0, 0.5},   // halfway up
                                           LevelCase{0.1, 1.0, 1.0},    // the top
                                           LevelCase{0.2, 1.0, 0.625},  // decay bends: 0.5 + 0.5 × 0.5²
                                           LevelCase{0.3, 1.0, 0.5},    // sustain
                                           LevelCase{0.9, 1.0, 0.5},
                                           LevelCase{1.2, 1.0, 0.125},  // halfway through the release
                                           LevelCase{1.4, 1.0, 0.0},    // released
                                           LevelCase{5.0, 1.0, 0.0},
                                           // Released during the attack: the release starts from
                                           // where the level had got to, not from the top.
                                           LevelCase{0.05, 0.05, 0.5}, LevelCase{0.25, 0.05, 0.125}));

TEST(EnvelopeLengthTest, CoversTheRelease) {
    EXPECT_DOUBLE_EQ((Envelope{0.1, 0.2, 0.5, 0.4}.Length(1.0)), 1.4);
}

TEST(EnvelopeClickTest, ZeroRampsStillTakeAMillisecond) {
    const Envelope sharp{0.0, 0.0, 1.0, 0.0};
    EXPECT_NEAR(sharp.Level(0.0005, 1.0), 0.5, 1e-9);
    EXPECT_GT(sharp.Level(1.0002, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(sharp.Length(1.0), 1.001);
}

}  // namespace
}  // namespace tools::sfxgen
