#pragma once

// The mixer's side of a clip, for engine sources only.

#include <SDL_mixer.h>

#include "engine/audio/audio_clip.hpp"

namespace engine {

struct AudioClip::Native {
    // Takes the chunk and frees it with the clip.
    explicit Native(Mix_Chunk* decoded) : chunk(decoded) {}
    ~Native() { Mix_FreeChunk(chunk); }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    Mix_Chunk* chunk;
};

// The clip's chunk; null for a silent clip.
inline Mix_Chunk* ChunkOf(const AudioClip& clip) {
    return clip.native() ? clip.native()->chunk : nullptr;
}

}  // namespace engine
