/*
 * Tests the star row in three ways: which icons change sprite, how a stored rating is read and
 * capped, and whether the two star pictures differ enough in brightness. The first two drive
 * StarLevel directly; the last loads the art files and compares their pixels.
 */
#include "game/play/star_level.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/image.hpp"
#include "game/scenes/content_folder.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

class StarLevelRow : public engine::RuntimeTest {};

TEST_F(StarLevelRow, ColoursTheFirstIconsOnly) {
    auto* stars = engine::GameObject::Create("StarLevel")->AddComponent<StarLevel>();
    stars->iconColourfulSprite = engine::Sprite::Create(nullptr, {0, 0, 1, 1});
    // A second sprite object, told apart from the earned one by pointer, so neither needs a
    // texture.
    auto grey = engine::Sprite::Create(nullptr, {0, 0, 1, 1});

    // 0 must leave the row alone, and 5 asks for more icons than the three it has.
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
    // A missing row must simply return; getting past this call is the check.
    stars->SetupStarLevel(2, nullptr);
}

TEST_F(StarLevelRow, ReadsTheBestRatingCappedAtThree) {
    engine::TestFolder folder;
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
    auto* stars = engine::GameObject::Create("StarLevel")->AddComponent<StarLevel>();
    engine::PlayerPrefs::SetInt("StarLevel7", 2);
    // Above the cap on purpose, so that reading it back has to give 3.
    engine::PlayerPrefs::SetInt("StarLevel8", 9);

    EXPECT_EQ(stars->GetColourfulStarNum("7"), 2);
    EXPECT_EQ(stars->GetColourfulStarNum("8"), 3);
    EXPECT_EQ(stars->starLevel, 3);
    // Nothing was stored for "9", which reads as no stars.
    EXPECT_EQ(stars->GetColourfulStarNum("9"), 0);
    engine::PlayerPrefs::Close();
}

// An earned star and a missed one differ in shape as well as colour: filled against hollow, so
// they still read apart in grey.
TEST(StarArt, EarnedAndMissedStarsDifferInGrey) {
    engine::Runtime runtime;
    engine::Resources::SetContentRoot(ContentFolder());
    auto earned = engine::Texture::Load("art/star.svg"), missed = engine::Texture::Load("art/star_empty.svg");
    // A placeholder would make the comparison below say nothing about the real art.
    ASSERT_FALSE(earned->isPlaceholder());
    ASSERT_FALSE(missed->isPlaceholder());
    // Weighted brightness scaled by alpha, so a fully transparent pixel counts as 0 and an opaque
    // white one as 255.
    auto grey = [](engine::Color32 c) { return (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) * c.a / 255.0; };
    double apart = 0;
    int inside = 0;
    for (int y = 0; y < earned->height(); ++y) {
        for (int x = 0; x < earned->width(); ++x) {
            // Only pixels where the earned star is fully opaque count; its surroundings and soft
            // edges would pull the average down.
            if (earned->GetPixel(x, y).a < 255) continue;
            apart += std::abs(grey(earned->GetPixel(x, y)) - grey(missed->GetPixel(x, y)));
            ++inside;
        }
    }
    // The average below divides by this count.
    ASSERT_GT(inside, 0);
    EXPECT_GT(apart / inside, 60.0);
}

}  // namespace
}  // namespace game
