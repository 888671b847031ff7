/*
 * Looks up named values without inserting missing names, returning the caller's fallback or null
 * instead.
 */
#include "engine/render/shader_properties.hpp"

namespace engine {

Color ShaderProperties::GetColor(const std::string& name, Color fallback) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

float ShaderProperties::GetFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

std::shared_ptr<Texture> ShaderProperties::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    // Null can also mean that a null texture was stored under the name; HasTexture tells the two
    // apart.
    return it == textures_.end() ? nullptr : it->second;
}

void ShaderProperties::Clear() {
    colors_.clear();
    floats_.clear();
    textures_.clear();
}

}  // namespace engine
