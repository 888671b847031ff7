/*
 * Computes a glide by ratio, holding its end values outside the glide's time.
 */
#include "tools/sfxgen/sweep.hpp"

#include <cmath>

namespace tools::sfxgen {

double Sweep::At(double t) const {
    if (t <= 0.0) return from;
    if (time <= 0.0 || t >= time) return to;
    return from * std::pow(to / from, t / time);
}

}  // namespace tools::sfxgen
