#pragma once

#include <memory>
#include <span>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"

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
    engine::Vector2 MinCoords() const { return m_MinCoords; }
    engine::Vector2 MaxCoords() const { return m_MaxCoords; }
    engine::Vector2 UVOffset() const { return m_UVOffset; }
    engine::Rect SpriteBounds() const { return m_SpriteBounds; }
    int ParentInstanceID() const { return m_ParentInstanceID; }
    int CutsSinceParentObject() const { return m_CutsSinceParentObject; }
    bool Rotated() const { return m_Rotated; }
    bool VFlipped() const { return m_VFlipped; }
    bool HFlipped() const { return m_HFlipped; }

    // First cut of an object that shows a sprite.
    void InitFromRendererSprite(engine::SpriteRenderer& rendererSprite, engine::PolygonCollider2D* polygon,
                                std::span<const engine::Vector2> polygonPoints, bool isConcave);
    // Cut of a piece: the texture mapping is inherited unchanged.
    void InitFromSlicedSprite(const SlicedSprite& slicedSprite, engine::PolygonCollider2D* polygon,
                              std::span<const engine::Vector2> polygonPoints, bool isConcave);
    // The work both share. polygonPoints is the piece's outline in the parent's local frame; a
    // convex one must be counter-clockwise (its fan relies on it), a concave one may wind either way. The
    // collider already holds its points and the outline is never shifted (every caller passes a
    // parentCentroid of (0, 0)), so neither polygon nor parentCentroid changes the mesh.
    void InitSprite(engine::GameObject& parentObject, engine::Renderer& parentRenderer,
                    engine::PolygonCollider2D* polygon, std::span<const engine::Vector2> polygonPoints,
                    engine::Vector2 minCoords, engine::Vector2 maxCoords, engine::Rect spriteBounds,
                    std::shared_ptr<engine::Material> material, bool rotated, bool hFlipped, bool vFlipped,
                    engine::Vector2 parentCentroid, engine::Vector2 uvOffset, bool isConcave);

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
    // The picture's region in its texture, 0..1 with v up.
    engine::Vector2 m_MinCoords{0.0f, 0.0f};
    engine::Vector2 m_MaxCoords{1.0f, 1.0f};
    // Where the first parent's pivot lies in its picture, as a fraction of its size minus 0.5.
    engine::Vector2 m_UVOffset;
    // The first parent sprite's own local extent; only its size is used.
    engine::Rect m_SpriteBounds;
    int m_ParentInstanceID = 0;
    int m_CutsSinceParentObject = 0;
    // Passed on from piece to piece but never applied: no region the game makes is rotated or
    // mirrored.
    bool m_Rotated = false;
    bool m_VFlipped = false;
    bool m_HFlipped = false;
};

}  // namespace game
