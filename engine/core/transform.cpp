/*
 * Composes local position, rotation and scale through the chain of parents, and edits the tree
 * those parents form. World values are computed on each call and never cached, so a change to a
 * parent shows at once in its descendants. World setters convert back into the parent's space and
 * store only local values. The parent pointer and the parent's child list describe the same link,
 * so they have to change together.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/math/rotate.hpp"

namespace engine {
namespace {

// Gives 0 for a scale of almost nothing, so converting into a flattened axis yields 0 instead of
// infinity or NaN.
float SafeInverse(float v) {
    return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v;
}

}  // namespace

// Applies scale, then rotation, then position, and passes the result up to the parent. Without
// rotation, x = 3 under scale 2 and position 1 becomes 7 in the parent's space.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    Vector2 turned = engine::Rotate(scaled, localRotation_);
    Vector3 inParent{turned.x + localPosition_.x, turned.y + localPosition_.y,
                     local.z * localScale_.z + localPosition_.z};
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes the outermost ancestor first, then this transform's position, rotation and scale, the
// reverse of TransformPoint.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector2 offset{inParent.x - localPosition_.x, inParent.y - localPosition_.y};
    Vector2 unturned = engine::Rotate(offset, -localRotation_);
    return {unturned.x * SafeInverse(localScale_.x), unturned.y * SafeInverse(localScale_.y),
            (inParent.z - localPosition_.z) * SafeInverse(localScale_.z)};
}

// Leaves position out but keeps scale, so the result is not unit length; up() and right()
// normalize it themselves.
Vector2 Transform::TransformDirection(Vector2 local) const {
    Vector2 v = engine::Rotate(Vector2::Scale(local, {localScale_.x, localScale_.y}), localRotation_);
    return parent_ ? parent_->TransformDirection(v) : v;
}

Vector2 Transform::InverseTransformDirection(Vector2 world) const {
    Vector2 v = parent_ ? parent_->InverseTransformDirection(world) : world;
    v = engine::Rotate(v, -localRotation_);
    return {v.x * SafeInverse(localScale_.x), v.y * SafeInverse(localScale_.y)};
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::setRotation(float worldDegrees) {
    localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return Vector3::Scale(parent_->lossyScale(), localScale_);
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refusing itself or a descendant as the parent prevents a cycle, which would make the
    // recursive walks up the chain endless.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
    // The world values and the active state must be read before the link changes, because
    // afterwards they would be computed through the new parent.
    Vector3 worldPos = position();
    float worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = gameObject_.activeInHierarchy();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    gameObject_.OnParentChanged(wasActive);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        // Dividing by the new parent's scale keeps the world scale: 6 under a parent of 2 becomes
        // a local 3. A parent axis of 0 gives a local 0.
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        localScale_ = {worldScale.x * SafeInverse(parentScale.x), worldScale.y * SafeInverse(parentScale.y),
                       worldScale.z * SafeInverse(parentScale.z)};
    }
}

Transform& Transform::root() {
    return parent_ ? parent_->root() : *this;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Goes down one level per name and takes the first child that matches, without backtracking: if
// two children are called "a", "a/b" searches only the first. An empty path finds nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject().name() == name) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// A transform counts as a child of itself, since the walk starts at this one.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Removing this one first makes the index count among the other siblings. In A, B, C, moving C
    // to 1 leaves A, B and then gives A, C, B. The clamp lets the index equal the size, which
    // appends.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Any index past the end is clamped to the last place.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

}  // namespace engine
