/*
 * Tracks the live renderers of each runtime and works out what each one draws with. The
 * constructor and destructor keep the registry current, so creating or destroying a renderer while
 * looping over all() can invalidate the loop's iterators. Colour and texture are looked up in the
 * property block first, then in the material, then fall back to white or no texture.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/sorting_layer.hpp"

namespace engine {
namespace {

struct Renderers {
    std::vector<Renderer*> all;
};

std::vector<Renderer*>& Registry() {
    return RuntimeLocal<Renderers>().all;
}

}  // namespace

Renderer::Renderer() {
    Registry().push_back(this);
}

Renderer::~Renderer() {
    // Erasing keeps the remaining entries in order, so all() stays in creation order.
    std::erase(Registry(), this);
}

const std::vector<Renderer*>& Renderer::all() {
    return Registry();
}

std::string Renderer::sortingLayerName() const {
    return SortingLayer::IDToName(sortingLayerID_);
}

void Renderer::setSortingLayerName(const std::string& name) {
    int id = SortingLayer::NameToID(name);
    if (id < 0) {
        Log::Warning("Unknown sorting layer: " + name);
        id = 0;
    }
    sortingLayerID_ = id;
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    // Clearing the flag makes the next material() call copy again, so edits made through it don't
    // reach the newly shared material.
    ownsMaterial_ = false;
}

Material& Renderer::material() {
    if (!ownsMaterial_) {
        // The copy replaces the shared pointer itself, so sharedMaterial() returns the private
        // copy from here on.
        sharedMaterial_ =
            sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial_;
}

Color Renderer::EffectiveColor() const {
    if (block_.HasColor("_Color")) return block_.GetColor("_Color");
    return sharedMaterial_ ? sharedMaterial_->color() : Color::white();
}

std::shared_ptr<Texture> Renderer::EffectiveTexture() const {
    if (block_.HasTexture("_MainTex")) return block_.GetTexture("_MainTex");
    return sharedMaterial_ ? sharedMaterial_->mainTexture() : nullptr;
}

void Renderer::Describe(nlohmann::json& fields) const {
    fields["sortingLayer"] = sortingLayerName();
    fields["sortingOrder"] = sortingOrder_;
    if (sharedMaterial_) fields["material"] = sharedMaterial_->name();
}

}  // namespace engine
