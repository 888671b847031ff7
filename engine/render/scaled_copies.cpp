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
    if (c.kind != DrawCommand::Kind::Geometry || !c.texture || c.indices.size() % 6 != 0) {
        GeometryBatch::Submit(renderer, c);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
    std::vector<UprightQuad> quads(c.indices.size() / 6);
    for (size_t q = 0; q < quads.size(); ++q) {
        if (!AsUprightQuad(c, q * 6, quads[q])) {
            GeometryBatch::Submit(renderer, c);
            return;
        }
    }
    SDL_RenderSetClipRect(renderer, c.clipped ? &c.clip : nullptr);
    for (const UprightQuad& quad : quads) {
        SDL_Rect region{static_cast<int>(std::lround(quad.uv0.x * tw)),
                        static_cast<int>(std::lround(quad.uv0.y * th)), 0, 0};
        region.w = static_cast<int>(std::lround(quad.uv1.x * tw)) - region.x;
        region.h = static_cast<int>(std::lround(quad.uv1.y * th)) - region.y;
        // The pixels whose centres the quad covers, as its triangles would fill them.
        const int x0 = static_cast<int>(std::ceil(quad.dst.x - 0.5f)),
                  y0 = static_cast<int>(std::ceil(quad.dst.y - 0.5f));
        const int x1 = static_cast<int>(std::ceil(quad.dst.x + quad.dst.w - 0.5f)),
                  y1 = static_cast<int>(std::ceil(quad.dst.y + quad.dst.h - 0.5f));
        if (x1 <= x0 || y1 <= y0) continue;
        const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        const int w = dst.w, h = dst.h;
        SDL_Texture* texture = c.texture;
        const SDL_Rect* source = &region;
        if (region.w > 0 && region.h > 0 && (region.w != w || region.h != h)) {
            if (SDL_Texture* scaled = Find(renderer, c, region, w, h)) {
                texture = scaled;
                source = nullptr;
            }
        }
        SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
        SDL_SetTextureAlphaMod(texture, quad.color.a);
        SDL_RenderCopy(renderer, texture, source, &dst);
        if (texture == c.texture) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
    }
}

}  // namespace engine
