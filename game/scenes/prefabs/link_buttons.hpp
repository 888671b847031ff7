#pragma once

namespace engine {
class Transform;
}

namespace game {

// The feedback-mail and store-page buttons of the home screen's settings row.
void AddLinkButtons(engine::Transform& row);

}  // namespace game
