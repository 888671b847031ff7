#include "game/play/star_level.hpp"

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/image.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

class StarLevelRow : public engine::RuntimeTest {};

TEST_F(StarLevelRow, ColoursTheFirstIconsOnly) {
    auto* stars = engine::GameObject::Create("StarLevel")->AddComponent<StarLevel>();
    stars->iconColourfulSprite = engine::Sprite::Create(nullptr, {0, 0, 1, 1});
    auto grey = engine::Sprite::Create(nullptr, {0, 0, 1, 1});

    for (int earned : {0, 2, 3, 5}) {
        SCOPED_TRACE(earned);
        engine::GameObject* row = engine::GameObject::Create("Row");
        for (int i = 0; i < 3; ++i) {
            engine::GameObject::Create("Icon", &row->transform())
                ->AddComponent<engine::Image>()
                ->setSprite(grey);
        }

        stars->SetupStarLevel(earned, row);

        for (int i = 0; i < 3; ++i) {
            auto* icon = row->transform().GetChild(i)->gameObject().GetComponent<engine::Image>();
            EXPECT_EQ(icon->sprite() == stars->iconColourfulSprite, i < earned) << "icon " << i;
        }
    }
    stars->SetupStarLevel(2, nullptr);
}

TEST_F(StarLevelRow, ReadsTheBestRatingCappedAtThree) {
    engine::TestFolder folder;
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
    auto* stars = engine::GameObject::Create("StarLevel")->AddComponent<StarLevel>();
    engine::PlayerPrefs::SetInt("StarLevel7", 2);
    engine::PlayerPrefs::SetInt("StarLevel8", 9);

    EXPECT_EQ(stars->GetColourfulStarNum("7"), 2);
    EXPECT_EQ(stars->GetColourfulStarNum("8"), 3);
    EXPECT_EQ(stars->starLevel, 3);
    EXPECT_EQ(stars->GetColourfulStarNum("9"), 0);
    engine::PlayerPrefs::Close();
}

}  // namespace
}  // namespace game
