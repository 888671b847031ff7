#pragma once

#include "backend/server/stage_verifier.hpp"

namespace game {

// Proves a release for the server: builds the stage from its layout and budget in a runtime of
// its own, feeds the recorded cuts to the pointer and reports whether the balls met. Bounded by the
// request's frame limit and by the CPU time of the thread it runs on.
class ReleaseVerifier final : public backend::StageVerifier {
public:
    backend::ReplayVerdict Verify(const backend::ReplayRequest& request) override;
};

}  // namespace game
