#pragma once

namespace tools::sfxgen {

// Attack, decay, sustain, release. Decay and release bend like a struck string's, fast at first.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 1.0;
    double release = 0.05;

    // The level, 0..1, `t` seconds after note-on for a note released at `gate`.
    double Level(double t, double gate) const;
    // Seconds from note-on until the level is back at zero for good.
    double Length(double gate) const;
};

}  // namespace tools::sfxgen
