#pragma once

#include <filesystem>
#include <optional>

#include "engine/prefs/sealed_value.hpp"

namespace engine {

enum class SealKeyState {
    Loaded,
    Missing,   // no key yet (or a damaged one was kept aside): a new one may be made
    Unusable,  // a key is there but cannot be read or kept private; making another would bury it
};

struct LoadedSealKey {
    SealKeyState state = SealKeyState::Missing;
    std::optional<SealKey> key;
};

// Reads the key file. A key that other users may read is already exposed, but the values sealed with it
// are the player's: its mode is tightened to 0600 with a warning and it is used. Problems are logged.
LoadedSealKey LoadSealKey(const std::filesystem::path& path);

// Writes a new key file with mode 0600, never over an existing one. Logs why when it cannot.
bool StoreSealKey(const std::filesystem::path& path, const SealKey& key);

}  // namespace engine
