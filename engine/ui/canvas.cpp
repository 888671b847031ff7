/*
 * Fits a root canvas to its screen area, lays out the tree below it and draws its graphics.
 * UpdateLayout must run first, since the clips and screen positions worked out later read the
 * transforms and scale it leaves behind. CollectItems then flattens the tree into a list in
 * drawing order, with the effects of groups and scroll views already folded into each item, and
 * OnDrawOverlay draws that list. Nested canvases hand layout to the outermost one, found by
 * RootOf.
 */
#include "engine/ui/canvas.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace engine {
namespace {

// The grid places the children before their anchors are applied, so they land where it says.
void LayOutChildren(const Transform& t) {
    // Depth first: a child's rectangle is settled before its own children are placed against it.
    // An inactive child is skipped with its whole subtree, while one without a RectTransform is
    // still descended into.
    if (auto* grid = t.gameObject().GetComponent<GridLayoutGroup>(); grid && grid->enabled())
        grid->SetLayout();
    for (const Transform* child : t.children()) {
        GameObject& object = child->gameObject();
        if (!object.activeSelf()) continue;
        if (auto* rect = object.GetComponent<RectTransform>()) rect->ApplyLayout();
        LayOutChildren(*child);
    }
}

Rect Intersect(Rect a, Rect b) {
    float xMin = std::max(a.xMin(), b.xMin());
    float yMin = std::max(a.yMin(), b.yMin());
    // The outer max keeps rectangles that don't overlap from giving a negative size. For x ranges
    // 0..10 and 20..30, xMin is 20 and the smaller right edge is 10, so xMax becomes 20 and the
    // width is zero.
    float xMax = std::max(xMin, std::min(a.xMax(), b.xMax()));
    float yMax = std::max(yMin, std::min(a.yMax(), b.yMax()));
    return Rect::MinMax(xMin, yMin, xMax, yMax);
}

bool ScrollsWithViewport(const ScrollRect* scroll, const RectTransform* viewport) {
    return scroll && scroll->isActiveAndEnabled() && scroll->viewRect() == viewport;
}

// Whether the object is the viewport of a scroll view on itself or on its parent, whose
// content must not show or be touched outside it.
bool IsScrollViewport(const GameObject& object) {
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return false;
    if (ScrollsWithViewport(object.GetComponent<ScrollRect>(), rect)) return true;
    const Transform* parent = object.transform().parent();
    return parent && ScrollsWithViewport(parent->gameObject().GetComponent<ScrollRect>(), rect);
}

// `state` is passed by value, so what a group or viewport changes reaches the object's own
// graphics and its descendants but not its siblings. A parent's graphics are added before its
// children's, which puts the children on top.
void CollectSubtree(const Canvas& canvas, const Transform& t, CanvasItem state,
                    std::vector<CanvasItem>& out) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf()) return;
    for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->enabled()) continue;
        // Two nested groups at 0.5 leave an alpha of 0.25, while a single group that doesn't block
        // is enough to turn blocking off.
        state.alpha *= group->alpha();
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
    }
    if (IsScrollViewport(object)) {
        Rect view = ScreenQuad::Of(canvas, *object.GetComponent<RectTransform>()).bounds;
        // Nested viewports narrow the clip, so an item carries one rectangle that already accounts
        // for the outer ones.
        state.clip = state.clip ? Intersect(*state.clip, view) : view;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        CanvasItem item = state;
        item.graphic = graphic;
        out.push_back(item);
    }
    for (const Transform* child : t.children()) CollectSubtree(canvas, *child, state, out);
}

}  // namespace

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        // The walk goes on to the top instead of stopping at the first canvas, so the last one
        // found is the outermost. Whether it is enabled isn't checked.
        if (auto* canvas = t->gameObject().GetComponent<Canvas>()) root = canvas;
    }
    return root;
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
}

void Canvas::OnEnable() {
    EventSystem::Get().Register(*this);
}

void Canvas::OnDisable() {
    // Uses current(), which may be null, so disabling a canvas copes with there being no event
    // system.
    if (EventSystem* events = EventSystem::current()) events->Unregister(*this);
}

Camera* Canvas::worldCamera() const {
    return worldCamera_.get();
}

void Canvas::setWorldCamera(Camera* camera) {
    worldCamera_ = camera;
}

bool Canvas::isRootCanvas() const {
    return RootOf(gameObject()) == this;
}

RectTransform& Canvas::rectTransform() {
    return RectTransform::Of(gameObject());
}

// Null in overlay mode, and also in camera mode when neither a world camera nor a main camera
// exists; callers then treat the canvas as covering the whole screen.
Camera* Canvas::ViewCamera() const {
    if (renderMode_ != RenderMode::ScreenSpaceCamera) return nullptr;
    return worldCamera_ ? worldCamera_.get() : Camera::main();
}

Rect Canvas::pixelRect() const {
    if (Camera* camera = ViewCamera()) return camera->pixelRect();
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::FitToScreen() {
    Rect area = pixelRect();
    if (auto* scaler = gameObject().GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        // Must come before the scale is used below, so that a changed screen size takes effect in
        // the same pass.
        scaleFactor_ = scaler->ScaleFactorFor(area.size());
    }
    float scale = scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
    RectTransform& rect = rectTransform();
    rect.setAnchorMin(Vector2::zero());
    rect.setAnchorMax(Vector2::zero());
    rect.setPivot({0.5f, 0.5f});
    // Size and scale cancel out: a 540x960 area at scale 2 gives a rectangle of 270x480 units,
    // which the local scale of 2 brings back to 540x960 pixels.
    rect.setSizeDelta(area.size() / scale);

    Transform& t = transform();
    Vector2 centre = area.center();
    float z = t.position().z;
    if (Camera* camera = ViewCamera()) {
        // orthographicSize is half the view's height in world units. A size of 5 over 1000 pixels
        // gives 0.01 units per pixel, so a scale factor of 2 becomes a local scale of 0.02. An
        // area without height falls back to 1 to avoid dividing by zero.
        float unitsPerPixel = area.height > 0.0f ? 2.0f * camera->orthographicSize() / area.height : 1.0f;
        Vector3 world = camera->ScreenToWorldPoint({centre.x, centre.y, 0.0f});
        t.setPosition({world.x, world.y, z});
        // Turning the canvas with the camera keeps it upright on screen.
        t.setRotation(camera->transform().rotation());
        t.setLocalScale({scale * unitsPerPixel, scale * unitsPerPixel, 1.0f});
    } else {
        t.setPosition({centre.x, centre.y, z});
        t.setRotation(0.0f);
        t.setLocalScale({scale, scale, 1.0f});
    }
}

void Canvas::UpdateLayout() {
    Canvas* root = RootOf(gameObject());
    if (root != this) {
        if (root) root->UpdateLayout();
        return;
    }
    FitToScreen();
    LayOutChildren(transform());
}

// Canvas-local coordinates are UI units measured from the centre, because FitToScreen centres both
// pivot and position. On a 540 pixel wide overlay at scale 2, local x 10 lands at 270 + 20 = 290.
Vector2 Canvas::WorldToScreen(Vector3 world) const {
    Vector3 local = transform().InverseTransformPoint(world);
    return pixelRect().center() + Vector2{local.x, local.y} * scaleFactor_;
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
    Vector2 local = (screen - pixelRect().center()) / (scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f);
    return transform().TransformPoint({local.x, local.y, 0.0f});
}

std::vector<CanvasItem> Canvas::CollectItems() {
    std::vector<CanvasItem> items;
    // The walk below tests only each object's own active flag, so inactive parents of the canvas
    // have to be ruled out here.
    if (gameObject().activeInHierarchy()) CollectSubtree(*this, transform(), CanvasItem{}, items);
    return items;
}

void Canvas::OnDrawOverlay(RenderContext& context) {
    UpdateLayout();
    std::optional<Rect> activeClip;
    for (const CanvasItem& item : CollectItems()) {
        // Neighbouring items with the same clip share one push. The old clip is popped before the
        // new one is pushed, so at most one is open at a time.
        if (item.clip != activeClip) {
            if (activeClip) context.PopClip();
            if (item.clip) context.PushClip(*item.clip);
            activeClip = item.clip;
        }
        ScreenQuad quad = item.graphic->ComputeScreenQuad(*this, item.alpha);
        if (quad.color.a > 0.0f) item.graphic->Draw(context, quad);
    }
    // Closes the clip left open by the last item, keeping pushes and pops balanced.
    if (activeClip) context.PopClip();
}

void Canvas::Describe(nlohmann::json& fields) const {
    fields["renderMode"] =
        renderMode_ == RenderMode::ScreenSpaceOverlay ? "ScreenSpaceOverlay" : "ScreenSpaceCamera";
    fields["sortingOrder"] = sortingOrder_;
    fields["scaleFactor"] = scaleFactor_;
}

}  // namespace engine
