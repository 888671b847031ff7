#pragma once

#include <array>

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "game/shell/singleton_behaviour.hpp"

namespace game {

// The favourite toggle of a published stage, in the editor scene while it is played and on its
// cleared screen. When the player leaves, it records the play with the favourite change.
class FavoriteManager : public SingletonBehaviour<FavoriteManager> {
public:
    // 0 the not-favourite face, 1 the favourite face.
    std::array<engine::Ref<engine::GameObject>, 2> Star;
    // Whether the stage was a favourite, as the server last counted it, when the toggle was set.
    bool isAlreadyFavo = false;
    bool nowFavo = false;

    // Takes the opened stage's state; a toggle pressed earlier in this play and not yet recorded
    // shows again.
    void SetFavo();
    void favoButtonChange(bool state);
    void FavoriteButtonPressed();
    void NotFavoriteButonPressed();
    // Records the play (and the clear) with the favourite change, before the scene changes.
    void FavoCheckInBack(bool isCompleted);

protected:
    void Start() override;
};

}  // namespace game
