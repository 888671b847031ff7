#pragma once

#include <optional>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"

namespace engine {

class Camera;
class GameObject;
class Graphic;
class RectTransform;

enum class RenderMode {
    // Covers the whole screen; its world units are screen pixels.
    ScreenSpaceOverlay,
    // Covers its camera's viewport and lies in that camera's world, so a UI element's world
    // position is the world point under it. Drawn upright whatever the camera's rotation.
    ScreenSpaceCamera,
};

// A graphic of a canvas as it is drawn and hit: what the canvas groups and scroll views above
// it make of it.
struct CanvasItem {
    Graphic* graphic = nullptr;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    // The screen rectangle an enclosing scroll view's viewport clips it to.
    std::optional<Rect> clip;
};

// The root of a UI tree. It fits its RectTransform to its screen area, lays out the elements
// below it and draws them in the overlay pass, ordered by sortingOrder. A canvas below another
// canvas is laid out, drawn and hit as part of the outer one.
class Canvas : public Behaviour {
public:
    // The outermost canvas on the object or above it, or null.
    static Canvas* RootOf(const GameObject& object);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    RenderMode renderMode() const { return renderMode_; }
    void setRenderMode(RenderMode mode) { renderMode_ = mode; }
    // The camera of a ScreenSpaceCamera canvas; the main camera when unset.
    Camera* worldCamera() const;
    void setWorldCamera(Camera* camera);
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    // Screen pixels per UI unit. A CanvasScaler on the object sets it on every layout pass.
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float factor) { scaleFactor_ = factor; }
    bool isRootCanvas() const;

    RectTransform& rectTransform();
    // The screen area the canvas covers: the whole screen, or its camera's viewport.
    Rect pixelRect() const;

    // Fits the canvas to its screen area, then lays out every active element below it, parents
    // before children (anchors, then grid layouts). Hit tests and drawing call it first.
    void UpdateLayout();
    Vector2 WorldToScreen(Vector3 world) const;
    Vector3 ScreenToWorld(Vector2 screen) const;
    // The enabled graphics on active objects below the canvas, in drawing order.
    std::vector<CanvasItem> CollectItems();

    bool DrawsOverlay() const override { return isRootCanvas(); }
    int OverlayOrder() const override { return sortingOrder_; }
    void OnDrawOverlay(RenderContext& context) override;

    void Describe(nlohmann::json& fields) const override;

private:
    Camera* ViewCamera() const;
    void FitToScreen();

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
