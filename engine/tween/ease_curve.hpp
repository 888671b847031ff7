#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// A custom easing drawn as keyframes joined by cubic Hermite segments, the way scene data
// describes hand-made curves. Unlike the built-in eases its ends are wherever its keys put them.
class EaseCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;   // slope arriving at the key
        float outTangent = 0.0f;  // slope leaving it
    };

    EaseCurve() = default;
    EaseCurve(std::initializer_list<Key> keys);
    explicit EaseCurve(std::vector<Key> keys);

    // Holds the first key's value before it and the last key's value after it; an empty curve is 0.
    float Evaluate(float time) const;
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

}  // namespace engine
