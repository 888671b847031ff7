/*
 * Turns anchors, pivot, size and anchored position into the Transform's local position, and reads
 * that position back when other code has moved it. The single-field setters share one order: Sync
 * adopts an outside move under the old settings, the field changes, then WriteLocalPosition pushes
 * the result out. Sizes are worked out on demand by walking up the parents, but positions are
 * stored, so a resized parent reaches a child's position only through the child's ApplyLayout or
 * one of its setters.
 */
#include "engine/ui/rect_transform.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"

namespace engine {

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
    return *object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Recurses upwards, since a stretched parent's size depends on its own parent. Without a parent
// rectangle the size is just sizeDelta. Anchors from 0 to 1 in a 200 x 100 parent with sizeDelta
// (-20, -10) give 180 x 90, starting at (-90, -45) for a centred pivot.
Rect RectTransform::rect() const {
    Vector2 parentSize = Vector2::zero();
    if (RectTransform* parent = parentRect()) parentSize = parent->rect().size();
    Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = parentRect();
    if (!parent) return Vector2::zero();
    Rect p = parent->rect();
    Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return p.min() + Vector2::Scale(anchor, p.size());
}

void RectTransform::Sync() const {
    Vector2 local = transform().localPosition();
    // Before the first write there is nothing to compare with, so whatever position the Transform
    // holds is adopted.
    if (synced_ && local == writtenLocal_) return;
    anchoredPosition_ = local - AnchorReference();
    writtenLocal_ = local;
    synced_ = true;
}

void RectTransform::WriteLocalPosition() {
    Vector2 local = AnchorReference() + anchoredPosition_;
    Vector3 current = transform().localPosition();
    transform().setLocalPosition({local.x, local.y, current.z});
    // Read back from the Transform because Sync compares exactly; a value that differed in the
    // last bit would look like an outside move.
    writtenLocal_ = transform().localPosition();
    synced_ = true;
}

void RectTransform::ApplyLayout() {
    Sync();
    WriteLocalPosition();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vector2 position) {
    Sync();
    anchoredPosition_ = position;
    WriteLocalPosition();
}

void RectTransform::setAnchorMin(Vector2 anchor) {
    Sync();
    anchorMin_ = anchor;
    WriteLocalPosition();
}

void RectTransform::setAnchorMax(Vector2 anchor) {
    Sync();
    anchorMax_ = anchor;
    WriteLocalPosition();
}

void RectTransform::setPivot(Vector2 pivot) {
    Sync();
    pivot_ = pivot;
    WriteLocalPosition();
}

void RectTransform::setSizeDelta(Vector2 sizeDelta) {
    Sync();
    sizeDelta_ = sizeDelta;
    WriteLocalPosition();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::setOffsetMin(Vector2 offset) {
    Vector2 change = offset - offsetMin();
    Sync();
    sizeDelta_ -= change;
    // The pivot moves by the share that cancels the size change at the upper-right edge: with
    // pivot 0.5 and a change of 10, the size drops by 10 and the pivot moves by 5.
    anchoredPosition_ += Vector2::Scale(change, Vector2::one() - pivot_);
    WriteLocalPosition();
}

void RectTransform::setOffsetMax(Vector2 offset) {
    Vector2 change = offset - offsetMax();
    Sync();
    sizeDelta_ += change;
    anchoredPosition_ += Vector2::Scale(change, pivot_);
    WriteLocalPosition();
}

void RectTransform::StretchToParent() {
    anchorMin_ = Vector2::zero();
    anchorMax_ = Vector2::one();
    sizeDelta_ = Vector2::zero();
    anchoredPosition_ = Vector2::zero();
    // No Sync is needed first, because the anchored position it would recover has just been
    // replaced.
    WriteLocalPosition();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.xMin(), r.yMin(), 0.0f}), t.TransformPoint({r.xMax(), r.yMin(), 0.0f}),
            t.TransformPoint({r.xMax(), r.yMax(), 0.0f}), t.TransformPoint({r.xMin(), r.yMax(), 0.0f})};
}

void RectTransform::Describe(nlohmann::json& fields) const {
    Vector2 position = anchoredPosition();
    fields["anchorMin"] = {anchorMin_.x, anchorMin_.y};
    fields["anchorMax"] = {anchorMax_.x, anchorMax_.y};
    fields["pivot"] = {pivot_.x, pivot_.y};
    fields["anchoredPosition"] = {position.x, position.y};
    fields["sizeDelta"] = {sizeDelta_.x, sizeDelta_.y};
}

}  // namespace engine
