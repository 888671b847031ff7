#pragma once

#include <memory>
#include <span>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"
#include "game/slicing/sprite_mapping.hpp"

namespace engine {
class GameObject;
class Material;
class MeshFilter;
class MeshRenderer;
class PolygonCollider2D;
class Renderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

// A piece of a cut object, drawn by a mesh of its own that shows the part of the first parent's
// picture it covers. Adding it adds the mesh filter, mesh renderer, rigid body and polygon
// collider a piece needs. Outlines are in the parent's local frame, and the piece takes the
// parent's place, so the picture continues across the cut.
class SlicedSprite : public engine::Behaviour {
public:
    engine::MeshRenderer* MeshRenderer() const { return m_MeshRenderer.get(); }
    engine::Vector2 MinCoords() const { return m_Mapping.minCoords; }
    engine::Vector2 MaxCoords() const { return m_Mapping.maxCoords; }
    engine::Vector2 UVOffset() const { return m_Mapping.uvOffset; }
    engine::Rect SpriteBounds() const { return m_Mapping.spriteBounds; }
    const SpriteMapping& Mapping() const { return m_Mapping; }
    int ParentInstanceID() const { return m_ParentInstanceID; }
    int CutsSinceParentObject() const { return m_CutsSinceParentObject; }
    bool Rotated() const { return m_Mapping.rotated; }
    bool VFlipped() const { return m_Mapping.vFlipped; }
    bool HFlipped() const { return m_Mapping.hFlipped; }

    // First cut of an object that shows a sprite. The collider already holds polygonPoints.
    void InitFromRendererSprite(engine::SpriteRenderer& rendererSprite, engine::PolygonCollider2D* polygon,
                                std::span<const engine::Vector2> polygonPoints, bool isConcave);
    // Cut of a piece: the mapping is inherited unchanged.
    void InitFromSlicedSprite(const SlicedSprite& slicedSprite, engine::PolygonCollider2D* polygon,
                              std::span<const engine::Vector2> polygonPoints, bool isConcave);
    // The work both share. polygonPoints is the piece's outline in the parent's local frame; a
    // convex one must be counter-clockwise (its fan relies on it), a concave one may wind either
    // way.
    void InitSprite(engine::GameObject& parentObject, engine::Renderer& parentRenderer,
                    std::span<const engine::Vector2> polygonPoints, const SpriteMapping& mapping,
                    std::shared_ptr<engine::Material> material, bool isConcave);

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;

private:
    // What a newly created piece does before any initialisation. Idempotent, and called by the
    // initialisers too, so initialising works even when a build held Awake back.
    void TakeParts();

    engine::Ref<engine::MeshRenderer> m_MeshRenderer;
    engine::Ref<engine::MeshFilter> m_MeshFilter;
    engine::Transform* m_Transform = nullptr;
    SpriteMapping m_Mapping;
    int m_ParentInstanceID = 0;
    int m_CutsSinceParentObject = 0;
};

}  // namespace game
