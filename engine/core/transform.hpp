#pragma once

#include <string_view>
#include <vector>

#include "engine/math/vector.hpp"

namespace engine {

class GameObject;

// Position, rotation about z (degrees) and scale, relative to the parent. World values are
// composed through the parent chain; 2D games never need more than that.
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return gameObject_; }

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) { localScale_ = s; }

    Vector3 position() const;
    void setPosition(Vector3 world);
    float rotation() const;  // world, degrees about z
    void setRotation(float worldDegrees);
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector2 TransformDirection(Vector2 local) const;
    Vector2 InverseTransformDirection(Vector2 world) const;
    Vector2 up() const { return TransformDirection({0, 1}).normalized(); }
    Vector2 right() const { return TransformDirection({1, 0}).normalized(); }
    void Translate(Vector3 delta) { setPosition(position() + delta); }
    void Rotate(float degrees) { localRotation_ += degrees; }

    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

private:
    friend class GameObject;
    friend class Runtime;
    void DetachFromParent();

    GameObject& gameObject_;
    Vector3 localPosition_;
    float localRotation_ = 0.0f;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
