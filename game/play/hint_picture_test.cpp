/*
 * Renders a hint picture into memory and looks for lit pixels where its line should and should not
 * be. SetUp builds a camera, a canvas and one horizontal line from (-6, 10) to (6, 10). The tests
 * move time or the camera, draw into a black target, and project world points through that same
 * camera to know where to look. The picture must follow the world points under any tested view,
 * and must start its reveal afresh when shown again.
 */
#include "game/play/hint_picture.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/memory_render_target.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A stage's camera and canvas as a stage scene sets them up, with one hint picture of a single
// horizontal line in the canvas, nested as the bar nests it.
class HintPictureDrawing : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Screen::SetSize(540, 960);
        // The scene is built when LoadScene runs, and this callback fills the camera, canvas and
        // picture that the tests use.
        runtime.RegisterScene("1", [this](engine::Scene&) {
            GameObject* object = GameObject::Create("Main Camera");
            object->setTag("MainCamera");
            object->transform().setPosition({0, 0, -10});
            camera = object->AddComponent<engine::Camera>();
            camera->setOrthographicSize(35.0f);
            GameObject* root = GameObject::Create("Canvas");
            canvas = root->AddComponent<engine::Canvas>();
            root->AddComponent<engine::CanvasScaler>()->setReferenceResolution({720.0f, 1280.0f});
            canvas->setRenderMode(engine::RenderMode::ScreenSpaceCamera);
            canvas->setWorldCamera(camera.get());
            GameObject* bar = GameObject::Create("Buttons", &root->transform());
            engine::RectTransform::Of(*bar).StretchToParent();
            GameObject* hints = GameObject::Create("Hints", &bar->transform());
            engine::RectTransform::Of(*hints).StretchToParent();
            // The bar's layout may scale its hints; the picture keeps to the world all the same.
            hints->transform().setLocalScale({0.8f, 0.8f, 1.0f});
            GameObject* shown = GameObject::Create("1", &hints->transform());
            engine::RectTransform::Of(*shown).StretchToParent();
            picture = shown->AddComponent<HintPicture>();
            picture->lines = {{kFrom, kTo}};
        });
        runtime.LoadScene("1");
        runtime.Frame(engine::kTestFrame);
    }
    // SetUp silences stderr logging for the whole process, so it is switched on again here.
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    // Draws the picture into a fresh black target.
    void Draw(engine::MemoryRenderTarget& target) {
        ASSERT_TRUE(target.ok());
        // Brings the layout up to date before the screen quad is computed from it.
        canvas->UpdateLayout();
        picture->Draw(target.context(), picture->ComputeScreenQuad(*canvas, 1.0f));
    }

    // Goes through the camera rather than the canvas, so the expected place does not depend on the
    // mapping the picture itself uses.
    Vector2 ScreenOf(Vector2 world) const {
        const Vector3 point = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {point.x, point.y};
    }

    // Lit pixels in a small square around a screen point.
    static int LitAround(engine::MemoryRenderTarget& target, Vector2 at) {
        // The square is 7 by 7, or 49 pixels. Asking for more than 10 lit ones leaves room for
        // soft edges and for points that fall in a gap between dashes.
        int lit = 0;
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = static_cast<int>(at.x) + dx;
                const int y = static_cast<int>(at.y) + dy;
                // Pixels outside the 540 by 960 target are skipped, since a square near the border
                // can reach past it.
                if (x >= 0 && y >= 0 && x < 540 && y < 960) lit += target.Lit(x, y);
            }
        }
        return lit;
    }

    static constexpr Vector2 kFrom{-6, 10};
    static constexpr Vector2 kTo{6, 10};

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<HintPicture> picture;
};

TEST_F(HintPictureDrawing, LiesOverTheWorldPointsItNamesWhereverTheCameraLooks) {
    struct View {
        Vector3 position;
        float rotation;
    };
    // The stage's view, one moved aside, and the upside-down pass's turned camera.
    for (const View& view : {View{{0, 0, -10}, 0}, View{{4, -6, -10}, 0}, View{{0, 0, -10}, 180}}) {
        SCOPED_TRACE(view.rotation);
        camera->transform().setPosition(view.position);
        camera->transform().setRotation(view.rotation);
        // Longer than the 0.45 second reveal, so the whole line is there to be checked.
        Wait(1.0f);
        // A new target for each view keeps pixels of the previous one from being counted.
        engine::MemoryRenderTarget target(540, 960);
        Draw(target);

        for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            // A t of 0.25 gives the world point (-3, 10); 0 and 1 are the two ends, where the dots
            // sit.
            const Vector2 world = kFrom + (kTo - kFrom) * t;
            EXPECT_GT(LitAround(target, ScreenOf(world)), 10) << "along the line at " << t;
        }
        // Three world units off the line on either side: paper, not picture.
        EXPECT_EQ(LitAround(target, ScreenOf({0, 13})), 0);
        // The glow is 2.6 units thick and so reaches 1.3 from the line, which leaves a point 3
        // units away dark.
        EXPECT_EQ(LitAround(target, ScreenOf({0, 7})), 0);
        EXPECT_EQ(LitAround(target, ScreenOf({9, 10})), 0) << "past the end";
    }
}

// The second round matters most: the line is complete by then, so an empty far end proves that
// hiding and showing restarted the reveal.
TEST_F(HintPictureDrawing, DrawsItselfFromTheStartEachTimeItIsShown) {
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        picture->gameObject().SetActive(false);
        Wait(0.5f);
        picture->gameObject().SetActive(true);
        // At 40% of the reveal, 4.8 of the 12 units are drawn and the line ends near x = -1.2. The
        // probe at 15% (x = -4.2) is well inside it and the one at 85% (x = 4.2) well beyond.
        Wait(HintPicture::kRevealSeconds * 0.4f);
        engine::MemoryRenderTarget early(540, 960);
        Draw(early);
        EXPECT_GT(LitAround(early, ScreenOf(kFrom + (kTo - kFrom) * 0.15f)), 10) << "the start is drawn";
        EXPECT_EQ(LitAround(early, ScreenOf(kFrom + (kTo - kFrom) * 0.85f)), 0) << "the end is not yet";

        // Together with the wait before, this makes 1.4 times the reveal time, so the end must be
        // drawn.
        Wait(HintPicture::kRevealSeconds);
        engine::MemoryRenderTarget late(540, 960);
        Draw(late);
        EXPECT_GT(LitAround(late, ScreenOf(kTo)), 10);
    }
}

}  // namespace
}  // namespace game
