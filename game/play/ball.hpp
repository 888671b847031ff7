#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"

namespace game {

// On "Ball_A": its first touch with "Ball_B" clears the stage, rates it, records it and turns the
// two balls into the clear effect.
class Ball : public engine::Behaviour {
public:
    // True until the clear has fired.
    bool isFirst = true;
    // The ball belongs to the editor's test play, which keeps no stage status.
    bool inEditor = false;
    engine::Ref<engine::GameObject> ball_B;

protected:
    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void MergeBalls(engine::GameObject& other);
    void RecordClear();
};

}  // namespace game
