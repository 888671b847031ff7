#pragma once

#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// Triangles in an object's local space: positions, texture coordinates (v up), vertex colours
// and index triples. Missing texture coordinates or colours count as (0, 0) and white.
class Mesh {
public:
    explicit Mesh(std::string name = "Mesh") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    void setVertices(std::vector<Vector3> vertices) { vertices_ = std::move(vertices); }
    const std::vector<Vector2>& uv() const { return uv_; }
    void setUV(std::vector<Vector2> uv) { uv_ = std::move(uv); }
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> colors) { colors_ = std::move(colors); }
    const std::vector<int>& triangles() const { return triangles_; }
    void setTriangles(std::vector<int> triangles) { triangles_ = std::move(triangles); }
    void Clear();

    // Local extent of the vertices as of the last RecalculateBounds.
    Rect bounds() const { return bounds_; }
    void RecalculateBounds();

private:
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    Rect bounds_;
};

}  // namespace engine
