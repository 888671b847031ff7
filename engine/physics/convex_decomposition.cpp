/*
 * Splits an outline of either winding into convex counter-clockwise pieces with a limited number
 * of corners. DecomposeIntoConvexPieces validates the points, cleans the ring, makes it
 * counter-clockwise, cuts it into triangles with EarClip and joins these again in MergePieces. The
 * corner tests read a left turn as convex, so the reversal has to come before clipping. Pieces are
 * lists of indices into the cleaned ring until the final conversion, so the ring must not change
 * after EarClip.
 */
#include "engine/physics/convex_decomposition.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {
namespace {

// Doubles inside: outlines arrive in floats and the small cross products of near-collinear
// corners lose their sign in single precision.
struct P {
    double x, y;
};

P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
double Cross(P a, P b) {
    return a.x * b.y - a.y * b.x;
}
double Dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
double Length(P a) {
    return std::sqrt(Dot(a, a));
}

// Sine of the turn below which a corner counts as straight.
constexpr double kStraightSine = 1e-6;

// Twice the signed area of the triangle, positive for a left turn: (0,0), (1,0), (1,1) gives 1.
double Turn(P a, P b, P c) {
    return Cross(b - a, c - b);
}

// Comparing against the product of the lengths tests the sine without dividing, so a zero-length
// edge gives 0 <= 0 and counts as straight. A full reversal also has sine 0, which is how spikes
// are caught.
bool IsStraight(P a, P b, P c) {
    double lengths = Length(b - a) * Length(c - b);
    return std::fabs(Turn(a, b, c)) <= kStraightSine * lengths;
}

bool IsConvexCorner(P a, P b, P c) {
    return Turn(a, b, c) > kStraightSine * Length(b - a) * Length(c - b);
}

double RingArea(const std::vector<P>& ring) {
    double twice = 0.0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) twice += Cross(ring[i], ring[(i + 1) % n]);
    return twice * 0.5;
}

// Drops repeated points, straight corners and zero-width spikes, which would otherwise become
// zero-area triangles.
std::vector<P> Clean(std::vector<P> ring, double weld) {
    bool changed = true;
    while (changed && ring.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < ring.size() && ring.size() >= 3;) {
            size_t n = ring.size();
            P a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if (Length(b - a) <= weld || IsStraight(a, b, c)) {
                // The index stays put because the next point slides into this slot. An erasure
                // also changes the corner of a point already passed, so the outer loop runs until
                // a whole pass removes nothing.
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    return ring;
}

// Inside or on an edge: a vertex touching a candidate ear makes it unsafe to clip.
bool InTriangle(P p, P a, P b, P c) {
    return Cross(b - a, p - a) >= 0.0 && Cross(c - b, p - b) >= 0.0 && Cross(a - c, p - c) >= 0.0;
}

// Expects a cleaned counter-clockwise ring; n points give at most n - 2 triangles. `forced` is
// only ever set to true here, so the caller must initialise it.
std::vector<std::vector<int>> EarClip(const std::vector<P>& pts, bool& forced) {
    std::vector<int> ring(pts.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    std::vector<std::vector<int>> triangles;
    std::vector<int> reflex;
    while (ring.size() > 3) {
        size_t n = ring.size();
        // Only a reflex or straight vertex can lie inside an ear of a simple ring.
        reflex.clear();
        for (size_t m = 0; m < n; ++m) {
            if (!IsConvexCorner(pts[ring[(m + n - 1) % n]], pts[ring[m]], pts[ring[(m + 1) % n]])) {
                reflex.push_back(ring[m]);
            }
        }
        int best = -1;
        double bestQuality = -1.0;
        for (size_t k = 0; k < n; ++k) {
            int ia = ring[(k + n - 1) % n], ib = ring[k], ic = ring[(k + 1) % n];
            P a = pts[ia], b = pts[ib], c = pts[ic];
            if (!IsConvexCorner(a, b, c)) continue;
            double minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
            double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
            bool blocked = false;
            for (size_t m = 0; m < reflex.size() && !blocked; ++m) {
                int iv = reflex[m];
                P v = pts[iv];
                if (v.x < minX || v.x > maxX || v.y < minY || v.y > maxY) continue;
                // Vertices are excluded by index, not position, so another vertex at the same
                // place as a corner still blocks the ear. The tip needs no exclusion, as a convex
                // corner is not in the reflex list.
                blocked = iv != ia && iv != ic && InTriangle(v, a, b, c);
            }
            if (blocked) continue;
            // Rounder ears first: skinny triangles merge badly and make poor fixtures.
            double longest = std::max({Dot(b - a, b - a), Dot(c - b, c - b), Dot(a - c, a - c)});
            // Twice the area over the longest side squared, so size cancels out: about 0.87 for an
            // equilateral triangle, 0.5 for a right isosceles one and near 0 for a sliver.
            double quality = Turn(a, b, c) / longest;
            if (quality > bestQuality) {
                bestQuality = quality;
                best = static_cast<int>(k);
            }
        }
        // With no clear ear left, the sharpest left turn by area is cut anyway so that the loop
        // still shrinks the ring. If no corner turns left, the triangles found so far are
        // returned.
        if (best < 0) {
            forced = true;
            double most = 0.0;
            for (size_t k = 0; k < n; ++k) {
                double turn = Turn(pts[ring[(k + n - 1) % n]], pts[ring[k]], pts[ring[(k + 1) % n]]);
                if (turn > most) {
                    most = turn;
                    best = static_cast<int>(k);
                }
            }
            if (best < 0) return triangles;
        }
        size_t k = static_cast<size_t>(best);
        triangles.push_back({ring[(k + n - 1) % n], ring[k], ring[(k + 1) % n]});
        // Removing the tip leaves the edge a->c in the ring while the triangle holds c->a;
        // MergePieces relies on these opposite directions.
        ring.erase(ring.begin() + best);
    }
    // A flat or clockwise remainder is dropped, as it would break the rule that pieces are convex
    // and counter-clockwise.
    if (IsConvexCorner(pts[ring[0]], pts[ring[1]], pts[ring[2]])) triangles.push_back(ring);
    return triangles;
}

bool IsUsableCorner(const std::vector<int>& ring, size_t i, const std::vector<P>& pts) {
    size_t n = ring.size();
    P a = pts[ring[(i + n - 1) % n]], b = pts[ring[i]], c = pts[ring[(i + 1) % n]];
    return IsConvexCorner(a, b, c) || IsStraight(a, b, c);
}

bool IsStraightCorner(const std::vector<int>& ring, size_t i, const std::vector<P>& pts) {
    size_t n = ring.size();
    return IsStraight(pts[ring[(i + n - 1) % n]], pts[ring[i]], pts[ring[(i + 1) % n]]);
}

// The union of two counter-clockwise rings across the edge that p runs a->b and q runs b->a:
// b comes first and a at p.size() - 1, the only corners that can have turned reflex.
std::vector<int> Splice(const std::vector<int>& p, size_t edgeInP, const std::vector<int>& q,
                        size_t edgeInQ) {
    std::vector<int> merged;
    size_t np = p.size(), nq = q.size();
    for (size_t i = 0; i < np; ++i) merged.push_back(p[(edgeInP + 1 + i) % np]);
    // Starts at 2 because b and a were already copied from p. For p = {0,1,2} and q = {1,0,3}
    // sharing edge 0-1, the result is {1,2,0,3}.
    for (size_t i = 2; i < nq; ++i) merged.push_back(q[(edgeInQ + i) % nq]);
    return merged;
}

// Merges across shared diagonals while the union stays convex and small (Hertel-Mehlhorn).
void MergePieces(std::vector<std::vector<int>>& pieces, const std::vector<P>& pts, size_t maxVertices) {
    // Maps each directed edge to its piece. Neighbours run a shared edge in opposite directions,
    // so looking up the reverse finds the piece across it, and an edge of the outline finds none.
    std::map<std::pair<int, int>, size_t> owner;
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t e = 0; e < pieces[i].size(); ++e)
            owner[{pieces[i][e], pieces[i][(e + 1) % pieces[i].size()]}] = i;
    }
    std::vector<bool> alive(pieces.size(), true);
    for (size_t i = 0; i < pieces.size(); ++i) {
        bool merged = alive[i];
        while (merged) {
            merged = false;
            const std::vector<int>& p = pieces[i];
            for (size_t e = 0; e < p.size() && !merged; ++e) {
                int a = p[e], b = p[(e + 1) % p.size()];
                auto it = owner.find({b, a});
                if (it == owner.end() || it->second == i || !alive[it->second]) continue;
                size_t j = it->second;
                const std::vector<int>& q = pieces[j];
                // A straight corner dropped by an earlier merge leaves entries for edges gone.
                size_t f = 0;
                while (f < q.size() && !(q[f] == b && q[(f + 1) % q.size()] == a)) ++f;
                if (f == q.size()) continue;
                std::vector<int> ring = Splice(p, e, q, f);
                size_t atA = p.size() - 1;
                if (!IsUsableCorner(ring, 0, pts) || !IsUsableCorner(ring, atA, pts)) continue;
                // The corner at a goes first because erasing index 0 would shift it. Dropping
                // straight corners before the size check lets more unions fit within maxVertices.
                if (IsStraightCorner(ring, atA, pts))
                    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(atA));
                if (IsStraightCorner(ring, 0, pts)) ring.erase(ring.begin());
                if (ring.size() > maxVertices) continue;
                owner.erase({a, b});
                owner.erase({b, a});
                // The edges taken over from j must now point to i, or later lookups would find a
                // dead piece and miss the merge.
                for (size_t k = 0; k < ring.size(); ++k) owner[{ring[k], ring[(k + 1) % ring.size()]}] = i;
                pieces[i] = std::move(ring);
                // The dead piece keeps its slot until the final sweep, since the map refers to
                // pieces by index.
                alive[j] = false;
                merged = true;
            }
        }
    }
    std::vector<std::vector<int>> kept;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (alive[i]) kept.push_back(std::move(pieces[i]));
    }
    pieces = std::move(kept);
}

}  // namespace

// Positive for counter-clockwise, negative for clockwise and 0 for an empty outline. Sums in
// double so that large terms can cancel without losing a small area.
float SignedArea(std::span<const Vector2> outline) {
    double twice = 0.0;
    for (size_t i = 0, n = outline.size(); i < n; ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % n];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    }
    return static_cast<float>(twice * 0.5);
}

ConvexPieces DecomposeIntoConvexPieces(std::span<const Vector2> outline, size_t maxVertices) {
    ConvexPieces result;
    if (outline.size() < 3 || maxVertices < 3) {
        result.problem = OutlineProblem::TooFewPoints;
        return result;
    }
    std::vector<P> ring;
    double extent = 0.0;
    for (Vector2 v : outline) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            result.problem = OutlineProblem::NotFinite;
            return result;
        }
        ring.push_back({v.x, v.y});
        extent = std::max({extent, std::fabs(static_cast<double>(v.x)), std::fabs(static_cast<double>(v.y))});
    }
    // The weld distance follows the largest absolute coordinate, not the shape's size: an outline
    // near x = 1000 welds points closer than 1e-4.
    ring = Clean(std::move(ring), extent * 1e-7);
    // This is net area, so an outline whose lobes cancel, such as (0,0), (2,2), (2,0), (0,2), is
    // reported as ZeroArea and not as SelfIntersecting.
    if (ring.size() < 3 || std::fabs(RingArea(ring)) <= extent * extent * 1e-12) {
        result.problem = OutlineProblem::ZeroArea;
        return result;
    }
    if (RingArea(ring) < 0.0) std::reverse(ring.begin(), ring.end());

    bool forced = false;
    std::vector<std::vector<int>> pieces = EarClip(ring, forced);
    MergePieces(pieces, ring, maxVertices);
    // Here the problem comes together with whatever pieces were made, unlike the early returns,
    // which leave the pieces empty.
    if (forced) result.problem = OutlineProblem::SelfIntersecting;
    for (const auto& piece : pieces) {
        std::vector<Vector2> points;
        for (int i : piece) points.push_back({static_cast<float>(ring[i].x), static_cast<float>(ring[i].y)});
        result.pieces.push_back(std::move(points));
    }
    return result;
}

// Returns string literals, so the caller never frees them. The final return covers values outside
// the enumeration.
const char* DescribeOutlineProblem(OutlineProblem problem) {
    switch (problem) {
        case OutlineProblem::None:
            return "none";
        case OutlineProblem::TooFewPoints:
            return "fewer than 3 points";
        case OutlineProblem::NotFinite:
            return "a coordinate is not a finite number";
        case OutlineProblem::ZeroArea:
            return "the outline has no area";
        case OutlineProblem::SelfIntersecting:
            return "the outline crosses itself";
    }
    return "unknown";
}

}  // namespace engine
