#pragma once

#include <memory>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

// The trash bin. Placed objects are held still while editing, and still bodies raise no contacts,
// so the bin looks at the dragged object itself every frame: while it overlaps, the lid is open,
// and the editor hands it over when the pointer lets go.
class TrashManager : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> close;
    std::shared_ptr<engine::Sprite> open;
    engine::Ref<engine::SpriteRenderer> lid;
    bool IsTrashEnable = true;

    // Whether the object's collider overlaps the bin's area.
    bool Overlaps(const engine::GameObject& object) const;
    // The pointer let go of object: the bin destroys it if it lies inside. Only that object goes.
    bool TakeReleased(engine::GameObject& object);
    bool isOpen() const { return open_; }

    void Describe(nlohmann::json& fields) const override;

protected:
    void Update() override;

private:
    void ShowOpen(bool open);
    bool open_ = false;
};

}  // namespace game
