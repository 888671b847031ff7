#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/vector.hpp"

namespace engine {

enum class OutlineProblem {
    None,
    TooFewPoints,
    NotFinite,
    ZeroArea,
    // Ear clipping found no ear: the outline crosses itself. The pieces still cover most of it.
    SelfIntersecting,
};

struct ConvexPieces {
    // Counter-clockwise, each convex with at most the requested number of vertices.
    std::vector<std::vector<Vector2>> pieces;
    OutlineProblem problem = OutlineProblem::None;
};

// Positive for a counter-clockwise outline.
float SignedArea(std::span<const Vector2> outline);

// Splits a simple polygon of either winding into convex pieces: ear clipping into triangles,
// then merging neighbours across shared diagonals while the union stays convex and small
// enough. Fewer pieces mean fewer fixtures and fewer contacts to solve.
ConvexPieces DecomposeIntoConvexPieces(std::span<const Vector2> outline, size_t maxVertices = 8);

const char* DescribeOutlineProblem(OutlineProblem problem);

}  // namespace engine
