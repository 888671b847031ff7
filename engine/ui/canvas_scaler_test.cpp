/*
 * Checks the scale factor a canvas takes from its scaler for three portrait screens at three match
 * values, each against the default 720 x 1280 reference. Every case builds its own canvas, lays it
 * out directly without running a frame, then checks that the layout still fills the screen.
 */
#include "engine/ui/canvas_scaler.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

struct ScreenCase {
    int width, height;
    float match;
    float scale;
};

class CanvasScalerFactor : public WithRuntime<::testing::TestWithParam<ScreenCase>> {};

TEST_P(CanvasScalerFactor, ScalesTheCanvasFromTheReferenceResolution) {
    const ScreenCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    GameObject* root = GameObject::Create("Canvas");
    Canvas* canvas = root->AddComponent<Canvas>();
    CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
    scaler->setMatchWidthOrHeight(c.match);
    canvas->UpdateLayout();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    // The canvas covers the screen exactly, in UI units.
    Rect rect = canvas->rectTransform().rect();
    // Multiplying UI units by the scale must give pixels back: 540 x 1080 at match 0 lays out as
    // 720 x 1440 units, and 1440 * 0.75 is 1080.
    EXPECT_NEAR(rect.width * c.scale, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(rect.height * c.scale, static_cast<float>(c.height), 1e-2f);
    // Takes the top edge to world space and back to the screen, which must land on the screen's
    // top.
    EXPECT_NEAR(canvas->WorldToScreen(canvas->transform().TransformPoint({0, rect.yMax(), 0})).y,
                static_cast<float>(c.height), 1e-2f);
}

// Reference 720 x 1280: the width scale is 0.75 on all three screens; the height scale is
// 0.75, 0.84375 and 0.9140625; a match of 0.5 takes their geometric mean.
INSTANTIATE_TEST_SUITE_P(
    Canvas, CanvasScalerFactor,
    ::testing::Values(ScreenCase{540, 960, 0.0f, 0.75f}, ScreenCase{540, 960, 0.5f, 0.75f},
                      ScreenCase{540, 960, 1.0f, 0.75f}, ScreenCase{540, 1080, 0.0f, 0.75f},
                      ScreenCase{540, 1080, 0.5f, 0.795495f}, ScreenCase{540, 1080, 1.0f, 0.84375f},
                      ScreenCase{540, 1170, 0.0f, 0.75f}, ScreenCase{540, 1170, 0.5f, 0.827978f},
                      ScreenCase{540, 1170, 1.0f, 0.9140625f}));

}  // namespace
}  // namespace engine
