#include "tools/sfxgen/oscillator.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfxgen/audio.hpp"

namespace tools::sfxgen {
namespace {

// The polynomial correction for a unit step at phase 0 of a wave advancing dt cycles a sample.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

Oscillator::Oscillator(Wave wave, uint64_t seed, double phase) : wave_(wave), phase_(phase), random_(seed) {}

float Oscillator::Next(double hz) {
    const double dt = std::min(std::abs(hz) / kSampleRate, 0.5);
    const double t = phase_;
    double value = 0.0;
    switch (wave_) {
        case Wave::Sine:
            value = std::sin(2.0 * std::numbers::pi * t);
            break;
        case Wave::Triangle:
            // A quarter cycle on, so that it starts at zero like the sine.
            value = 1.0 - 4.0 * std::abs(std::fmod(t + 0.25, 1.0) - 0.5);
            break;
        case Wave::Square:
            value = (t < 0.5 ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(std::fmod(t + 0.5, 1.0), dt);
            break;
        case Wave::Saw:
            value = 2.0 * t - 1.0 - PolyBlep(t, dt);
            break;
        case Wave::Noise:
            value = random_.NextSigned();
            break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(value);
}

}  // namespace tools::sfxgen
