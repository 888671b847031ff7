#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/affine2.hpp"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// An orthographic view: it looks along +z from its transform's position, turned by the
// transform's rotation (180 degrees shows the world upside down), onto a viewport rectangle in
// normalised screen units. orthographicSize is half the view's height in world units.
// Screen points are pixels from the lower-left corner of the screen; their z is the distance in
// front of the camera.
class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // The first enabled camera whose object is tagged "MainCamera", else the first enabled one.
    static Camera* main();
    // Enabled cameras on active objects, lowest depth first (creation order among equals).
    static std::vector<Camera*> allCameras();

    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float size) { orthographicSize_ = size; }
    Rect rect() const { return rect_; }
    void setRect(Rect viewport) { rect_ = viewport; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color color) { backgroundColor_ = color; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void setClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }
    // Bit n set draws objects on layer n.
    int cullingMask() const { return cullingMask_; }
    void setCullingMask(int mask) { cullingMask_ = mask; }
    // Width over height of the view; follows the viewport's pixel size until set.
    float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0.0f; }

    // The viewport in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    // World points to screen pixels, as one map for renderers to compose with.
    Affine2 WorldToScreenMatrix() const;

    void Describe(nlohmann::json& fields) const override;

private:
    float orthographicSize_ = 5.0f;
    Rect rect_{0, 0, 1, 1};
    Color backgroundColor_ = Color::black();
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    float depth_ = 0.0f;
    int cullingMask_ = ~0;
    float aspect_ = 0.0f;  // 0 follows the viewport
};

}  // namespace engine
