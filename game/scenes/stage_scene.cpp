#include "game/scenes/stage_scene.hpp"

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/loop_type.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "game/editor/obj_info.hpp"
#include "game/editor/object_templates.hpp"
#include "game/editor/stage_file.hpp"
#include "game/play/cam_posi_controller.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/play/guide_line.hpp"
#include "game/play/hand.hpp"
#include "game/play/stage_hint.hpp"
#include "game/play/under_edge.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/scenes/stage_index_label.hpp"
#include "game/share/shared_code.hpp"
#include "game/shell/scene_transition_manager.hpp"
#include "game/shell/sprite_fill_screen.hpp"
#include "game/slicing/collider_outline.hpp"
#include "game/slicing/geometry/cleaver2d_geometry.hpp"
#include "game/slicing/rod_rotation.hpp"
#include "game/slicing/rod_script.hpp"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector2;

constexpr int kStageCount = 120;
constexpr float kCameraSize = 35.0f;
constexpr engine::Vector3 kCameraPosition{0.0f, 0.0f, -10.0f};
constexpr float kHandScale = 3.0f;
constexpr float kGuidePixelsPerUnit = 36.0f;
constexpr float kHandStrokeSeconds = 1.2f;
// Strong enough that a ball rolls off a 30 degree plank in about a second, and that floaters
// (whose lift is fixed per unit of mass) rise slowly rather than shoot up.
constexpr Vector2 kStageGravity{0.0f, -30.0f};
// Just below the view, wider than any screen shows.
constexpr Vector2 kUnderEdgeCentre{0.0f, -36.0f};
constexpr Vector2 kUnderEdgeSize{200.0f, 2.0f};
// The background picture is 1280 pixels tall and fills the 70 units the camera shows.
constexpr float kBackgroundPixelsPerUnit = 1280.0f / (2.0f * kCameraSize);
constexpr int kBackgroundOrder = -10000;
constexpr int kGuideOrder = 10000;
// Red, green and blue of a back-layer object's tint.
constexpr float kBackTint = 0.65f;

void MakeCamera() {
    GameObject* object = GameObject::Create("Main Camera");
    object->setTag("MainCamera");
    object->transform().setPosition(kCameraPosition);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->setOrthographicSize(kCameraSize);
    camera->setBackgroundColor(engine::Color::FromBytes(0xF4, 0xEC, 0xDC));
}

// A stage has a single view, so both presets hold the camera where it stands. The controller is
// still needed: its start is what clears the mark a skip leaves, so that only the stage reached
// by the skip opens with its iris already open.
void MakeCameraPresets() {
    GameObject* object = GameObject::Create("CamPosiController");
    auto* presets = object->AddComponent<CamPosiController>();
    for (const char* name : {"CamPosi0", "CamPosi1"}) {
        GameObject* marker = GameObject::Create(name, &object->transform());
        marker->transform().setPosition(kCameraPosition);
        presets->CamPosiTras.emplace_back(marker);
    }
}

void MakeCanvas() {
    GameObject* object = GameObject::Create("Canvas");
    object->AddComponent<engine::Canvas>();
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->setReferenceResolution({720.0f, 1280.0f});
    // The bar's outer buttons sit within 10 units of the 720-unit width: matching the width keeps
    // them whole on every phone, and tall screens show more height instead.
    scaler->setMatchWidthOrHeight(0.0f);
}

void MakeBackground() {
    GameObject* object = GameObject::Create("BackGround");
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    sprite->setSprite(engine::Sprite::Load("art/background_paper.svg", kBackgroundPixelsPerUnit));
    sprite->setSortingOrder(kBackgroundOrder);
    // Tall screens show more than the picture's 70 units, and their camera grows after this.
    object->AddComponent<SpriteFillScreen>();
}

// The guide as the stage play manager copies it: start dot, end dot, line; hidden until a drag.
GameObject* MakeGuide() {
    GameObject* guide = GameObject::Create("Guide");
    // About a finger's width at the stage's scale, so the line reads while it is drawn.
    const std::shared_ptr<engine::Sprite> dot =
        engine::Sprite::Load("art/cut_guide_dot.svg", kGuidePixelsPerUnit);
    for (const char* name : {"StartDot", "EndDot"}) {
        auto* sprite = GameObject::Create(name, &guide->transform())->AddComponent<engine::SpriteRenderer>();
        sprite->setSprite(dot);
        sprite->setSortingOrder(kGuideOrder + 1);
    }
    GameObject* line = GameObject::Create("Line", &guide->transform());
    auto* stroke = line->AddComponent<engine::SpriteRenderer>();
    // The dot's middle column, outlined ring and white core, stretched along the line.
    stroke->setSprite(engine::Sprite::Create(dot->texture(), {19.0f, 8.0f, 2.0f, 24.0f}, {0.5f, 0.5f},
                                             kGuidePixelsPerUnit));
    stroke->setSortingOrder(kGuideOrder);
    line->AddComponent<GuideLine>();
    guide->SetActive(false);
    return guide;
}

void MakeUnderEdge() {
    GameObject* edge = GameObject::Create("UnderEdge");
    edge->setStatic(true);
    edge->transform().setPosition(kUnderEdgeCentre);
    auto* trigger = edge->AddComponent<engine::BoxCollider2D>();
    trigger->setSize(kUnderEdgeSize);
    trigger->setIsTrigger(true);
    edge->AddComponent<UnderEdge>();
}

// The tutorial hand traces the stage's first hint line, fingertip first, over and over.
GameObject* MakeTutorialHand(const StageHintLine& line) {
    GameObject* hand = GameObject::Create("TutorialHand");
    hand->AddComponent<Hand>();
    hand->transform().setPosition({line.from.x, line.from.y, 0.0f});
    hand->transform().setLocalScale({kHandScale, kHandScale, 1.0f});
    auto* sprite = hand->AddComponent<engine::SpriteRenderer>();
    sprite->setSprite(engine::Sprite::Load("art/hand.svg", 100.0f, {0.5f, 1.0f}));
    sprite->setSortingOrder(kGuideOrder + 2);
    engine::Tween::Move(hand->transform(), {line.to.x, line.to.y, 0.0f}, kHandStrokeSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Restart);
    return hand;
}

// The button bar draws the hint picture from these once the scene exists.
void MakeHint(const StageFile& file) {
    if (file.hint.empty()) return;
    auto* hint = GameObject::Create("StageHint")->AddComponent<StageHint>();
    for (const StageHintLine& line : file.hint) hint->lines.push_back({line.from, line.to});
}

void MakeManager(const StageFile& file, GameObject* guide, StageKind kind) {
    auto* manager = GameObject::Create("Cleaver2DDemoManager")->AddComponent<Cleaver2DDemoManager>();
    manager->isPlayerStage = kind == StageKind::PlayerMade;
    manager->possibleCount = file.possibleCut;
    manager->m_FadeFragments = file.fadeFragments;
    manager->isFirstScene = file.isFirstScene;
    manager->inputSupporter = guide;
    if (file.isFirstScene && !file.hint.empty()) manager->hand = MakeTutorialHand(file.hint.front());
}

void Place(GameObject& object, const ObjRecordValues& record) {
    engine::Transform& frame = object.transform();
    frame.setPosition({record.x, record.y, 0.0f});
    frame.setRotation(record.rotation);
    if (record.scale) frame.setLocalScale({(*record.scale)[0], (*record.scale)[1], 1.0f});

    auto* sprite = object.GetComponent<engine::SpriteRenderer>();
    sprite->setSortingOrder(record.drawOrder);
    if (auto* motor = object.GetComponent<RodRotation>()) motor->speed = record.speed;

    auto* info = object.GetComponent<ObjInfo>();
    info->Weight = record.weight;
    // A weight below 1 cannot be a mass; such a record keeps the template's.
    if (record.weight >= 1) {
        object.GetComponent<engine::Rigidbody2D>()->setMass(TemplateMass(info->ShapeIndex) * record.weight);
    }
    // The balls keep their template's layer.
    if (info->ShapeIndex < 0) return;
    info->LayerIndex = record.layerIndex;
    const bool front = record.layerIndex == 1;
    if (object.layer() != kSceneryLayer) object.setLayer(front ? kFrontLayer : kBackLayer);
    if (!front) sprite->setColor({kBackTint, kBackTint, kBackTint, 1.0f});
}

void MakeObjects(const StageFile& file) {
    GameObject* root = GameObject::Create("StageObjects");
    // In the order of TemplateContainer.
    std::array<engine::Transform*, 3> containers{};
    const char* names[] = {"Balls", "Axes", "PhysicsObjects"};
    for (size_t i = 0; i < containers.size(); ++i) {
        containers[i] = &GameObject::Create(names[i], &root->transform())->transform();
    }
    for (const ObjRecordValues& record : file.objects) {
        engine::Transform* container = containers[static_cast<size_t>(ContainerOf(record.shapeIndex))];
        if (GameObject* object = InstantiateShapeOf(record.shapeIndex, container)) Place(*object, record);
    }
    JoinRodsToAxles(*containers[static_cast<size_t>(TemplateContainer::Axes)],
                    *containers[static_cast<size_t>(TemplateContainer::PhysicsObjects)]);
}

}  // namespace

std::string StageFolder() {
    return engine::Resources::contentRoot() + "/stages";
}

void ConfigureStagePhysics() {
    engine::Physics2D::SetGravity(kStageGravity);
    engine::Physics2D::IgnoreLayerCollision(kFrontLayer, kBackLayer);
}

GameObject* BuildStageBase() {
    ConfigureStagePhysics();
    MakeCamera();
    MakeCameraPresets();
    MakeCanvas();
    MakeBackground();
    GameObject* guide = MakeGuide();
    MakeUnderEdge();
    return guide;
}

void BuildStageScene(const StageFile& file, StageKind kind) {
    GameObject* guide = BuildStageBase();
    MakeHint(file);
    MakeManager(file, guide, kind);
    GameObject::Create("SceneTransitionManager")->AddComponent<SceneTransitionManager>();
    MakeObjects(file);
    engine::Resources::Instantiate("Prefabs/HoleView");
}

int RegisterStageScenes(engine::Runtime& runtime) {
    int registered = 0;
    LevelLockChecker::BuiltLevels = 0;
    for (int stage = 1; stage <= kStageCount; ++stage) {
        const std::string name = std::to_string(stage);
        const std::string path = StageFolder() + "/" + name + ".json";
        if (!std::filesystem::exists(path)) continue;
        runtime.RegisterScene(name, [name, path](engine::Scene&) {
            const StageFile file = ReadStageFile(path);
            BuildStageScene(file);
            AttachReplayParts(name, file);
            if (GameObject* canvas = GameObject::Find("Canvas")) MakeStageIndexLabel(canvas->transform());
        });
        ++registered;
        LevelLockChecker::BuiltLevels = stage;
    }
    // A replay of a stage that came in its code, not one of these.
    runtime.RegisterScene(kReplaySceneName, [](engine::Scene&) {
        BuildStageScene(ReplayStage(), StageKind::PlayerMade);
        AttachReplayParts(kReplaySceneName, ReplayStage());
    });
    return registered;
}

}  // namespace game
