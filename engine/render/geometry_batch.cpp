/*
 * Gathers triangles into one open command and closes it when the texture or clip changes, a fill
 * arrives or a flush is asked for. Outside a frame a closed command goes straight to the renderer;
 * between BeginFrame and EndFrame it is recorded instead. Two command lists take turns, so a
 * finished frame can be compared with the one before it through SameAs. Callers call Begin before
 * adding vertices and number their triangles from the index it returns.
 */
#include "engine/render/geometry_batch.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Floats are compared exactly, so the slightest movement makes a command count as changed.
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

// The triangles' area, but no more than the part of their bounds inside the clip.
double CoveredPixels(const DrawCommand& c) {
    if (c.kind == DrawCommand::Kind::Fill) return static_cast<double>(c.fillRect.w) * c.fillRect.h;
    double area = 0.0;
    // The bounds start inside out, so a command without triangles ends with an empty box and
    // covers 0 pixels.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (size_t i = 0; i + 2 < c.indices.size(); i += 3) {
        const SDL_FPoint& a = c.vertices[c.indices[i]].position;
        const SDL_FPoint& b = c.vertices[c.indices[i + 1]].position;
        const SDL_FPoint& d = c.vertices[c.indices[i + 2]].position;
        // Half the cross product of two sides: corners (0,0), (10,0), (0,10) give 100 * 0.5 = 50.
        // The absolute value makes the winding irrelevant.
        area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5;
        for (const SDL_FPoint* p : {&a, &b, &d}) {
            x0 = std::min(x0, p->x), y0 = std::min(y0, p->y);
            x1 = std::max(x1, p->x), y1 = std::max(y1, p->y);
        }
    }
    if (c.clipped) {
        x0 = std::max(x0, static_cast<float>(c.clip.x));
        y0 = std::max(y0, static_cast<float>(c.clip.y));
        x1 = std::min(x1, static_cast<float>(c.clip.x + c.clip.w));
        y1 = std::min(y1, static_cast<float>(c.clip.y + c.clip.h));
    }
    double bounds = x1 > x0 && y1 > y0 ? static_cast<double>(x1 - x0) * (y1 - y0) : 0.0;
    // Area alone would count overlaps twice and ignore the clip. A 100 x 100 quad clipped to a
    // strip 20 wide has area 10000 but bounds of 2000, so 2000 is returned.
    return std::min(area, bounds);
}

}  // namespace

bool DrawCommand::SameAs(const DrawCommand& o) const {
    // The clip rectangle matters only when clipping is on; an unclipped command may carry a
    // leftover one.
    if (kind != o.kind || clipped != o.clipped || (clipped && !SameRect(clip, o.clip))) return false;
    if (kind == Kind::Fill) {
        return SameRect(fillRect, o.fillRect) && fillColor.r == o.fillColor.r &&
               fillColor.g == o.fillColor.g && fillColor.b == o.fillColor.b && fillColor.a == o.fillColor.a;
    }
    if (texture != o.texture || textureSerial != o.textureSerial || textureRevision != o.textureRevision ||
        vertices.size() != o.vertices.size() || indices.size() != o.indices.size())
        return false;
    // The sizes were found equal above, so reading the other list by its start alone cannot run
    // past its end.
    if (!std::equal(indices.begin(), indices.end(), o.indices.begin())) return false;
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!SameVertex(vertices[i], o.vertices[i])) return false;
    }
    return true;
}

// If four vertices are already pending for the same texture this returns 4, and the next quad uses
// 4 to 7; after a flush it returns 0. A change of serial or revision closes the command even when
// the texture pointer is the same.
int GeometryBatch::Begin(SDL_Renderer* renderer, const TextureKey& texture) {
    if (texture.texture != open_.texture || texture.serial != open_.textureSerial ||
        texture.revision != open_.textureRevision) {
        Flush(renderer);
        open_.texture = texture.texture;
        open_.textureSerial = texture.serial;
        open_.textureRevision = texture.revision;
    }
    return static_cast<int>(open_.vertices.size());
}

void GeometryBatch::SetClip(SDL_Renderer* renderer, const SDL_Rect* clip) {
    // Close stamps the current clip on the pending triangles, so they must go out before the clip
    // changes.
    Flush(renderer);
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
    // During a frame the clip travels with each command and Submit applies it later.
    if (!inFrame_) SDL_RenderSetClipRect(renderer, clip);
}

void GeometryBatch::Fill(SDL_Renderer* renderer, SDL_Rect rect, SDL_Color color) {
    // Triangles added earlier must come before the rectangle, or they would be drawn over it.
    Flush(renderer);
    DrawCommand fill;
    fill.kind = DrawCommand::Kind::Fill;
    fill.clipped = clipped_;
    fill.clip = clip_;
    fill.fillRect = rect;
    fill.fillColor = color;
    fill.pixels = CoveredPixels(fill);
    if (inFrame_) {
        DrawCommand& kept = NextFrameCommand();
        kept.kind = fill.kind;
        kept.clipped = fill.clipped;
        kept.clip = fill.clip;
        kept.fillRect = rect;
        kept.fillColor = color;
        kept.pixels = fill.pixels;
        // The slot may hold geometry from an earlier frame. Clearing keeps the vectors' capacity;
        // a leftover serial or revision does no harm, as SameAs ignores both for fills.
        kept.texture = nullptr;
        kept.vertices.clear();
        kept.indices.clear();
    } else {
        Submit(renderer, fill);
        ++drawCalls_;
    }
}

// Slots beyond the count stay allocated from busier frames and are handed out again with their old
// contents, so the caller must overwrite every field that matters. The next call may reallocate
// the list and end the reference.
DrawCommand& GeometryBatch::NextFrameCommand() {
    std::vector<DrawCommand>& frame = frames_[current_];
    size_t& count = counts_[current_];
    if (count == frame.size()) frame.emplace_back();
    return frame[count++];
}

// Vertices that no triangle used are dropped. Clearing comes after Close because its swap leaves
// an old slot's contents in the open command. The texture stays set, so Begin with the same one
// continues without another flush.
void GeometryBatch::Flush(SDL_Renderer* renderer) {
    if (!open_.indices.empty()) Close(renderer);
    open_.vertices.clear();
    open_.indices.clear();
}

void GeometryBatch::Close(SDL_Renderer* renderer) {
    open_.kind = DrawCommand::Kind::Geometry;
    open_.clipped = clipped_;
    open_.clip = clip_;
    if (!inFrame_) {
        Submit(renderer, open_);
        ++drawCalls_;
        return;
    }
    // Swapping keeps both vectors' capacity, so a steady scene allocates nothing per frame.
    DrawCommand& kept = NextFrameCommand();
    std::swap(kept.vertices, open_.vertices);
    std::swap(kept.indices, open_.indices);
    kept.kind = open_.kind;
    kept.texture = open_.texture;
    kept.textureSerial = open_.textureSerial;
    kept.textureRevision = open_.textureRevision;
    kept.clipped = open_.clipped;
    kept.clip = open_.clip;
    kept.pixels = CoveredPixels(kept);
}

void GeometryBatch::BeginFrame(SDL_Renderer* renderer) {
    // Must precede setting inFrame_, so that triangles pending from before the frame are submitted
    // rather than recorded in it.
    Flush(renderer);
    inFrame_ = true;
    // Flips between 0 and 1: the last finished list becomes the previous frame, and the older one
    // is overwritten.
    current_ ^= 1;
    counts_[current_] = 0;
    clipped_ = false;
}

std::span<const DrawCommand> GeometryBatch::EndFrame(SDL_Renderer* renderer) {
    // Runs while inFrame_ is still set, so the last triangles join the frame instead of being
    // drawn at once.
    Flush(renderer);
    inFrame_ = false;
    return {frames_[current_].data(), counts_[current_]};
}

// Once BeginFrame has switched lists, and until EndFrame, this is the frame that ended last.
std::span<const DrawCommand> GeometryBatch::previousFrame() const {
    return {frames_[current_ ^ 1].data(), counts_[current_ ^ 1]};
}

void GeometryBatch::Submit(SDL_Renderer* renderer, const DrawCommand& c) {
    SDL_RenderSetClipRect(renderer, c.clipped ? &c.clip : nullptr);
    if (c.kind == DrawCommand::Kind::Fill) {
        // Without blending the colour replaces what is there, alpha included. Blending is turned
        // back on afterwards because untextured geometry uses the renderer's own mode.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, c.fillColor.r, c.fillColor.g, c.fillColor.b, c.fillColor.a);
        SDL_RenderFillRect(renderer, &c.fillRect);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    if (SDL_RenderGeometry(renderer, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                           c.indices.data(), static_cast<int>(c.indices.size())) != 0) {
        Log::Error(std::string("SDL_RenderGeometry: ") + SDL_GetError());
    }
}

}  // namespace engine
