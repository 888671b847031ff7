#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// One submission to the renderer: triangles sharing a texture, or an opaque rectangle that
// replaces what lies under it. Commands compare equal when they would put the same pixels down.
struct DrawCommand {
    enum class Kind { Geometry, Fill };
    Kind kind = Kind::Geometry;
    SDL_Texture* texture = nullptr;
    // Which picture the texture holds: a texture made later at the same address, or new pixels
    // uploaded to it, give another key.
    uint64_t textureSerial = 0;
    unsigned textureRevision = 0;
    bool clipped = false;
    SDL_Rect clip{0, 0, 0, 0};
    SDL_Color fillColor{0, 0, 0, 255};
    SDL_Rect fillRect{0, 0, 0, 0};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Output pixels it covers, about: the triangles' area within the clip.
    double pixels = 0.0;

    bool SameAs(const DrawCommand& other) const;
};

// Which picture a texture holds, for DrawCommand.
struct TextureKey {
    SDL_Texture* texture = nullptr;
    uint64_t serial = 0;
    unsigned revision = 0;
};

// Collects triangles that share a texture and clip into one command, so a scene of many small
// pieces cut from a few pictures costs a few calls instead of hundreds. Outside a frame each
// command is submitted when it closes; during a frame (BeginFrame … TakeFrame) they are kept.
class GeometryBatch {
public:
    // Prepares to append vertices drawn with `texture`, closing what is pending if the texture
    // differs. Returns the index the next appended vertex will have.
    int Begin(SDL_Renderer* renderer, const TextureKey& texture);
    void AddVertex(const SDL_Vertex& vertex) { open_.vertices.push_back(vertex); }
    void AddTriangle(int a, int b, int c) {
        open_.indices.push_back(a);
        open_.indices.push_back(b);
        open_.indices.push_back(c);
    }
    // Later draws are clipped to the rectangle (output pixels), or not at all.
    void SetClip(SDL_Renderer* renderer, const SDL_Rect* clip);
    // An opaque rectangle of one colour, replacing what is under it.
    void Fill(SDL_Renderer* renderer, SDL_Rect rect, SDL_Color color);
    // Closes the pending command: kept in a frame, submitted otherwise.
    void Flush(SDL_Renderer* renderer);

    void BeginFrame(SDL_Renderer* renderer);
    bool InFrame() const { return inFrame_; }
    // Ends the frame; its commands, in drawing order, stay readable until the next frame's end.
    std::span<const DrawCommand> EndFrame(SDL_Renderer* renderer);
    // The frame ended before the last one, empty at first.
    std::span<const DrawCommand> previousFrame() const;
    // Submits one command as it stands (its clip included).
    static void Submit(SDL_Renderer* renderer, const DrawCommand& command);

    int drawCalls() const { return drawCalls_; }
    void CountDrawCalls(int count) { drawCalls_ += count; }
    void ResetDrawCalls() { drawCalls_ = 0; }

private:
    void Close(SDL_Renderer* renderer);
    DrawCommand& NextFrameCommand();

    DrawCommand open_;
    bool clipped_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
    bool inFrame_ = false;
    // Two frames' commands, kept to compare one with the next; their storage is reused.
    std::vector<DrawCommand> frames_[2];
    size_t counts_[2] = {0, 0};
    int current_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
