#include "tools/sfxgen/envelope.hpp"

#include <algorithm>

namespace tools::sfxgen {
namespace {

// A level that jumps within one sample is heard as a click, so every ramp takes at least this long.
constexpr double kShortestRamp = 0.001;

double Squared(double x) {
    return x * x;
}

}  // namespace

double Envelope::Level(double t, double gate) const {
    const double a = std::max(attack, kShortestRamp);
    const double r = std::max(release, kShortestRamp);
    const auto held = [&](double at) {
        if (at < a) return at / a;
        if (at < a + decay) return sustain + (1.0 - sustain) * Squared(1.0 - (at - a) / decay);
        return sustain;
    };
    if (t < 0.0) return 0.0;
    if (t < gate) return held(t);
    if (t >= gate + r) return 0.0;
    return held(gate) * Squared(1.0 - (t - gate) / r);
}

double Envelope::Length(double gate) const {
    return gate + std::max(release, kShortestRamp);
}

}  // namespace tools::sfxgen
