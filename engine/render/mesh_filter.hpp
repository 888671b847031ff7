#pragma once

#include <memory>

#include "engine/core/behaviour.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

// Holds the mesh that the object's MeshRenderer draws.
class MeshFilter : public Behaviour {
public:
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    void Describe(nlohmann::json& fields) const override;

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
