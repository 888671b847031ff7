#pragma once

namespace tools::sfxgen {

// A value gliding from `from` to `to` in `time` seconds, evenly in ratio rather than in hertz,
// which is how the ear hears a glide in pitch or brightness. Both ends must be above zero.
struct Sweep {
    double from = 440.0;
    double to = 440.0;
    double time = 0.0;

    static Sweep Constant(double value) { return {value, value, 0.0}; }

    double At(double t) const;
};

}  // namespace tools::sfxgen
