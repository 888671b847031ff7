/*
 * Builds one scene that exercises cameras, physics, a hand-made mesh and the UI together.
 * BuildShowcase calls one builder per area, and the later ones look up objects the earlier ones
 * made. Three small behaviours count trigger entries, drags and clicks; each writes its count to a
 * label and reports it through Describe. The canvas is built last because it hands those
 * behaviours their labels.
 */
#include "tests/showcase/showcase_scene.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/fixed_joint2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"

namespace showcase {
namespace {

using namespace engine;

// Counts what passes through its trigger and shows it on a label and on its own tint.
class TriggerCounter : public Behaviour {
public:
    // Empty until BuildCanvas assigns it, which is why the handlers test it before use.
    Ref<Text> label;
    Ref<SpriteRenderer> zone;
    int entered = 0;

    void OnTriggerEnter2D(Collider2D&) override {
        ++entered;
        if (label) label->setText("トリガー: " + std::to_string(entered));
        if (zone) zone->setColor(Color(0.4f, 0.9f, 0.5f, 0.6f));
    }
    void OnTriggerExit2D(Collider2D&) override {
        // The same colour BuildPhysics gives the zone at the start, so an exit restores the
        // initial look. Change both together.
        if (zone) zone->setColor(Color(0.9f, 0.6f, 0.3f, 0.4f));
    }
    void Describe(nlohmann::json& fields) const override { fields["entered"] = entered; }
};

// Draws the current drag and counts finished ones, so a scripted or real drag is visible.
class DragLine : public Behaviour {
public:
    Ref<Text> label;
    int drags = 0;

    void Update() override {
        Vector3 p = Input::mousePosition();
        // A press moves only the start point; the end point follows on the next line while the
        // button is held, and once more on release so that the final position counts.
        if (Input::GetMouseButtonDown(0)) from_ = {p.x, p.y};
        if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) to_ = {p.x, p.y};
        dragging_ = Input::GetMouseButton(0);
        // The distance must exceed 20, so a plain click is not a drag. From (100, 100) to (112,
        // 116) is exactly 20 and is ignored; to (115, 120) is 25 and counts.
        if (Input::GetMouseButtonUp(0) && (to_ - from_).magnitude() > 20.0f) {
            ++drags;
            if (label) label->setText("ドラッグ: " + std::to_string(drags));
        }
    }
    bool DrawsOverlay() const override { return true; }
    int OverlayOrder() const override { return 1000; }
    void OnDrawOverlay(RenderContext& context) override {
        // While the button is held the line is drawn at any length. After release it stays only if
        // the drag was long enough to count, until the next press moves the start point. The
        // threshold must match the one in Update.
        if (dragging_ || (to_ - from_).magnitude() > 20.0f)
            context.DrawLine(from_, to_, Color(0.2f, 0.2f, 0.8f), 4.0f);
    }
    void Describe(nlohmann::json& fields) const override { fields["drags"] = drags; }

private:
    Vector2 from_, to_;
    bool dragging_ = false;
};

// Has no input handling of its own: BuildCanvas connects Click to the button's onClick.
class ClickCounter : public Behaviour {
public:
    Ref<Text> label;
    int clicks = 0;
    void Click() {
        ++clicks;
        if (label) label->setText("押した: " + std::to_string(clicks));
    }
    void Describe(nlohmann::json& fields) const override { fields["clicks"] = clicks; }
};

// Creates the object with its sprite only; callers add colliders, bodies and joints to the
// returned object as needed.
GameObject* SpriteObject(const std::string& name, const std::string& art, Vector3 position, Vector3 scale,
                         int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform().setPosition(position);
    go->transform().setLocalScale(scale);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->setSprite(Sprite::Load(art, 100.0f));
    renderer->setSortingOrder(order);
    return go;
}

// Marks the object static or movable before its body is added, and returns the body so that a
// joint can be connected to it.
Rigidbody2D* Body(GameObject* go, bool isStatic) {
    go->setStatic(isStatic);
    return go->AddComponent<Rigidbody2D>();
}

void BuildPhysics() {
    // A plank hinged near one end swings; the same plank welded to its anchor stays put.
    GameObject* hingeAxle = SpriteObject("HingeAxle", "art/pivot.svg", {-5, 8, 0}, {1, 1, 1}, 2);
    Rigidbody2D* axleBody = Body(hingeAxle, true);
    GameObject* swinging = SpriteObject("HingedPlank", "art/wood_plank.svg", {-2, 8, 0}, {1, 1, 1});
    // The plank is 6 wide and centred at x = -2, so it spans -5 to 1 and its left end lies exactly
    // on the axle at x = -5.
    swinging->AddComponent<BoxCollider2D>()->setSize({6, 1});
    Rigidbody2D* swingBody = Body(swinging, false);
    swingBody->setMass(2);
    // The joint sits on the static axle and names the plank as the connected body, so both bodies
    // are created first. The weld below follows the same pattern.
    auto* hinge = hingeAxle->AddComponent<HingeJoint2D>();
    hinge->setConnectedBody(swingBody);

    GameObject* weldAnchor = SpriteObject("WeldAnchor", "art/pivot.svg", {5, 2, 0}, {1, 1, 1}, 2);
    Rigidbody2D* anchorBody = Body(weldAnchor, true);
    // Centred at x = 8 with width 6, the plank spans 5 to 11, so its left end meets the anchor at
    // x = 5.
    GameObject* welded = SpriteObject("WeldedPlank", "art/metal_plank.svg", {8, 2, 0}, {1, 1, 1});
    welded->AddComponent<BoxCollider2D>()->setSize({6, 1});
    Rigidbody2D* weldBody = Body(welded, false);
    auto* weld = weldAnchor->AddComponent<FixedJoint2D>();
    weld->setConnectedBody(weldBody);
    (void)anchorBody;
    (void)axleBody;

    // A ball drops through a trigger zone onto the floor.
    GameObject* ball = SpriteObject("Ball_A", "art/ball_a.svg", {0, 2, 0}, {2, 2, 1}, 3);
    ball->AddComponent<CircleCollider2D>()->setRadius(0.5f);
    Body(ball, false);

    GameObject* zone = SpriteObject("TriggerZone", "art/block_square.svg", {0, -6, 0}, {8, 3, 1}, -1);
    auto* zoneRenderer = zone->GetComponent<SpriteRenderer>();
    zoneRenderer->setColor(Color(0.9f, 0.6f, 0.3f, 0.4f));
    auto* zoneCollider = zone->AddComponent<BoxCollider2D>();
    zoneCollider->setSize({1, 1});
    // A trigger reports the ball without stopping it; as a solid collider the zone would hold the
    // ball above the floor.
    zoneCollider->setIsTrigger(true);
    zone->setStatic(true);
    // Only the zone renderer is set here, as the label does not exist yet.
    zone->AddComponent<TriggerCounter>()->zone = zoneRenderer;

    GameObject* floor = SpriteObject("Floor", "art/ground_block.svg", {0, -14, 0}, {3.6f, 1, 1});
    floor->AddComponent<BoxCollider2D>()->setSize({10, 1});
    floor->setStatic(true);
}

void BuildTexturedMesh() {
    // A hexagon cut out of the wood texture, drawn as a triangle fan.
    GameObject* go = GameObject::Create("TexturedHexagon");
    go->transform().setPosition({-9, -2, 0});
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    for (int k = 0; k < 6; ++k) {
        float a = static_cast<float>(k) * 3.14159265f / 3.0f;
        vertices.push_back({3.0f * std::cos(a), 3.0f * std::sin(a), 0});
        // Maps the unit circle into the texture's 0..1 square: corner 0 at (3, 0) reads (1, 0.5),
        // and corner 3 at (-3, 0) reads (0, 0.5). The texture is therefore cut to the same hexagon
        // without distortion of the shape.
        uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        colors.push_back(Color::white());
    }
    // Every triangle starts at corner 0, and k runs from 1 to 4, giving (0,2,1), (0,3,2), (0,4,3)
    // and (0,5,4). The corners run counter-clockwise, so naming k + 1 before k makes each triangle
    // clockwise.
    for (int k = 1; k + 1 < 6; ++k) {
        triangles.insert(triangles.end(), {0, k + 1, k});
    }
    mesh->setVertices(vertices);
    mesh->setUV(uv);
    mesh->setColors(colors);
    mesh->setTriangles(triangles);
    go->AddComponent<MeshFilter>()->setMesh(mesh);
    auto material = std::make_shared<Material>();
    material->setMainTexture(Texture::Load("art/wood_disc.svg"));
    go->AddComponent<MeshRenderer>()->setSharedMaterial(material);
}

void BuildCameras() {
    // BuildCanvas finds this object by its name to attach the drag line, so the name must stay the
    // same in both places.
    GameObject* main = GameObject::Create("Main Camera");
    main->setTag("MainCamera");
    main->transform().setPosition({0, 0, -10});
    auto* camera = main->AddComponent<Camera>();
    camera->setOrthographicSize(20);
    camera->setBackgroundColor(Color::FromBytes(0xF4, 0xEC, 0xDC));

    // The same world, upside down, in a corner: what the second pass shows.
    GameObject* turned = GameObject::Create("UpsideDownCamera");
    turned->transform().setPosition({0, 0, -10});
    turned->transform().setRotation(180);
    auto* inset = turned->AddComponent<Camera>();
    inset->setOrthographicSize(20);
    // Fractions of the screen: x runs from 0.64 to 0.98 and y from 0.62 to 0.82, which leaves a
    // narrow margin at the right edge.
    inset->setRect({0.64f, 0.62f, 0.34f, 0.2f});
    inset->setDepth(1);
    inset->setBackgroundColor(Color::FromBytes(0xDD, 0xE8, 0xF0));
}

// Creates a child already placed under its parent and returns its rectangle; callers reach the new
// object through it to add graphics. Equal anchors pin the child to one point, while different
// ones stretch it with the parent.
RectTransform& UiChild(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                       Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    RectTransform& rect = RectTransform::Of(*go);
    rect.setAnchorMin(anchorMin);
    rect.setAnchorMax(anchorMax);
    rect.setAnchoredPosition(position);
    rect.setSizeDelta(size);
    return rect;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vector2 anchor,
            Vector2 position, int size = 36) {
    // The one anchor serves as both minimum and maximum, so 600 by 60 is the label's actual size
    // and does not depend on the parent.
    RectTransform& rect = UiChild(parent, name, anchor, anchor, position, {600, 60});
    auto* label = rect.gameObject().AddComponent<Text>();
    label->setText(text);
    label->setFontSize(size);
    label->setColor(Color::FromBytes(0x4a, 0x33, 0x28));
    label->setAlignment(TextAnchor::MiddleCenter);
    return label;
}

void BuildCanvas() {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->setReferenceResolution({720, 1280});
    scaler->setMatchWidthOrHeight(0.5f);

    // The anchor is the middle of the top edge, so a negative y places the label below that edge.
    Label(canvasObject, "Title", "ステージを切ろう！ Kerfwell", {0.5f, 1}, {0, -60}, 44);
    Text* triggerLabel = Label(canvasObject, "TriggerLabel", "トリガー: 0", {0.5f, 1}, {-170, -130});
    Text* dragLabel = Label(canvasObject, "DragLabel", "ドラッグ: 0", {0.5f, 1}, {170, -130});
    // Needs the counter from BuildPhysics, and the next line needs the camera from BuildCameras;
    // both results are used at once, so those builders must have run.
    FindObjectOfType<TriggerCounter>()->label = triggerLabel;
    GameObject::Find("Main Camera")->AddComponent<DragLine>()->label = dragLabel;

    RectTransform& buttonRect = UiChild(canvasObject, "Button", {0, 0}, {0, 0}, {200, 330}, {300, 100});
    auto* buttonImage = buttonRect.gameObject().AddComponent<Image>();
    buttonImage->setSprite(Sprite::Load("art/button_wide.svg"));
    auto* button = buttonRect.gameObject().AddComponent<Button>();
    button->setTargetGraphic(buttonImage);
    Text* clickLabel = Label(&buttonRect.gameObject(), "Label", "押した: 0", {0.5f, 0.5f}, {0, 0}, 34);
    auto* counter = buttonRect.gameObject().AddComponent<ClickCounter>();
    counter->label = clickLabel;
    // The listener keeps a plain pointer to the counter, which sits on the same object as the
    // button.
    button->onClick.AddListener([counter] { counter->Click(); });

    // A horizontal strip of stage tiles that scrolls with a drag.
    RectTransform& view = UiChild(canvasObject, "ScrollView", {0, 0}, {1, 0}, {0, 150}, {-40, 160});
    view.gameObject().AddComponent<Image>()->setColor(Color(1, 1, 1, 0.5f));
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    // Room for 20 tiles at 150 each, 3000 in all, stretched to the view's height. The tile count
    // and spacing appear again in the loop below and must agree with this width.
    RectTransform& content = UiChild(&view.gameObject(), "Content", {0, 0}, {0, 1}, {0, 0}, {20 * 150, 0});
    // Puts the pivot on the left edge, so position 0 lines up the strip's start with the view's
    // left edge and the first tile shows first.
    content.setPivot({0, 0.5f});
    for (int i = 0; i < 20; ++i) {
        // Tile centres lie at 75, 225 and so on up to 2925. At 130 wide, tiles have gaps of 20
        // between them and a margin of 10 at either end of the strip.
        RectTransform& tile = UiChild(&content.gameObject(), "Tile" + std::to_string(i + 1), {0, 0.5f},
                                      {0, 0.5f}, {75.0f + 150.0f * static_cast<float>(i), 0}, {130, 130});
        tile.gameObject().AddComponent<Image>()->setSprite(Sprite::Load("art/tile.svg"));
        Label(&tile.gameObject(), "Number", std::to_string(i + 1), {0.5f, 0.5f}, {0, 0}, 40);
    }
    scroll->setContent(&content);
    scroll->setViewport(&view);
    scroll->setHorizontal(true);
    scroll->setVertical(false);
}

}  // namespace

// Cameras and physics must come before the canvas, which looks up the main camera and the trigger
// counter. The mesh depends on neither.
void BuildShowcase(Scene&) {
    BuildCameras();
    BuildPhysics();
    BuildTexturedMesh();
    BuildCanvas();
}

}  // namespace showcase
