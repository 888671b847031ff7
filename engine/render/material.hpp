#pragma once

#include <memory>
#include <string>

#include "engine/render/shader_properties.hpp"

namespace engine {

class Texture;

// What a renderer draws with: a tint ("_Color"), a texture ("_MainTex") and any other named
// parameters the drawing code reads. Copying gives an independent material.
class Material : public ShaderProperties {
public:
    explicit Material(std::string name = "Material") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Color color() const { return GetColor("_Color"); }
    void setColor(Color color) { SetColor("_Color", color); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

private:
    std::string name_;
};

// Per-renderer overrides of material parameters, so renderers can share one material and still
// show different textures or colours.
class MaterialPropertyBlock : public ShaderProperties {};

}  // namespace engine
