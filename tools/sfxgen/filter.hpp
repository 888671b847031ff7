#pragma once

#include <array>

namespace tools::sfxgen {

enum class FilterType { None, LowPass, HighPass, BandPass };

// Low and high pass are one-pole slopes; the band pass is a resonant state-variable filter with
// unit gain at its centre, which gives whooshes their hollow, vowel-like colour. Up to kMaxPoles
// identical sections in a row make any of them steeper.
class Filter {
public:
    static constexpr int kMaxPoles = 4;

    // q: the band pass's sharpness (0.5 wide, 10 whistling); unused by the others.
    Filter(FilterType type, double q, int poles = 1);

    // Filters one sample at a cutoff or centre that may change from sample to sample.
    float Process(float x, double hz);

private:
    FilterType type_;
    double k_;
    int poles_;
    std::array<double, kMaxPoles> state1_{};
    std::array<double, kMaxPoles> state2_{};
};

}  // namespace tools::sfxgen
