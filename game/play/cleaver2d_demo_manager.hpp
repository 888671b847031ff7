#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace game {

// The stage scene's keeper of the cut budget, as far as the slicing engine needs it.
class Cleaver2DDemoManager : public engine::Behaviour {
public:
    static inline engine::Ref<Cleaver2DDemoManager> Instance;

    // Cuts left.
    int possibleCount = 0;
    // Cuts left after the most recent counted cut.
    int curOpportunities = 0;
    // The slicing engine refuses to cut while this is false.
    bool isCutEnable = true;

    // Counts one cut; cutting stops once the budget is used up.
    void PlusCount();

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
};

}  // namespace game
