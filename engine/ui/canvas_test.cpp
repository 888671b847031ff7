/*
 * Draws canvases through a headless render and checks pixels of the saved image, then checks
 * camera-space canvases by their world corners and a click. The drawing tests build elements, run
 * one frame, save a screenshot and read it back. The camera-space tests need no image: they
 * compare positions after a layout pass and feed queued pointer events through frames.
 */
#include "engine/ui/canvas.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// A saved frame, read back with the origin at the lower-left corner.
class Capture {
public:
    explicit Capture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            // A fixed byte order of red, green, blue, alpha lets At read the channels by index
            // whatever format the file had.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Capture() { SDL_FreeSurface(surface_); }
    // The surface has one owner; a copy would free it twice.
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    bool ok() const { return surface_ != nullptr; }
    // Needs ok() to be true and a point inside the image, as neither is checked here.
    std::string At(int x, int y) const {
        // Surface rows run from the top, so y = 0 reads row h - 1. The pitch gives the row step
        // because rows may carry padding, and each pixel takes 4 bytes.
        const Uint8* p =
            static_cast<const Uint8*>(surface_->pixels) + (surface_->h - 1 - y) * surface_->pitch + x * 4;
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
    // Pixels inside the rectangle that are not black.
    int LitIn(int x0, int y0, int x1, int y1) const {
        int lit = 0;
        // The upper bounds are exclusive: LitIn(0, 0, 180, 25) covers rows 0 to 24.
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) lit += At(x, y) != "0,0,0";
        }
        return lit;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// A 180 x 320 headless screen cleared to black, with a canvas of one UI unit per pixel.
class CanvasDrawing : public RuntimeTest {
protected:
    void SetUp() override {
        runtime.GetOrAddSystem<RenderSystem>(RenderSettings{180, 320, true});
        GameObject* camera = GameObject::Create("Main Camera");
        camera->setTag("MainCamera");
        camera->AddComponent<Camera>()->setBackgroundColor(Color::black());
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }
    template <class T>
    T* Make(GameObject& parent, Vector2 centreOffset, Vector2 size) {
        T* graphic = GameObject::Create("Element", &parent.transform())->template AddComponent<T>();
        graphic->rectTransform().setSizeDelta(size);
        graphic->rectTransform().setAnchoredPosition(centreOffset);
        return graphic;
    }
    std::string Draw(const char* name) {
        std::string path = (std::filesystem::temp_directory_path() / name).string();
        runtime.Frame(kTestFrame);
        EXPECT_TRUE(runtime.GetSystem<RenderSystem>()->SaveScreenshot(path));
        return path;
    }

    Canvas* canvas = nullptr;
};

TEST_F(CanvasDrawing, DrawsPlainFilledAndTextElements) {
    // The screen centre is (90, 160), so this square is centred on (45, 260), the pixel read
    // below.
    Make<Image>(canvas->gameObject(), {-45, 100}, {60, 60})->setColor({1, 0, 0});
    Image* ring = Make<Image>(canvas->gameObject(), {0, 0}, {80, 80});
    ring->setColor({0, 1, 0});
    ring->setType(Image::Type::Filled);
    ring->setFillAmount(0.25f);
    Text* label = Make<Text>(canvas->gameObject(), {0, -100}, {160, 60});
    label->setText("WWW");
    label->setFontSize(40);
    label->setAlignment(TextAnchor::MiddleCenter);

    Capture frame(Draw("kerfwell_ui_canvas.png"));
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(frame.At(45, 260), "255,0,0");
    // A quarter turn clockwise from the top fills the upper-right quarter only.
    EXPECT_EQ(frame.At(110, 180), "0,255,0");
    // The ring's square covers x 50 to 130 and y 120 to 200; these two points lie in its
    // upper-left and lower-right quarters.
    EXPECT_EQ(frame.At(70, 180), "0,0,0");
    EXPECT_EQ(frame.At(110, 140), "0,0,0");
    // The label's box is centred on y = 60. Counting lit pixels avoids depending on exact glyph
    // shapes, and the strip under the box must stay black.
    EXPECT_GT(frame.LitIn(10, 30, 170, 90), 100);
    EXPECT_EQ(frame.LitIn(0, 0, 180, 25), 0);
}

TEST_F(CanvasDrawing, AScrollViewShowsItsContentOnlyInsideItsViewport) {
    GameObject* view = GameObject::Create("Scroll", &canvas->transform());
    RectTransform::Of(*view).setSizeDelta({100, 100});
    RectTransform::Of(*view).setAnchoredPosition({0, 0});
    view->AddComponent<ScrollRect>();
    // The image spans x 10 to 170 but the view only 40 to 140, so x = 30 is inside the image and
    // outside the viewport.
    Make<Image>(*view, {0, 0}, {160, 60})->setColor({0, 0, 1});

    Capture frame(Draw("kerfwell_ui_clip.png"));
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(frame.At(90, 160), "0,0,255");
    EXPECT_EQ(frame.At(30, 160), "0,0,0");
}

TEST_F(CanvasDrawing, HigherSortingOrdersDrawOnTop) {
    Make<Image>(canvas->gameObject(), {0, 0}, {100, 100})->setColor({1, 0, 0});
    // This canvas is created later and covers the same square, so its lower order is what must put
    // it underneath.
    Canvas* below = GameObject::Create("Below")->AddComponent<Canvas>();
    below->setSortingOrder(-1);
    Make<Image>(below->gameObject(), {0, 0}, {100, 100})->setColor({0, 1, 0});
    Capture frame(Draw("kerfwell_ui_order.png"));
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(frame.At(90, 160), "255,0,0");
}

// A camera canvas over a 540 x 960 screen seen by a camera showing 10 world units of height,
// with an element pinned to the canvas's upper-right corner.
class CanvasCameraSpace : public RuntimeTest {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        GameObject* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->transform().setPosition({1, 2, -10});
        camera = go->AddComponent<Camera>();
        // The size is half the view's height, which gives 5 * 540 / 960 = 2.8125 for half the
        // width.
        camera->setOrthographicSize(5);
        GameObject* root = GameObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
        canvas->setRenderMode(RenderMode::ScreenSpaceCamera);
        canvas->setWorldCamera(camera);
        // With the default reference the scale is 540 / 720 = 0.75, so the 100-unit corner element
        // is 75 pixels wide.
        root->AddComponent<CanvasScaler>();
        GameObject* corner = GameObject::Create("Corner", &root->transform());
        pinned = &RectTransform::Of(*corner);
        pinned->setAnchorMin({1, 1});
        pinned->setAnchorMax({1, 1});
        pinned->setPivot({1, 1});
        pinned->setSizeDelta({100, 100});
        pinned->setAnchoredPosition({0, 0});
        corner->AddComponent<Image>();
        corner->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    }
    void ExpectNear(Vector2 actual, Vector2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    }

    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* pinned = nullptr;
    int clicks = 0;
};

TEST_F(CanvasCameraSpace, ElementsLieOnTheWorldPointsUnderThem) {
    canvas->UpdateLayout();
    // Half the view is 2.8125 x 5 world units around the camera.
    ExpectNear(pinned->GetWorldCorners()[2], {3.8125f, 7});
    ExpectNear(canvas->WorldToScreen(pinned->GetWorldCorners()[2]), {540, 960});
}

TEST_F(CanvasCameraSpace, ATurnedCameraKeepsTheCanvasUprightOnScreen) {
    camera->transform().setRotation(180);
    canvas->UpdateLayout();
    // After the half turn the canvas's upper-right corner sits at the lower left in world space,
    // (1 - 2.8125, 2 - 5), yet must still map to the screen's upper-right corner.
    ExpectNear(pinned->GetWorldCorners()[2], {1 - 2.8125f, -3});
    ExpectNear(canvas->WorldToScreen(pinned->GetWorldCorners()[2]), {540, 960});
    // The point is 20 pixels in from the corner, inside the 75-pixel element. Press and release go
    // through separate frames.
    Input::QueuePointer(InputEvent::Type::PointerDown, {520, 940});
    runtime.Frame(kTestFrame);
    Input::QueuePointer(InputEvent::Type::PointerUp, {520, 940});
    runtime.Frame(kTestFrame);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
