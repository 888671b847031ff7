#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/math/vector.hpp"
#include "game/editor/stage_file.hpp"

namespace engine {
class Image;
}

namespace game {

// Beside the stage play manager in the editor, on while a test play runs: it writes down every
// cut the player makes, in the frames of the play and the world points the cut used, the form a
// stage file's solution takes, and on the clear keeps them as the stage's solution.
class TestPlayRecorder : public engine::Behaviour {
public:
    // The frame the objects came to life in: the play's frame 0.
    int startFrame = 0;
    std::vector<StageSolutionCut> cuts;
    bool clearSeen = false;

    // The no-cut areas' flash, on real time.
    void Flash(const std::vector<engine::Ref<engine::Image>>& images);

    void Describe(nlohmann::json& fields) const override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine FlashRoutine(std::vector<engine::Ref<engine::Image>> images);

    bool pressing_ = false;
    bool refused_ = false;
    bool held_ = false;
    int pressFrame_ = 0;
};

}  // namespace game
