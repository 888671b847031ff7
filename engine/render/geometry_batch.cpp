#include "engine/render/geometry_batch.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace engine {

int GeometryBatch::Begin(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (texture != texture_) {
        Flush(renderer);
        texture_ = texture;
    }
    return static_cast<int>(vertices_.size());
}

void GeometryBatch::Flush(SDL_Renderer* renderer) {
    if (!indices_.empty()) {
        if (SDL_RenderGeometry(renderer, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size())) != 0) {
            Log::Error(std::string("SDL_RenderGeometry: ") + SDL_GetError());
        }
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
