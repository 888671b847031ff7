#pragma once

#include <string>

namespace game {

// The folder that holds the effects (<Name>.wav) and the music (music_0.wav …). Unset, every
// clip is silent.
void SetSoundsFolder(std::string folder);

// "Prefabs/BGM" and "Prefabs/SEManager".
void RegisterSoundPrefabs();

}  // namespace game
