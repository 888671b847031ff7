#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

// Collects triangles that share a texture and submits them as one SDL_RenderGeometry call, so a
// scene of many small pieces cut from a few pictures costs a few calls instead of hundreds.
class GeometryBatch {
public:
    // Prepares to append vertices drawn with `texture`, submitting what is pending if the
    // texture differs. Returns the index the next appended vertex will have.
    int Begin(SDL_Renderer* renderer, SDL_Texture* texture);
    void AddVertex(const SDL_Vertex& vertex) { vertices_.push_back(vertex); }
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    void Flush(SDL_Renderer* renderer);
    int drawCalls() const { return drawCalls_; }
    void ResetDrawCalls() { drawCalls_ = 0; }

private:
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
};

}  // namespace engine
