#include "game/scenes/prefabs/ball_colorful.hpp"

#include <memory>

#include "engine/animation/animation.hpp"
#include "engine/animation/animation_clip.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/particles/particle_burst.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/play/camera_colorful_ball.hpp"
#include "game/play/colorful_ball.hpp"

namespace game {
namespace {

// The art is one unit across, as the balls' art is; the effect is scaled to the balls it
// replaces (stages draw them 3 or 4 units across), so the merge neither shrinks nor grows.
constexpr float kPixelsPerUnit = 100.0f;
constexpr float kRadius = 0.5f;
constexpr float kDefaultDiameter = 3.0f;
// Large enough to hide the whole view while the next scene takes over behind it.
constexpr float kCoveringScale = 60.0f;
constexpr float kPause = 1.2f;
constexpr float kBurstSeconds = 1.5f;

// Centre and panel before the pause; after the resume, the effect swells over the screen, lets the
// next scene in behind it and shrinks away there.
std::shared_ptr<engine::AnimationClip> ClearClip(float diameter) {
    auto clip = std::make_shared<engine::AnimationClip>("Ball_Colorful");
    auto scale = [diameter](float factor) {
        return engine::Vector3(diameter * factor, diameter * factor, 1);
    };
    clip->AddScaleKey(0.0f, scale(1));
    clip->AddScaleKey(1.0f, scale(1.3f));
    clip->AddScaleKey(kPause, scale(1));
    clip->AddScaleKey(kPause + 0.3f, scale(kCoveringScale));
    clip->AddScaleKey(kPause + 0.9f, scale(0));
    clip->AddEvent(0.0f, "SceneMoveAnimStart");
    clip->AddEvent(0.05f, "SendAnalytics");
    clip->AddEvent(kPause, "ShowOverPlane");
    clip->AddEvent(kPause + 0.3f, "SceneMove");
    clip->AddEvent(kPause + 0.35f, "OpenSoundPlay");
    clip->AddEvent(kPause + 0.9f, "SceneMoveAnimFinish");
    return clip;
}

// The effect is made while the balls are still shown; "Ball_A" gives their drawn width.
float BallDiameter() {
    engine::GameObject* ball = engine::GameObject::Find("Ball_A");
    auto* sprite = ball ? ball->GetComponent<engine::SpriteRenderer>() : nullptr;
    const float width = sprite ? sprite->bounds().width : 0.0f;
    return width > 0.0f ? width : kDefaultDiameter;
}

engine::GameObject* BuildEffect(engine::Transform* parent) {
    const float diameter = BallDiameter();
    engine::GameObject* ball = engine::GameObject::Create("Ball_Colorful", parent);
    ball->setLayer(kClearEffectLayer);
    ball->AddComponent<engine::SpriteRenderer>()->setSprite(
        engine::Sprite::Load("art/ball_colorful.svg", kPixelsPerUnit));
    ball->AddComponent<engine::Rigidbody2D>()->setIsKinematic(true);
    ball->AddComponent<engine::CircleCollider2D>()->setRadius(kRadius);
    ball->transform().setLocalScale({diameter, diameter, 1});
    ball->AddComponent<engine::Animation>()->AddClip(ClearClip(diameter));
    ball->AddComponent<ColorfulBall>()->Cam_ColorfulBall = "Prefabs/Cam_ColorfulBall";
    return ball;
}

engine::GameObject* BuildBurst(engine::Transform* parent) {
    engine::GameObject* burst = engine::GameObject::Create("BumpParticle", parent);
    auto& settings = burst->AddComponent<engine::ParticleBurst>()->settings();
    settings.count = 30;
    settings.minSpeed = 4.0f;
    settings.maxSpeed = 10.0f;
    settings.size = 0.5f;
    settings.startColor = engine::Color::FromBytes(0xFD, 0xCD, 0x43);
    engine::Destroy(burst, kBurstSeconds);
    return burst;
}

engine::GameObject* BuildCamera(engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create("Cam_ColorfulBall", parent);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->setOrthographicSize(35);
    camera->setClearFlags(engine::CameraClearFlags::Depth);
    camera->setDepth(1);
    camera->setCullingMask(1 << kClearEffectLayer);
    object->AddComponent<CameraColorfulBall>();
    return object;
}

}  // namespace

void RegisterBallColorful() {
    engine::Resources::Register("Prefabs/Ball_Colorful", BuildEffect);
    engine::Resources::Register("Prefabs/BumpParticle", BuildBurst);
    engine::Resources::Register("Prefabs/Cam_ColorfulBall", BuildCamera);
}

}  // namespace game
