// The bar's heart count, drawn as players see it: up to 99,999 on one line, clear of the heart
// before it and of the retry button after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;

// Bounds in screen pixels, the space the test scans in. The object has to sit under a Canvas, as
// the root found for it is used directly.
engine::Rect ScreenRect(GameObject& object) {
    const engine::Canvas* canvas = engine::Canvas::RootOf(object);
    return engine::ScreenQuad::Of(*canvas, engine::RectTransform::Of(object)).bounds;
}

class HeartCountFitTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        engine::Resources::SetContentRoot(ContentFolder());
        // Has to exist before the test asks RenderSystem::Current() for a screenshot.
        runtime.GetOrAddSystem<engine::RenderSystem>(engine::RenderSettings{540, 960, true});
        RegisterContent(runtime);
    }
    // Runs even when an assertion in SetUp fails, so error output is switched on again for later
    // tests. The store is closed before its folder, a member, is destroyed.
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }
    engine::TestFolder folder;
};

TEST_F(HeartCountFitTest, FiveDigitsReadOnOneLineBetweenTheHeartAndTheRetryButton) {
    for (int hearts : {7, 100, 99999}) {
        SCOPED_TRACE(hearts);
        // Stored before the load, so the scene starts with this count already in the prefs.
        engine::PlayerPrefs::SetInt("CoinsAmount", hearts);
        ASSERT_TRUE(runtime.LoadScene("2"));
        Frames(90);
        GameObject* heart = GameObject::Find("Hearts");
        GameObject* amount = GameObject::Find("Amount");
        GameObject* retry = GameObject::Find("Retry");
        ASSERT_TRUE(heart && amount && retry);
        ASSERT_EQ(amount->GetComponent<engine::Text>()->text(), std::to_string(hearts));
        const std::string shot =
            (std::filesystem::path(folder.path()) / ("hearts-" + std::to_string(hearts) + ".png")).string();
        ASSERT_TRUE(engine::RenderSystem::Current()->SaveScreenshot(shot));
        const std::shared_ptr<engine::Texture> frame = engine::Texture::Load(shot);
        ASSERT_FALSE(frame->isPlaceholder());
        const int h = frame->height();
        // Dark pixels of the count, in screen pixels (lower-left origin).
        auto ink = [&](int x, int y) {
            // Image rows run downwards while y runs upwards: with h = 960, y = 0 reads row 959.
            const engine::Color32 p = frame->GetPixel(x, h - 1 - y);
            // Weighted brightness out of 255: a grey of 100 counts as ink, one of 200 as
            // background.
            return p.a > 0 && 0.299 * p.r + 0.587 * p.g + 0.114 * p.b < 140;
        };
        const engine::Rect heartRect = ScreenRect(*heart), retryRect = ScreenRect(*retry);
        int first = -1, last = -1, below = 0;
        // With the heart ending at 100.6 and the button starting at 400, columns 101 to 399 are
        // scanned. The checks below then want 101, 102, 398 and 399 free of ink.
        for (int x = static_cast<int>(heartRect.xMax()) + 1; x < static_cast<int>(retryRect.x); ++x) {
            for (int y = static_cast<int>(heartRect.y); y <= static_cast<int>(heartRect.yMax()); ++y) {
                if (!ink(x, y)) continue;
                if (first < 0) first = x;
                last = x;
            }
            // A second line would come below the heart's row.
            for (int y = static_cast<int>(heartRect.y - heartRect.height); y < static_cast<int>(heartRect.y);
                 ++y)
                below += ink(x, y);
        }
        // With no ink both columns stay at -1, and the check on last would pass on an empty count,
        // so the test stops here first.
        ASSERT_GE(first, 0) << "the count shows";
        EXPECT_GE(first, static_cast<int>(heartRect.xMax()) + 3) << "a gap after the heart";
        EXPECT_LE(last, static_cast<int>(retryRect.x) - 3) << "clear of the retry button";
        EXPECT_EQ(below, 0) << "one line";
    }
}

}  // namespace
}  // namespace game
