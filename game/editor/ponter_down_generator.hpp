#pragma once

#include "engine/core/behaviour.hpp"

namespace game {

// A palette entry: pressing it creates its shape under the pointer and starts dragging it.
class PonterDownGenerator : public engine::Behaviour {
public:
    int ShapeIndex = 0;

    void OnPointerDown(engine::PointerEventData& event) override;
    bool HandlesPointerEvents() const override { return true; }
};

}  // namespace game
