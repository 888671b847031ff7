#pragma once

#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"

namespace game {

// How a piece shows its first parent's picture, and in what tint. A first cut takes it from the
// sprite; every later cut hands it on unchanged, so the picture continues across any number of cuts.
struct SpriteMapping {
    // The picture's region in its texture, 0..1 with v up.
    engine::Vector2 minCoords{0.0f, 0.0f};
    engine::Vector2 maxCoords{1.0f, 1.0f};
    // The first parent sprite's own local extent; only its size is used.
    engine::Rect spriteBounds;
    // Where the first parent's pivot lies in its picture, as a fraction of its size minus 0.5.
    engine::Vector2 uvOffset;
    // The first parent sprite's colour, which the piece's vertex colours carry: back-layer objects
    // are drawn greyed, and so must their pieces be.
    engine::Color tint = engine::Color::white();
    // Handed on but never applied: no region the game makes is rotated or mirrored.
    bool rotated = false;
    bool hFlipped = false;
    bool vFlipped = false;

    constexpr bool operator==(const SpriteMapping&) const = default;
};

}  // namespace game
