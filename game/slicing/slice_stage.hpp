#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/per_runtime.hpp"

namespace game {

// What the slicer asks of the stage it cuts in, declared here so the slicer needs to know nothing
// of the stage above it; the stage play manager answers. With no stage, every cut is allowed and
// none is counted.
class SliceStage {
public:
    // Whether a cut may be made now (the stage's budget, a cleared editor stage always).
    virtual bool AllowsCut() const = 0;
    // A cut split something: the stage counts it against its budget.
    virtual void CountCut() = 0;

    // The current runtime's stage while its component lives, or null.
    static SliceStage* Current() { return dynamic_cast<SliceStage*>(current.get()); }
    // The component must also be a SliceStage.
    static void Set(engine::Behaviour* stage) { current = stage; }

protected:
    ~SliceStage() = default;

private:
    static inline engine::PerRuntimeRef<engine::Behaviour> current;
};

}  // namespace game
