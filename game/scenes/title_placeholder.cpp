#include "game/scenes/title_placeholder.hpp"

#include "engine/app/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {
namespace {

class QuitOnBack : public engine::Behaviour {
public:
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Application::Quit();
    }
};

}  // namespace

void BuildTitlePlaceholder(engine::Scene&) {
    using namespace engine;
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->setOrthographicSize(35);
    camera->setBackgroundColor(Color::FromBytes(0xF4, 0xEC, 0xDC));
    cameraObject->AddComponent<QuitOnBack>();

    GameObject* title = GameObject::Create("Title");
    title->transform().setPosition({0, 12, 0});
    title->AddComponent<SpriteRenderer>()->setSprite(Sprite::Load("art/title.svg", 20.0f));
}

}  // namespace game
