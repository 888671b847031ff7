/*
 * Builds the mesh, look and placement of a piece cut from a sprite or from another piece. Both
 * initialisers settle where the texture and mapping come from and then hand over to InitSprite,
 * which makes the mesh and copies the parent's pose and sorting. The mapping from local points to
 * texture coordinates is worked out once, at the first cut, and passed on unchanged, so later
 * pieces still show the right part of the picture.
 */
#include "game/slicing/sliced_sprite.hpp"

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/slicing/cleaver2d.hpp"

namespace game {

using engine::Vector2;

namespace {

// Keeps a component that is already there, so a collider or renderer set up earlier is not
// doubled.
template <class T>
T* GetOrAdd(engine::GameObject& object) {
    T* found = object.GetComponent<T>();
    return found ? found : object.AddComponent<T>();
}

// Stands in for the bounds of a renderer that shows no sprite: any finite size keeps the
// texture coordinates finite, and without a texture they select nothing.
constexpr engine::Rect kUnitBounds{-0.5f, -0.5f, 1.0f, 1.0f};

}  // namespace

void SlicedSprite::Awake() {
    TakeParts();
}

// A set m_Transform marks the work as done, so later calls return at once. Until an initialiser
// runs, the parent ID is that of the piece's own object.
void SlicedSprite::TakeParts() {
    if (m_Transform) {
        return;
    }
    engine::GameObject& object = gameObject();
    m_Transform = &object.transform();
    m_ParentInstanceID = object.GetInstanceID();
    m_MeshFilter = GetOrAdd<engine::MeshFilter>(object);
    m_MeshRenderer = GetOrAdd<engine::MeshRenderer>(object);
    GetOrAdd<engine::Rigidbody2D>(object);
    GetOrAdd<engine::PolygonCollider2D>(object);
}

// Computes the mapping for the first cut. Without a sprite the mapping keeps its default texture
// corners and no texture is set.
void SlicedSprite::InitFromRendererSprite(engine::SpriteRenderer& rendererSprite,
                                          engine::PolygonCollider2D* /*polygon*/,
                                          std::span<const Vector2> polygonPoints, bool isConcave) {
    TakeParts();
    const engine::Sprite* sprite = rendererSprite.sprite().get();

    // The pivot's place in the picture is read from the sprite's own extent, in the frame the
    // outline is in. Reading it off the renderer's world box, as a fraction of the box, agrees
    // only while the object is not turned: a turned box no longer has the pivot where the
    // picture has it whenever the pivot is off centre.
    SpriteMapping mapping;
    mapping.spriteBounds = sprite ? sprite->bounds() : kUnitBounds;
    const engine::Rect& bounds = mapping.spriteBounds;
    // The offset is how far the picture's centre lies from the pivot, as a fraction of its size
    // and with the sign turned. A picture 2 wide with a centred pivot has xMin -1 and gives 1/2 -
    // 0.5 = 0; with the pivot on its left edge xMin is 0 and gives -0.5.
    mapping.uvOffset = {-bounds.xMin() / bounds.width - 0.5f, -bounds.yMin() / bounds.height - 0.5f};
    mapping.tint = rendererSprite.color();

    if (sprite) {
        // The texture goes into the renderer's property block, so the material can be shared with
        // the parent unchanged.
        engine::MaterialPropertyBlock block;
        block.SetTexture("_MainTex", sprite->texture());
        m_MeshRenderer->SetPropertyBlock(block);
        const engine::Rect region = sprite->rect();
        const float width = static_cast<float>(sprite->texture()->width());
        const float height = static_cast<float>(sprite->texture()->height());
        // The sprite's region as fractions of the whole texture: x from 64 to 192 in a texture 256
        // wide becomes 0.25 to 0.75.
        mapping.minCoords = {region.xMin() / width, region.yMin() / height};
        mapping.maxCoords = {region.xMax() / width, region.yMax() / height};
    }

    InitSprite(rendererSprite.gameObject(), rendererSprite, polygonPoints, mapping,
               rendererSprite.sharedMaterial(), isConcave);
    // After a first cut this is the ID of the cut game object; after a cut of a piece it is the ID
    // of the parent's SlicedSprite component.
    m_ParentInstanceID = rendererSprite.gameObject().GetInstanceID();
}

void SlicedSprite::InitFromSlicedSprite(const SlicedSprite& slicedSprite,
                                        engine::PolygonCollider2D* /*polygon*/,
                                        std::span<const Vector2> polygonPoints, bool isConcave) {
    TakeParts();
    engine::MeshRenderer& parentRenderer = *slicedSprite.m_MeshRenderer;
    engine::MaterialPropertyBlock block;
    // The block carries the texture on, as a piece has no sprite to take it from.
    parentRenderer.GetPropertyBlock(block);
    m_MeshRenderer->SetPropertyBlock(block);

    InitSprite(slicedSprite.gameObject(), parentRenderer, polygonPoints, slicedSprite.m_Mapping,
               parentRenderer.sharedMaterial(), isConcave);
    m_ParentInstanceID = slicedSprite.GetInstanceID();
    // A piece cut from the sprite itself counts 0, a piece of that piece 1.
    m_CutsSinceParentObject = slicedSprite.m_CutsSinceParentObject + 1;
}

void SlicedSprite::InitSprite(engine::GameObject& parentObject, engine::Renderer& parentRenderer,
                              std::span<const Vector2> polygonPoints, const SpriteMapping& mapping,
                              std::shared_ptr<engine::Material> material, bool isConcave) {
    TakeParts();
    m_Mapping = mapping;

    gameObject().setTag(parentObject.tag());
    gameObject().setLayer(parentObject.layer());

    auto mesh = std::make_shared<engine::Mesh>("SlicedSpriteMesh");
    m_MeshFilter->setMesh(mesh);

    const int n = static_cast<int>(polygonPoints.size());
    std::vector<engine::Vector3> vertices;
    std::vector<Vector2> uv;
    vertices.reserve(n);
    uv.reserve(n);
    const Vector2 S = mapping.spriteBounds.size();
    const Vector2 R = mapping.maxCoords - mapping.minCoords;
    for (const Vector2& p : polygonPoints) {
        vertices.emplace_back(p.x, p.y, 0.0f);
        // u runs from 0 to 1 across the whole picture and is then squeezed into the sprite's
        // region. With bounds 2 wide and no offset, x = -1 gives u = 0 and x = 0 gives 0.5; in a
        // region from 0.25 to 0.75 these become 0.25 and 0.5.
        const float u = p.x / S.x + mapping.uvOffset.x + 0.5f;
        const float v = p.y / S.y + mapping.uvOffset.y + 0.5f;
        uv.emplace_back(mapping.minCoords.x + u * R.x, mapping.minCoords.y + v * R.y);
    }

    std::vector<int> triangles;
    if (isConcave) {
        triangles = Cleaver2D::Triangulate(polygonPoints);
    } else {
        // The outline of a convex part is counter-clockwise, so (0, k, k-1) turns clockwise.
        for (int k = 2; k < n; ++k) {
            triangles.insert(triangles.end(), {0, k, k - 1});
        }
    }

    mesh->Clear();
    mesh->setVertices(std::move(vertices));
    mesh->setUV(std::move(uv));
    mesh->setTriangles(std::move(triangles));
    // The parent's tint is kept in the vertex colours, one per point.
    mesh->setColors(std::vector<engine::Color>(n, mapping.tint));
    mesh->RecalculateBounds();

    const engine::Transform& parentTransform = parentObject.transform();
    // The holder comes first, because the local values copied next are relative to it. The piece
    // becomes a sibling of its parent, not a child.
    m_Transform->SetParent(parentTransform.parent(), false);
    m_Transform->setLocalPosition(parentTransform.localPosition());
    m_Transform->setLocalRotation(parentTransform.localRotation());
    m_Transform->setLocalScale(parentTransform.localScale());

    m_MeshRenderer->setSharedMaterial(std::move(material));
    m_MeshRenderer->setSortingLayerID(parentRenderer.sortingLayerID());
    m_MeshRenderer->setSortingOrder(parentRenderer.sortingOrder());
}

void SlicedSprite::Describe(nlohmann::json& fields) const {
    fields["minCoords"] = {m_Mapping.minCoords.x, m_Mapping.minCoords.y};
    fields["maxCoords"] = {m_Mapping.maxCoords.x, m_Mapping.maxCoords.y};
    fields["uvOffset"] = {m_Mapping.uvOffset.x, m_Mapping.uvOffset.y};
    const engine::Rect& bounds = m_Mapping.spriteBounds;
    fields["spriteBounds"] = {bounds.x, bounds.y, bounds.width, bounds.height};
    fields["parentInstanceID"] = m_ParentInstanceID;
    fields["cutsSinceParentObject"] = m_CutsSinceParentObject;
    // The three markers are written only when set, which keeps ordinary dumps short.
    if (m_Mapping.rotated) {
        fields["rotated"] = true;
    }
    if (m_Mapping.hFlipped) {
        fields["hFlipped"] = true;
    }
    if (m_Mapping.vFlipped) {
        fields["vFlipped"] = true;
    }
    nlohmann::json outline = nlohmann::json::array();
    int triangles = 0;
    // Before initialisation there is no mesh to read, and the dump then shows an empty outline and
    // no triangles.
    if (const engine::MeshFilter* filter = m_MeshFilter.get(); filter && filter->mesh()) {
        for (const engine::Vector3& v : filter->mesh()->vertices()) {
            outline.push_back({v.x, v.y});
        }
        triangles = static_cast<int>(filter->mesh()->triangles().size() / 3);
    }
    fields["outline"] = std::move(outline);
    fields["triangles"] = triangles;
}

}  // namespace game
