#pragma once

namespace engine {
class Transform;
}

namespace game {

// Under the cleared-editor card: share the stage with a picture and its words, or copy it as a
// stage code that opens in anyone's editor (a published one for play).
void MakeStageShareRow(engine::Transform& canvas);

}  // namespace game
