#pragma once

#include <memory>
#include <string_view>

#include "engine/core/game_object.hpp"
#include "game/shell/singleton.hpp"

namespace engine {
class Sprite;
}

namespace game {

// Colours a row of star icons from a stage's best rating.
class StarLevel : public Singleton<StarLevel> {
public:
    std::shared_ptr<engine::Sprite> iconColourfulSprite;
    std::shared_ptr<engine::Sprite> iconGraySprite;
    // The last rating read.
    int starLevel = 0;

    // The stored best rating of the stage, at most 3.
    int GetColourfulStarNum(std::string_view levelIndex);
    // The first starLevel icons under starParent get the earned-star sprite; the rest keep theirs.
    void SetupStarLevel(int starLevel, engine::GameObject* starParent) const;
};

}  // namespace game
