/*
 * Stores named colours, floats and textures, each kind in its own map. Setting a name again
 * replaces its value, and the Has methods let callers tell a stored value from a fallback.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/math/color.hpp"

namespace engine {

// A forward declaration is enough here, because shared_ptr can hold an incomplete type.
class Texture;

// Named parameters of a material or property block: colours ("_Color"), textures ("_MainTex"),
// floats ("_Radius").
class ShaderProperties {
public:
    void SetColor(const std::string& name, Color value) { colors_[name] = value; }
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> value) {
        textures_[name] = std::move(value);
    }
    bool HasColor(const std::string& name) const { return colors_.count(name) > 0; }
    bool HasFloat(const std::string& name) const { return floats_.count(name) > 0; }
    // Tests for the name, not the pointer: a stored null counts as present, so in a property block
    // it overrides the material's texture.
    bool HasTexture(const std::string& name) const { return textures_.count(name) > 0; }
    Color GetColor(const std::string& name, Color fallback = Color::white()) const;
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    bool empty() const { return colors_.empty() && floats_.empty() && textures_.empty(); }
    void Clear();

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
