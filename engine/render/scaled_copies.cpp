#include "engine/render/scaled_copies.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// At most this many copies, and this many pixels in all (32 MB): a panel that grows in over a
// second makes a copy a frame, and the oldest make way.
constexpr size_t kMostCopies = 96;
constexpr long kMostPixels = 8L << 20;

// A textured quad as the context emits it: four corners of one colour, two triangles (0 1 2)
// and (0 2 3) of them.
struct UprightQuad {
    SDL_FRect dst;
    SDL_FPoint uv0, uv1;  // top-left and bottom-right texture coordinates
    SDL_Color color;
};

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool AsUprightQuad(const DrawCommand& c, size_t first, UprightQuad& quad) {
    const int* idx = c.indices.data() + first;
    const int base = idx[0];
    if (idx[1] != base + 1 || idx[2] != base + 2 || idx[3] != base || idx[4] != base + 2 ||
        idx[5] != base + 3 || base + 3 >= static_cast<int>(c.vertices.size()))
        return false;
    const SDL_Vertex* v = c.vertices.data() + base;
    for (int k = 1; k < 4; ++k) {
        if (!SameColor(v[k].color, v[0].color)) return false;
    }
    // Corners run lower-left, lower-right, upper-right, upper-left on the screen.
    if (v[0].position.x != v[3].position.x || v[1].position.x != v[2].position.x ||
        v[0].position.y != v[1].position.y || v[2].position.y != v[3].position.y)
        return false;
    if (v[0].tex_coord.x != v[3].tex_coord.x || v[1].tex_coord.x != v[2].tex_coord.x ||
        v[0].tex_coord.y != v[1].tex_coord.y || v[2].tex_coord.y != v[3].tex_coord.y)
        return false;
    const float left = v[0].position.x, right = v[1].position.x, top = v[3].position.y,
                bottom = v[0].position.y;
    if (!(right > left) || !(bottom > top)) return false;
    quad.dst = {left, top, right - left, bottom - top};
    quad.uv0 = {v[3].tex_coord.x, v[3].tex_coord.y};
    quad.uv1 = {v[1].tex_coord.x, v[1].tex_coord.y};
    if (!(quad.uv1.x > quad.uv0.x) || !(quad.uv1.y > quad.uv0.y)) return false;
    quad.color = v[0].color;
    return true;
}

// A textured quad turned on the screen: its corners as the context emits them (lower-left,
// lower-right, upper-right, upper-left of the picture), a rectangle that is not mirrored.
struct TurnedQuad {
    SDL_FRect box;   // the quad before turning, about the same centre
    double degrees;  // clockwise on the output
    SDL_FPoint uv0, uv1;
    SDL_Color color;
};

bool AsTurnedQuad(const DrawCommand& c, size_t first, TurnedQuad& quad) {
    const int* idx = c.indices.data() + first;
    const int base = idx[0];
    if (idx[1] != base + 1 || idx[2] != base + 2 || idx[3] != base || idx[4] != base + 2 ||
        idx[5] != base + 3 || base + 3 >= static_cast<int>(c.vertices.size()))
        return false;
    const SDL_Vertex* v = c.vertices.data() + base;
    for (int k = 1; k < 4; ++k) {
        if (!SameColor(v[k].color, v[0].color)) return false;
    }
    const float ax = v[1].position.x - v[0].position.x,
                ay = v[1].position.y - v[0].position.y;  // along the bottom
    const float bx = v[3].position.x - v[0].position.x,
                by = v[3].position.y - v[0].position.y;  // up the left side
    const float w = std::hypot(ax, ay), h = std::hypot(bx, by);
    if (w < 1.0f || h < 1.0f) return false;
    // A rectangle, the opposite corner where it belongs, and upright rather than mirrored (up is
    // towards smaller output y, so the turn from the bottom to the left side is anticlockwise).
    if (std::fabs(ax * bx + ay * by) > 0.01f * w * h) return false;
    if (std::fabs(v[2].position.x - (v[1].position.x + bx)) > 0.05f ||
        std::fabs(v[2].position.y - (v[1].position.y + by)) > 0.05f)
        return false;
    if (ax * by - ay * bx >= 0.0f) return false;
    if (v[0].tex_coord.x != v[3].tex_coord.x || v[1].tex_coord.x != v[2].tex_coord.x ||
        v[0].tex_coord.y != v[1].tex_coord.y || v[2].tex_coord.y != v[3].tex_coord.y)
        return false;
    quad.uv0 = {v[3].tex_coord.x, v[3].tex_coord.y};
    quad.uv1 = {v[1].tex_coord.x, v[1].tex_coord.y};
    if (!(quad.uv1.x > quad.uv0.x) || !(quad.uv1.y > quad.uv0.y)) return false;
    const float cx = (v[0].position.x + v[2].position.x) * 0.5f,
                cy = (v[0].position.y + v[2].position.y) * 0.5f;
    quad.box = {cx - w * 0.5f, cy - h * 0.5f, w, h};
    quad.degrees = std::atan2(ay, ax) * 180.0 / 3.14159265358979323846;
    quad.color = v[0].color;
    return true;
}

}  // namespace

ScaledCopies::~ScaledCopies() {
    Drop();
}

void ScaledCopies::Drop() {
    for (Copy& copy : copies_) SDL_DestroyTexture(copy.scaled);
    copies_.clear();
    pixels_ = 0;
}

SDL_Texture* ScaledCopies::Find(SDL_Renderer* renderer, const DrawCommand& c, SDL_Rect region, int w, int h) {
    ++uses_;
    for (Copy& copy : copies_) {
        if (copy.source == c.texture && copy.serial == c.textureSerial &&
            copy.revision == c.textureRevision && copy.width == w && copy.height == h &&
            copy.region.x == region.x && copy.region.y == region.y && copy.region.w == region.w &&
            copy.region.h == region.h) {
            copy.lastUse = uses_;
            return copy.scaled;
        }
    }
    Uint32 format = 0;
    SDL_QueryTexture(c.texture, &format, nullptr, nullptr, nullptr);
    SDL_Texture* scaled = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scaled) return nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(c.texture, &blend);
    SDL_GetTextureColorMod(c.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(c.texture, &a);
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(c.texture, 255);
    bool made = SDL_SetRenderTarget(renderer, scaled) == 0 &&
                SDL_RenderCopy(renderer, c.texture, &region, nullptr) == 0;
    SDL_SetRenderTarget(renderer, target);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(c.texture, blend);
    SDL_SetTextureColorMod(c.texture, r, g, b);
    SDL_SetTextureAlphaMod(c.texture, a);
    if (!made) {
        SDL_DestroyTexture(scaled);
        return nullptr;
    }
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
    pixels_ += static_cast<long>(w) * h;
    while (!copies_.empty() && (copies_.size() >= kMostCopies || pixels_ > kMostPixels)) {
        auto oldest = std::min_element(copies_.begin(), copies_.end(),
                                       [](const Copy& l, const Copy& r) { return l.lastUse < r.lastUse; });
        pixels_ -= static_cast<long>(oldest->width) * oldest->height;
        SDL_DestroyTexture(oldest->scaled);
        copies_.erase(oldest);
    }
    copies_.push_back({c.texture, c.textureSerial, c.textureRevision, region, w, h, scaled, uses_});
    return scaled;
}

void ScaledCopies::Submit(SDL_Renderer* renderer, const DrawCommand& c) {
    // Only runs of quads (sprites, images, glyphs) are taken apart; meshes go as they are.
    if (c.kind != DrawCommand::Kind::Geometry || !c.texture || c.indices.size() % 6 != 0 ||
        c.vertices.size() != c.indices.size() / 6 * 4) {
        GeometryBatch::Submit(renderer, c);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
    auto regionOf = [tw, th](SDL_FPoint uv0, SDL_FPoint uv1) {
        SDL_Rect region{static_cast<int>(std::lround(uv0.x * tw)), static_cast<int>(std::lround(uv0.y * th)),
                        0, 0};
        region.w = static_cast<int>(std::lround(uv1.x * tw)) - region.x;
        region.h = static_cast<int>(std::lround(uv1.y * th)) - region.y;
        return region;
    };
    SDL_RenderSetClipRect(renderer, c.clipped ? &c.clip : nullptr);
    for (size_t first = 0; first < c.indices.size(); first += 6) {
        UprightQuad quad;
        TurnedQuad turned;
        if (AsUprightQuad(c, first, quad)) {
            SDL_Rect region = regionOf(quad.uv0, quad.uv1);
            // The pixels whose centres the quad covers, as its triangles would fill them.
            const int x0 = static_cast<int>(std::ceil(quad.dst.x - 0.5f)),
                      y0 = static_cast<int>(std::ceil(quad.dst.y - 0.5f));
            const int x1 = static_cast<int>(std::ceil(quad.dst.x + quad.dst.w - 0.5f)),
                      y1 = static_cast<int>(std::ceil(quad.dst.y + quad.dst.h - 0.5f));
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
            SDL_Texture* texture = c.texture;
            const SDL_Rect* source = &region;
            if (region.w > 0 && region.h > 0 && (region.w != dst.w || region.h != dst.h)) {
                if (SDL_Texture* scaled = Find(renderer, c, region, dst.w, dst.h)) {
                    texture = scaled;
                    source = nullptr;
                }
            }
            SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
            SDL_SetTextureAlphaMod(texture, quad.color.a);
            SDL_RenderCopy(renderer, texture, source, &dst);
        } else if (AsTurnedQuad(c, first, turned)) {
            // A turned sprite (a rolling ball) is turned with its texture's own filtering; the
            // nearest texel of the triangles leaves its rim in steps.
            const SDL_Rect region = regionOf(turned.uv0, turned.uv1);
            SDL_SetTextureColorMod(c.texture, turned.color.r, turned.color.g, turned.color.b);
            SDL_SetTextureAlphaMod(c.texture, turned.color.a);
            SDL_RenderCopyExF(renderer, c.texture, &region, &turned.box, turned.degrees, nullptr,
                              SDL_FLIP_NONE);
        } else {
            const int base = c.indices[first];
            int local[6];
            for (int k = 0; k < 6; ++k) local[k] = c.indices[first + k] - base;
            bool inRange = base >= 0 && base + 3 < static_cast<int>(c.vertices.size());
            for (int k : local) inRange = inRange && k >= 0 && k < 4;
            if (inRange) SDL_RenderGeometry(renderer, c.texture, c.vertices.data() + base, 4, local, 6);
        }
    }
    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(c.texture, 255);
}

}  // namespace engine
