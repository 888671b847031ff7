#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/sfxgen/sound.hpp"

namespace tools::sfxgen {

// A parameter file that cannot be used. The message reads "<file>: <field>: <problem>", with the
// field as a path such as layers[2].envelope.attack.
class SoundFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JSON parameter file, checked in full: every number in its range, no unknown fields.
Sound ReadSoundFile(const std::filesystem::path& path);
// The same for text in memory; `file` is the name errors give.
Sound ParseSound(std::string_view text, const std::string& file);

}  // namespace tools::sfxgen
