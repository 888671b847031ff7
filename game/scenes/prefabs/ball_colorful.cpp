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

// The two balls are 2 units across at their default scale; the effect matches them.
constexpr float kPixelsPerUnit = 50.0f;
constexpr float kRadius = 1.0f;
// Large enough to hide the whole view while the next scene takes over behind it.
constexpr float kCoveringScale = 60.0f;
constexpr float kPause = 1.2f;
constexpr float kBurstSeconds = 1.5f;

// Centre and panel before the pause; after the resume, the effect swells over the screen, lets the
// next scene in behind it and shrinks away there.
std::shared_ptr<engine::AnimationClip> ClearClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Ball_Colorful");
    clip->AddScaleKey(0.0f, {1, 1, 1});
    clip->AddScaleKey(1.0f, {1.3f, 1.3f, 1});
    clip->AddScaleKey(kPause, {1, 1, 1});
    clip->AddScaleKey(kPause + 0.3f, {kCoveringScale, kCoveringScale, 1});
    clip->AddScaleKey(kPause + 0.9f, {0, 0, 1});
    clip->AddEvent(0.0f, "SceneMoveAnimStart");
    clip->AddEvent(0.05f, "SendAnalytics");
    clip->AddEvent(kPause, "ShowOverPlane");
    clip->AddEvent(kPause + 0.3f, "SceneMove");
    clip->AddEvent(kPause + 0.35f, "OpenSoundPlay");
    clip->AddEvent(kPause + 0.9f, "SceneMoveAnimFinish");
    return clip;
}

engine::GameObject* BuildEffect(engine::Transform* parent) {
    engine::GameObject* ball = engine::GameObject::Create("Ball_Colorful", parent);
    ball->setLayer(kClearEffectLayer);
    ball->AddComponent<engine::SpriteRenderer>()->setSprite(
        engine::Sprite::Load("art/ball_colorful.svg", kPixelsPerUnit));
    ball->AddComponent<engine::Rigidbody2D>()->setIsKinematic(true);
    ball->AddComponent<engine::CircleCollider2D>()->setRadius(kRadius);
    ball->AddComponent<engine::Animation>()->AddClip(ClearClip());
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
