/*
 * Sorts the keys once on construction, then evaluates by finding the two keys around a time and
 * blending their values and tangents.
 */
#include "engine/tween/ease_curve.hpp"

#include <algorithm>
#include <utility>

namespace engine {

EaseCurve::EaseCurve(std::initializer_list<Key> keys) : EaseCurve(std::vector<Key>(keys)) {}

EaseCurve::EaseCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float EaseCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the first key strictly later than time. The end checks above guarantee a key on either
    // side, and span stays above 0 even where keys share a time.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Key& key) { return t < key.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    float span = b.time - a.time;
    float s = (time - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Slopes are per unit of time, so span rescales them to s: over a span of 2, slopes of 0.5
    // count as 1.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
