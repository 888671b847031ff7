/*
 * Builds the objects a stage is made of from a fixed table keyed by shape index.
 * InstantiateShapeOf looks up a template and adds sprite, body, collider, role component and
 * ObjInfo in turn, while the small lookups answer questions about a template without creating
 * anything. JoinRodsToAxles is a separate, later step: it compares shapes with axles, so both must
 * already be placed under their parents. The index is also what a saved layout stores, so changing
 * a template's number changes what existing stages turn into.
 */
#include "game/editor/object_templates.hpp"

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/math/circle.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/physics_material2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/editor/obj_info.hpp"
#include "game/play/ball.hpp"
#include "game/slicing/collider_outline.hpp"
#include "game/slicing/fly.hpp"
#include "game/slicing/geometry/cleaver2d_geometry.hpp"
#include "game/slicing/rod_rotation.hpp"
#include "game/slicing/rod_script.hpp"

namespace game {

namespace {

using engine::Vector2;

// Dynamic bodies are moved by forces, kinematic ones only by code, and static ones stay put.
enum class Body { Dynamic, Kinematic, Static };
// Decides which script components AddRole puts on the object, independent of body and surface.
enum class Role { Plain, Rod, UncuttableRod, Motor, Floater, CuttableFloater, PlayerBall };

// A surface: how much it grips and how much it gives back.
enum class Surface { Wood, Metal, Ball, Ice, Rubber, Bouncy };

struct Outline {
    // Empty for a circle collider of the given radius.
    std::vector<Vector2> points;
    float radius = 0.0f;
    // Used for circles only; the polygons made by Solid leave it false.
    bool trigger = false;
};

// Table entries fill these fields by position, so their order matters. Trailing fields left out
// take the defaults: the Pivot entry stops after its body and so is plain, wooden, of mass 1 and
// unscaled.
struct ObjectTemplate {
    const char* name;
    const char* art;
    Outline outline;
    Body body = Body::Dynamic;
    Role role = Role::Plain;
    Surface surface = Surface::Wood;
    float mass = 1.0f;
    // Applied to the whole object, so it stretches art and collider together: the balls' radius of
    // 0.5 at scale 2 gives a radius of 1 in the world.
    Vector2 scale{1.0f, 1.0f};
    int layer = kFrontLayer;
    // The sprite's pivot as a fraction of the art: where the body's centre lies in the picture.
    Vector2 pivot{0.5f, 0.5f};
};

// Centred on the origin and counter-clockwise from the lower left: Box(6, 1) runs from (-3, -0.5)
// to (3, 0.5).
std::vector<Vector2> Box(float width, float height) {
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    return {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
}

// Counter-clockwise from the right, so a disc cuts as the polygon it is drawn as.
std::vector<Vector2> Disc(float radius) {
    return engine::CirclePoints(Vector2::zero(), radius, 32);
}

// A right triangle with its right angle at the lower left, filling a 3 by 2 picture.
std::vector<Vector2> Wedge() {
    return {{-1.5f, -1.0f}, {1.5f, -1.0f}, {-1.5f, 1.0f}};
}

// The L and the cup follow their 100-pixel pictures: a 0.4 wide upright on a 0.4 high foot, and a
// bowl with 0.25 thick walls and floor.
std::vector<Vector2> LShape() {
    return {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.1f}, {-0.1f, -0.1f}, {-0.1f, 0.5f}, {-0.5f, 0.5f}};
}

std::vector<Vector2> Cup() {
    return {{-0.5f, -0.5f},  {0.5f, -0.5f},    {0.5f, 0.5f},   {0.25f, 0.5f},
            {0.25f, -0.25f}, {-0.25f, -0.25f}, {-0.25f, 0.5f}, {-0.5f, 0.5f}};
}

// An outline with points becomes a polygon collider. An empty list would be taken for a circle of
// radius 0.
Outline Solid(std::vector<Vector2> points) {
    return {std::move(points), 0.0f, false};
}

Outline Round(float radius) {
    return {{}, radius, false};
}

// As a trigger the axle reports overlaps but pushes nothing away, so a rod can lie across it.
Outline AxleTrigger(float radius) {
    return {{}, radius, true};
}

const std::map<int, ObjectTemplate>& Templates() {
    // Built on the first call and never changed afterwards, so references and the name and art
    // pointers taken from it stay valid.
    static const std::map<int, ObjectTemplate> templates = [] {
        std::map<int, ObjectTemplate> t;
        // The number also chooses the container: ContainerOf sends negative indices to the balls,
        // 0 to 9 to the axes and the rest to the physics objects. A new template needs a free
        // number in the right range.
        t[-2] = {"Ball_B",      "art/ball_b.svg", Round(0.5f),
                 Body::Dynamic, Role::Plain,      Surface::Ball,
                 1.0f,          {2.0f, 2.0f},     0};
        t[-1] = {"Ball_A",      "art/ball_a.svg", Round(0.5f),
                 Body::Dynamic, Role::PlayerBall, Surface::Ball,
                 1.0f,          {2.0f, 2.0f},     0};
        t[0] = {"Pivot", "art/pivot.svg", AxleTrigger(0.3f), Body::Kinematic};
        t[1] = {"MotorAxle", "art/motor_axle.svg", AxleTrigger(0.4f), Body::Kinematic, Role::Motor};
        // Unlike the two axles above, the tire and the walker have solid colliders, so their
        // turning pushes what touches them.
        t[2] = {"Tire", "art/tire.svg", Round(0.97f), Body::Kinematic, Role::Motor, Surface::Rubber};
        t[3] = {"Walker",        "art/walker.svg", Solid(Box(3.0f, 0.6f)),
                Body::Kinematic, Role::Motor,      Surface::Rubber};

        t[10] = {"WoodPlank", "art/wood_plank.svg", Solid(Box(6.0f, 1.0f)), Body::Dynamic, Role::Rod};
        t[11] = {"WoodLongPlank", "art/wood_long_plank.svg", Solid(Box(10.0f, 1.0f)), Body::Dynamic,
                 Role::Rod};
        t[12] = {"WoodDisc", "art/wood_disc.svg", Solid(Disc(1.0f)), Body::Dynamic, Role::Rod};
        t[13] = {"WoodWedge", "art/wood_wedge.svg", Solid(Wedge()), Body::Dynamic, Role::Rod};

        t[20] = {"MetalPlank",  "art/metal_plank.svg", Solid(Box(6.0f, 1.0f)),
                 Body::Dynamic, Role::UncuttableRod,   Surface::Metal,
                 2.0f};
        t[21] = {"MetalLongPlank",
                 "art/metal_long_plank.svg",
                 Solid(Box(10.0f, 1.0f)),
                 Body::Dynamic,
                 Role::UncuttableRod,
                 Surface::Metal,
                 3.0f};
        t[22] = {"MetalDisc",   "art/metal_disc.svg", Solid(Disc(1.0f)),
                 Body::Dynamic, Role::UncuttableRod,  Surface::Metal,
                 2.0f};
        t[23] = {"MetalWedge",  "art/metal_wedge.svg", Solid(Wedge()),
                 Body::Dynamic, Role::UncuttableRod,   Surface::Metal,
                 2.0f};
        t[24] = {"SteelBall",         "art/steel_ball.svg", Round(0.5f), Body::Dynamic,
                 Role::UncuttableRod, Surface::Metal,       4.0f};
        t[25] = {"SteelCrate",  "art/steel_crate.svg", Solid(Box(1.0f, 1.0f)),
                 Body::Dynamic, Role::UncuttableRod,   Surface::Metal,
                 4.0f};

        // The scaled blocks share a 1 by 1 outline and get their size from the scale alone:
        // BlockWide at (3, 0.7) measures 3 by 0.7.
        const auto block = [](const char* name, const char* art, std::vector<Vector2> points, Vector2 scale) {
            return ObjectTemplate{
                name, art, Solid(std::move(points)), Body::Dynamic, Role::Rod, Surface::Wood, 1.0f, scale};
        };
        t[30] = block("BlockSmall", "art/block_small.svg", Box(1.0f, 1.0f), {1.0f, 1.0f});
        t[31] = block("BlockWide", "art/block_wide.svg", Box(1.0f, 1.0f), {3.0f, 0.7f});
        t[32] = block("BlockLongWide", "art/block_wide.svg", Box(1.0f, 1.0f), {5.2f, 0.7f});
        t[33] = block("BlockSquare", "art/block_square.svg", Box(1.0f, 1.0f), {2.0f, 2.0f});
        t[34] = block("BlockLarge", "art/block_large.svg", Box(1.0f, 1.0f), {3.0f, 3.6f});
        t[35] = block("BlockLargeWide", "art/block_large.svg", Box(1.0f, 1.0f), {5.2f, 2.5f});
        // The one block that is not cuttable: it is static, has no rod script and lies on the
        // scenery layer.
        t[36] = {"Ground",
                 "art/scenery_block.svg",
                 Solid(Box(1.0f, 1.0f)),
                 Body::Static,
                 Role::Plain,
                 Surface::Wood,
                 1.0f,
                 {20.0f, 2.5f},
                 kSceneryLayer};
        t[37] = block("BlockSquareLarge", "art/block_square.svg", Box(1.0f, 1.0f), {3.0f, 3.0f});
        t[38] = block("BlockL", "art/block_l.svg", LShape(), {1.0f, 1.0f});
        t[39] = block("BlockCup", "art/block_cup.svg", Cup(), {1.0f, 1.0f});

        // Takes both the rod script and Fly, so it can be cut like the wood plank and still
        // floats.
        t[40] = {"BalloonPlank", "art/balloon_plank.svg", Solid(Box(6.0f, 1.0f)), Body::Dynamic,
                 Role::CuttableFloater};
        // The balloon's body is the round top of its 120 by 150 picture, centred at (60, 56).
        t[41] = {"Balloon",     "art/balloon.svg",
                 Round(0.5f),   Body::Dynamic,
                 Role::Floater, Surface::Rubber,
                 0.5f,          {1.0f, 1.0f},
                 kFrontLayer,   {0.5f, 1.0f - 56.0f / 150.0f}};
        t[42] = {"IcePlank",    "art/ice_plank.svg", Solid(Box(6.0f, 1.0f)),
                 Body::Dynamic, Role::Rod,           Surface::Ice};
        t[43] = {"Bumper", "art/bumper.svg", Round(0.6f), Body::Static, Role::Plain, Surface::Bouncy};
        return t;
    }();
    return templates;
}

engine::SharedPhysicsMaterial2D MaterialOf(Surface surface) {
    // One row per Surface in the enum's order, grip first and then bounce, because the enum value
    // is the index. Ice is fourth and so gets 0.02 and 0. A new surface needs a row at the same
    // place and a larger array. Objects of one surface share one material, so changing it at run
    // time would affect them all.
    static const std::array<engine::SharedPhysicsMaterial2D, 6> materials = {
        std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{0.6f, 0.0f}),
        std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{0.4f, 0.0f}),
        std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{0.6f, 0.1f}),
        std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{0.02f, 0.0f}),
        std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{1.0f, 0.0f}),
        std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{0.3f, 0.9f}),
    };
    return materials[static_cast<size_t>(surface)];
}

void AddCollider(engine::GameObject& object, const Outline& outline) {
    // An empty point list is the sign for a circle.
    if (outline.points.empty()) {
        auto* circle = object.AddComponent<engine::CircleCollider2D>();
        circle->setRadius(outline.radius);
        circle->setIsTrigger(outline.trigger);
        return;
    }
    object.AddComponent<engine::PolygonCollider2D>()->setPoints(outline.points);
}

void AddBody(engine::GameObject& object, const ObjectTemplate& objectTemplate) {
    // Static templates get a Rigidbody2D as well, with isKinematic false, so this flag is what
    // sets them apart from dynamic ones.
    object.setStatic(objectTemplate.body == Body::Static);
    auto* body = object.AddComponent<engine::Rigidbody2D>();
    body->setIsKinematic(objectTemplate.body == Body::Kinematic);
    body->setMass(objectTemplate.mass);
    body->setSharedMaterial(MaterialOf(objectTemplate.surface));
    // The surface decides here, not the shape: SteelBall is round but metal, so it takes the
    // damping branch.
    if (objectTemplate.surface == Surface::Ball) {
        // Balls are small and fast when they fall; they must not tunnel through a plank.
        body->setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    } else {
        // Enough to let loose pieces come to rest instead of rocking on for seconds.
        body->setDrag(0.05f);
        body->setAngularDrag(0.5f);
    }
}

void AddRole(engine::GameObject& object, Role role) {
    // There is no default case, so a role added to the enum without a case here would leave its
    // objects without a script.
    switch (role) {
        case Role::Plain:
            break;
        case Role::Rod:
            object.AddComponent<RodScript>();
            break;
        case Role::UncuttableRod:
            // The object still gets a RodScript, so JoinRodsToAxles can hang it on axles; only
            // cutting is ruled out.
            object.AddComponent<RodScript>()->CantCut = true;
            break;
        case Role::Motor:
            object.AddComponent<RodRotation>();
            break;
        case Role::Floater:
            object.AddComponent<Fly>();
            break;
        case Role::CuttableFloater:
            object.AddComponent<RodScript>();
            object.AddComponent<Fly>();
            break;
        case Role::PlayerBall:
            object.AddComponent<Ball>();
            break;
    }
}

bool Covers(const engine::GameObject& shape, const engine::Collider2D& collider, Vector2 world) {
    std::vector<Vector2> outline;
    // A collider that yields no outline covers nothing, so its rod gets no joint there.
    if (!ColliderOutline(collider, outline)) return false;
    // Moves the point into the collider's own frame, so the shape's position, rotation and scale
    // need no further care. For an unturned 6 by 1 plank at (2, 0), an axle at (4, 0.2) becomes
    // (2, 0.2), which lies inside.
    const Vector2 local = Vector2(shape.transform().InverseTransformPoint(world)) - collider.offset();
    return Cleaver2DGeometry::IsPointInsidePolygon(local, outline);
}

}  // namespace

// A rod is joined to every pivot and motor axle whose centre it covers and whose layer it meets;
// its RodScript makes the joints when it wakes, once the whole scene exists.
void JoinRodsToAxles(engine::Transform& axes, engine::Transform& shapes) {
    // The axles are gathered first so that each shape can be tested against the same short list.
    std::vector<engine::GameObject*> axles;
    for (engine::Transform* child : axes.children()) {
        const auto* info = child->gameObject().GetComponent<ObjInfo>();
        if (info && JoinsOverlappingShapes(info->ShapeIndex)) axles.push_back(&child->gameObject());
    }
    for (engine::Transform* child : shapes.children()) {
        engine::GameObject& shape = child->gameObject();
        auto* rod = shape.GetComponent<RodScript>();
        const auto* collider = shape.GetComponent<engine::Collider2D>();
        // Shapes without a rod script, such as balloons and the ground, are never joined.
        if (!rod || !collider) continue;
        for (engine::GameObject* axle : axles) {
            // Layers that do not collide are not joined either, even if the axle's centre lies
            // within the shape.
            if (engine::Physics2D::GetIgnoreLayerCollision(shape.layer(), axle->layer())) continue;
            if (!Covers(shape, *collider, axle->transform().position())) continue;
            // One rod can collect several axles. Entries are only appended, so a second run over
            // the same shapes would list each axle twice.
            rod->AxisRigs.emplace_back(axle->GetComponent<engine::Rigidbody2D>());
        }
    }
}

bool HasObjectTemplate(int shapeIndex) {
    return Templates().count(shapeIndex) > 0;
}

const char* TemplateArt(int shapeIndex) {
    const auto found = Templates().find(shapeIndex);
    // An unknown index gives an empty string, not null, so the result can be used as text
    // unchecked.
    return found == Templates().end() ? "" : found->second.art;
}

const char* TemplateName(int shapeIndex) {
    const auto found = Templates().find(shapeIndex);
    return found == Templates().end() ? "" : found->second.name;
}

// Goes by the number alone: -1 is a ball, 9 an axis and 10 a physics object, whether or not a
// template with that number exists.
TemplateContainer ContainerOf(int shapeIndex) {
    if (shapeIndex < 0) return TemplateContainer::Balls;
    if (shapeIndex < 10) return TemplateContainer::Axes;
    return TemplateContainer::PhysicsObjects;
}

float TemplateMass(int shapeIndex) {
    const auto found = Templates().find(shapeIndex);
    // No template has mass 0, so 0 marks an unknown index.
    return found == Templates().end() ? 0.0f : found->second.mass;
}

engine::GameObject* InstantiateShapeOf(int shapeIndex, engine::Transform* parent) {
    const auto found = Templates().find(shapeIndex);
    // Leaves before anything is created, so an unknown index puts no empty object under the
    // parent. Callers must check for null.
    if (found == Templates().end()) return nullptr;
    const ObjectTemplate& objectTemplate = found->second;

    engine::GameObject* object = engine::GameObject::Create(objectTemplate.name, parent);
    object->setLayer(objectTemplate.layer);
    object->transform().setLocalScale({objectTemplate.scale.x, objectTemplate.scale.y, 1.0f});
    // The pivot puts the object's origin, where the collider is centred, at the right spot in the
    // art. The balloon's 56 is counted from the top of its picture and the pivot from the bottom,
    // hence 1 - 56/150, about 0.627.
    object->AddComponent<engine::SpriteRenderer>()->setSprite(
        engine::Sprite::Load(objectTemplate.art, 100.0f, objectTemplate.pivot));
    AddBody(*object, objectTemplate);
    AddCollider(*object, objectTemplate.outline);
    AddRole(*object, objectTemplate.role);
    // GetObjInfoByDoubleArray writes this index first, which lets a saved record find the same
    // template again. Weight and layer keep the defaults of ObjInfo here, whatever mass and layer
    // the table gives.
    object->AddComponent<ObjInfo>()->ShapeIndex = shapeIndex;
    return object;
}

}  // namespace game
