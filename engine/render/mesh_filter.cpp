/*
 * Reports the mesh's name and vertex count, or an empty name and 0 without one.
 */
#include "engine/render/mesh_filter.hpp"

#include <nlohmann/json.hpp>

namespace engine {

void MeshFilter::Describe(nlohmann::json& fields) const {
    fields["mesh"] = mesh_ ? mesh_->name() : "";
    fields["vertices"] = mesh_ ? mesh_->vertices().size() : 0;
}

}  // namespace engine
