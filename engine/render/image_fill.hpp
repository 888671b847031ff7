#pragma once

namespace engine {

// How much of an image is shown: a bar growing from one edge, or a clock hand sweeping round.
struct ImageFill {
    enum class Method { None, Horizontal, Vertical, Radial360 };
    enum class Origin { Bottom, Right, Top, Left };

    Method method = Method::None;
    float amount = 1.0f;  // 0..1
    // Horizontal fills grow from Left or Right, vertical ones from Bottom or Top, radial ones
    // start their sweep at the given edge.
    Origin origin = Origin::Bottom;
    bool clockwise = true;
};

}  // namespace engine
