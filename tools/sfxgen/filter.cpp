/*
 * Filters one sample at a time through up to kMaxPoles equal stages in series, each fed by the one
 * before. State carries over between calls, so samples must arrive in order, while the frequency
 * may change on every call.
 */
#include "tools/sfxgen/filter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfxgen/audio.hpp"

namespace tools::sfxgen {

// k_ is the reciprocal of q, so q must not be zero; only the band-pass uses it.
Filter::Filter(FilterType type, double q, int poles)
    : type_(type), k_(1.0 / q), poles_(std::clamp(poles, 1, kMaxPoles)) {}

float Filter::Process(float x, double hz) {
    // Near the Nyquist frequency the filters' tuning breaks down; nothing audible is lost up there.
    const double cutoff = std::clamp(hz, 10.0, 0.45 * kSampleRate);
    double y = x;
    switch (type_) {
        case FilterType::None:
            break;
        case FilterType::LowPass:
        case FilterType::HighPass: {
            // The share of the gap a stage closes per sample: at 1000 Hz, 1 - exp(-0.1425) is
            // about 0.133.
            const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / kSampleRate);
            for (int p = 0; p < poles_; ++p) {
                state1_[p] += a * (y - state1_[p]);
                y = type_ == FilterType::LowPass ? state1_[p] : y - state1_[p];
            }
            break;
        }
        case FilterType::BandPass: {
            // Trapezoidal integration keeps the filter stable even when the centre sweeps quickly.
            const double g = std::tan(std::numbers::pi * cutoff / kSampleRate);
            const double a1 = 1.0 / (1.0 + g * (g + k_));
            const double a2 = g * a1;
            const double a3 = g * a2;
            for (int p = 0; p < poles_; ++p) {
                const double v3 = y - state2_[p];
                const double v1 = a1 * state1_[p] + a2 * v3;
                const double v2 = state2_[p] + a2 * state1_[p] + a3 * v3;
                state1_[p] = 2.0 * v1 - state1_[p];
                state2_[p] = 2.0 * v2 - state2_[p];
                // v1 peaks at 1 / k_ times the input, so this scaling gives unity gain at the
                // centre whatever q is.
                y = k_ * v1;
            }
            break;
        }
    }
    return static_cast<float>(y);
}

}  // namespace tools::sfxgen
