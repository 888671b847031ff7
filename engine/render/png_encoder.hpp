#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture;

// PNG files and bytes from pixels: screenshots, share cards, stage previews.
bool SavePng(const Texture& texture, const std::string& path);
std::vector<uint8_t> EncodePng(const Texture& texture);

}  // namespace engine
