/*
 * Builds small scenes from game objects, runs them in a headless window, saves the screen as PNG
 * and compares colours at chosen pixels. A test calls System first, since Capture expects the
 * render system to exist, then adds a camera and content; Capture runs one frame and writes the
 * file, and Frame loads it for lookup. With the default 90 by 160 window and a camera size of 5,
 * half the view's height, a world unit is 16 pixels and world (0, 0) is pixel (45, 80). Most probe
 * positions follow from that scale.
 */
#include "engine/render/render_system.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/iris_overlay.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/png_encoder.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/render_system_native.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sorting_layer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture_native.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// A captured frame with pixel lookup by screen position (lower-left origin).
class Frame {
public:
    // Converted to RGBA32 so that the bytes lie in the order r, g, b, a whatever format the PNG
    // loads as. If loading or converting fails, surface_ is null, and ok() has to be checked
    // before the size or a pixel is read.
    explicit Frame(const std::string& path) : surface_(IMG_Load(path.c_str())) {
        if (surface_) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(surface_);
            surface_ = rgba;
        }
    }
    ~Frame() { SDL_FreeSurface(surface_); }
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // Surface rows run from the top, so y is turned over: in a picture 160 high, y 0 reads row
    // 159. Rows are stepped by pitch because they may be padded. The position is not checked and
    // must lie inside the picture.
    SDL_Color At(int x, int y) const {
        const Uint8* p =
            static_cast<const Uint8*>(surface_->pixels) + (surface_->h - 1 - y) * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    SDL_Surface* surface_;
};

// Colours are compared as text so that a failed check prints all three channels at once. Alpha is
// left out.
std::string Rgb(SDL_Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Fractions are cut off, not rounded, so exact matches suit components of 0 and 1, as the sorting
// test uses.
std::string Rgb(Color c) {
    return Rgb(SDL_Color{static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                         static_cast<Uint8>(c.b * 255), 255});
}

class RenderSystemTest : public RuntimeTest {
protected:
    // The settings are width, height and headless, in that order; the rest keep their defaults.
    RenderSystem& System(RenderSettings settings = {90, 160, true}) {
        return runtime.GetOrAddSystem<RenderSystem>(settings);
    }
    // The size is half the height of the view in world units, so 5 shows 10 units from bottom to
    // top.
    Camera* MakeCamera(float size = 5.0f) {
        GameObject* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->transform().setPosition({0, 0, -10});
        auto* camera = go->AddComponent<Camera>();
        camera->setOrthographicSize(size);
        return camera;
    }
    // A plain square of the given colour centred on `at`.
    MeshRenderer* MakeSquare(const char* name, Vector2 at, float half, Color color) {
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(at);
        auto mesh = std::make_shared<Mesh>();
        mesh->setVertices({{-half, -half}, {half, -half}, {half, half}, {-half, half}});
        // The two triangles share the diagonal from corner 0 to corner 2, and both run clockwise
        // with y up.
        mesh->setTriangles({0, 2, 1, 0, 3, 2});
        go->AddComponent<MeshFilter>()->setMesh(mesh);
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->material().setColor(color);
        return renderer;
    }
    // The scene is drawn twice here, once by the frame and once by the screenshot, and only the
    // first updates lastDraw(). Using a name again overwrites the file, which does not disturb a
    // Frame already loaded from it.
    std::string Capture(const std::string& name) {
        std::string path = (std::filesystem::temp_directory_path() / name).string();
        runtime.Frame(kTestFrame);
        EXPECT_TRUE(runtime.GetSystem<RenderSystem>()->SaveScreenshot(path));
        return path;
    }
};

TEST_F(RenderSystemTest, RenderersDrawBySortingLayerThenOrder) {
    // Layers are listed from back to front, so anything in Front covers anything in Default.
    SortingLayer::Configure({"Default", "Front"});
    struct Case {
        const char* label;
        const char* firstLayer;
        int firstOrder;
        const char* secondLayer;
        int secondOrder;
        bool firstOnTop;
    };
    // In the last case layer and order are both equal, so the stable sort leaves Second after
    // First and green covers red.
    const Case cases[] = {
        {"higher order on top", "Default", 2, "Default", 1, true},
        {"lower order below", "Default", -1, "Default", 0, false},
        {"later layer beats order", "Front", -10, "Default", 10, true},
        {"earlier layer loses", "Default", 10, "Front", -10, false},
        {"ties keep creation order", "Default", 0, "Default", 0, false},
    };
    System();
    MakeCamera();
    const Color red(1, 0, 0), green(0, 1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // At 16 pixels a unit the first square spans x 5 to 69 and the second x 21 to 85. They
        // overlap at x 45, where the top one shows, and x 9 belongs to the first alone.
        MeshRenderer* first = MakeSquare("First", {-0.5f, 0}, 2, red);
        MeshRenderer* second = MakeSquare("Second", {0.5f, 0}, 2, green);
        first->setSortingLayerName(c.firstLayer);
        first->setSortingOrder(c.firstOrder);
        second->setSortingLayerName(c.secondLayer);
        second->setSortingOrder(c.secondOrder);
        Frame frame(Capture("kerfwell_sorting.png"));
        ASSERT_TRUE(frame.ok());
        EXPECT_EQ(Rgb(frame.At(45, 80)), Rgb(c.firstOnTop ? red : green));
        EXPECT_EQ(Rgb(frame.At(45 - 36, 80)), Rgb(red));  // only the first square reaches here
        // The objects live on after the case, and switching them off keeps them out of the next
        // one's picture.
        first->gameObject().SetActive(false);
        second->gameObject().SetActive(false);
    }
}

TEST_F(RenderSystemTest, CamerasClearTheirViewportsInDepthOrderAndCull) {
    System();
    GameObject* back = GameObject::Create("Background Color Camera");
    auto* backCamera = back->AddComponent<Camera>();
    // A depth far below the main camera's makes this one paint first, so the main camera's yellow
    // goes over its blue.
    backCamera->setDepth(-99);
    // It draws no objects but must still clear its whole viewport.
    backCamera->setCullingMask(0);
    backCamera->setBackgroundColor({0, 0, 1});
    Camera* main = MakeCamera();
    // A quarter of 160 is 40 and a half is 80, so this viewport covers rows 40 to 120 and the
    // probes at 10 and 150 fall outside it.
    main->setRect({0, 0.25f, 1, 0.5f});
    main->setBackgroundColor({1, 1, 0});
    main->setCullingMask(1 << 0);
    MeshRenderer* hidden = MakeSquare("Hidden", {0, 0}, 1, {1, 0, 0});
    // The main camera's mask has only bit 0 set, so an object on layer 9 is left out.
    hidden->gameObject().setLayer(9);
    Frame frame(Capture("kerfwell_cameras.png"));
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(Rgb(frame.At(45, 10)), "0,0,255");    // below the letterbox
    EXPECT_EQ(Rgb(frame.At(45, 150)), "0,0,255");   // above it
    EXPECT_EQ(Rgb(frame.At(45, 80)), "255,255,0");  // the culled square is not drawn
}

// Fills the lowest 80 rows across the screen, leaving the upper half of a 160 high screen to show
// what the cameras drew.
class PaintsScreen : public Behaviour {
public:
    PaintsScreen(Color color, int order) : color_(color), order_(order) {}
    bool DrawsOverlay() const override { return true; }
    int OverlayOrder() const override { return order_; }
    void OnDrawOverlay(RenderContext& context) override {
        context.FillRect({0, 0, static_cast<float>(context.screenWidth()), 80}, color_);
    }

private:
    Color color_;
    int order_;
};

TEST_F(RenderSystemTest, OverlaysDrawAboveTheCamerasByOverlayOrder) {
    System();
    MakeCamera();
    MakeSquare("Square", {0, 0}, 10, {1, 0, 0});
    // The overlay with the higher order is created first, so drawing in creation order would leave
    // blue on top and fail the check.
    GameObject::Create("Top")->AddComponent<PaintsScreen>(Color(0, 1, 0), 5);
    GameObject::Create("Under")->AddComponent<PaintsScreen>(Color(0, 0, 1), -5);
    Frame frame(Capture("kerfwell_overlays.png"));
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(Rgb(frame.At(45, 40)), "0,255,0");
    // The square spans 20 units, twice the height of the view, so it is red wherever no overlay
    // paints.
    EXPECT_EQ(Rgb(frame.At(45, 120)), "255,0,0");
}

TEST_F(RenderSystemTest, ScreenKeepsThePortraitShapeInsideAnyWindow) {
    RenderSystem& system = System({90, 160, true});
    // No frame has run yet, so the constructor alone must have set the screen size.
    EXPECT_EQ(Screen::width(), 90);
    EXPECT_EQ(Screen::height(), 160);
    SDL_SetWindowSize(system.native().window, 400, 160);
    SDL_Event event{};
    // The handler reads only the event's type and kind and asks the renderer for the new size, so
    // the other fields can stay zero.
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_PumpEvents();
    HandleWindowEvent(system, event);
    SDL_Rect area = system.native().screenArea;
    EXPECT_EQ(area.w, 90);
    EXPECT_EQ(area.h, 160);
    // A 90 wide screen in a 400 wide window leaves 310 pixels, so 155 go to each side.
    EXPECT_EQ(area.x, (400 - 90) / 2);
    // Window y grows downwards, so the bottom edge at 160 is screen y 0, and the top edge at 0 is
    // screen y 160.
    Vector2 lowerLeft = system.WindowToScreen(area.x, 160);
    EXPECT_FLOAT_EQ(lowerLeft.x, 0);
    EXPECT_FLOAT_EQ(lowerLeft.y, 0);
    Vector2 topRight = system.WindowToScreen(area.x + 90, 0);
    EXPECT_FLOAT_EQ(topRight.x, 90);
    EXPECT_FLOAT_EQ(topRight.y, 160);
}

TEST_F(RenderSystemTest, TallPhoneWindowsAreUsedWholeAndResizesReLayout) {
    RenderSystem& system = System({90, 160, true});
    Camera* camera = MakeCamera();
    camera->setBackgroundColor({0, 1, 0});
    struct Case {
        const char* label;
        int windowW, windowH;
        SDL_Rect area;
    };
    // The first two shapes fill the window. At 90 by 300 the screen stops at 9:21, which is 210
    // high, and the 90 rows left over are split into bars of 45.
    const Case cases[] = {
        {"9:18", 90, 180, {0, 0, 90, 180}},
        {"9:19.5", 180, 390, {0, 0, 180, 390}},
        {"back to 9:16", 90, 160, {0, 0, 90, 160}},
        {"taller than 9:21", 90, 300, {0, 45, 90, 210}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SDL_SetWindowSize(system.native().window, c.windowW, c.windowH);
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        SDL_PumpEvents();
        HandleWindowEvent(system, event);
        SDL_Rect area = system.native().screenArea;
        EXPECT_EQ(area.x, c.area.x);
        EXPECT_EQ(area.y, c.area.y);
        EXPECT_EQ(area.w, c.area.w);
        EXPECT_EQ(area.h, c.area.h);
        EXPECT_EQ(Screen::width(), c.area.w);
        EXPECT_EQ(Screen::height(), c.area.h);
        // The camera was made before the resizes, so its aspect has to follow the current screen
        // size.
        EXPECT_FLOAT_EQ(camera->aspect(), static_cast<float>(c.area.w) / c.area.h);
        // The window's top-left pixel of the screen is the screen's top-left.
        Vector2 topLeft = system.WindowToScreen(area.x, area.y);
        EXPECT_FLOAT_EQ(topLeft.x, 0);
        // In the last case this is (45 + 210) - 45 = 210, so the bar above is not counted as
        // screen.
        EXPECT_FLOAT_EQ(topLeft.y, static_cast<float>(c.area.h));
        // The screenshot is the screen, painted to its edges.
        Frame frame(Capture("kerfwell_tall.png"));
        ASSERT_TRUE(frame.ok());
        EXPECT_EQ(frame.width(), c.area.w);
        EXPECT_EQ(frame.height(), c.area.h);
        // Opposite corners are probed because a bar, or an edge left unpainted, would show there
        // first.
        EXPECT_EQ(Rgb(frame.At(0, 0)), "0,255,0");
        EXPECT_EQ(Rgb(frame.At(c.area.w - 1, c.area.h - 1)), "0,255,0");
    }
}

TEST_F(RenderSystemTest, ZeroSizedWindowsDrawWithoutFailing) {
    // The constructor raises the zero size to 1 by 1, so a window still opens.
    RenderSystem& system = System({0, 0, true});
    MakeCamera();
    MakeSquare("Square", {0, 0}, 1, {1, 0, 0});
    runtime.Frame(kTestFrame);
    SDL_SetWindowSize(system.native().window, 0, 0);
    SDL_PumpEvents();
    runtime.Frame(kTestFrame);
    // Screen keeps its last real size when the area collapses, so it stays above zero whatever
    // became of the window.
    EXPECT_GT(Screen::width(), 0);
    EXPECT_GT(Screen::height(), 0);
    // The result is ignored because there may be nothing to capture; the call only has to return.
    system.SaveScreenshot((std::filesystem::temp_directory_path() / "kerfwell_zero.png").string());
}

// A small scene with every kind of drawing, written to the test temporary folder as render_showcase.png.
TEST_F(RenderSystemTest, ShowcaseSceneRendersThroughAnUpsideDownCamera) {
    System({270, 480, true});
    Camera* camera = MakeCamera(10);
    camera->setBackgroundColor(Color::FromBytes(240, 230, 210));
    // Half a turn flips both axes: world up shows as down, and world left as right.
    camera->transform().setRotation(180);

    // A sprite at the top of the world: upside down it shows at the bottom of the screen.
    SDL_Surface* stripes = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y) {
        SDL_Rect row{0, y, 64, 1};
        // Row 0 is the top of the surface, so the upper half of the picture is red and the lower
        // half blue.
        SDL_FillRect(stripes, &row,
                     y < 32 ? SDL_MapRGBA(stripes->format, 200, 40, 40, 255)
                            : SDL_MapRGBA(stripes->format, 40, 40, 200, 255));
    }
    // The surface passes to the texture, so the test does not free it.
    auto texture = std::make_shared<Texture>(std::make_unique<Texture::Native>(stripes), "stripes");
    GameObject* ball = GameObject::Create("Ball_A");
    ball->transform().setPosition({0, 7});
    auto* sprite = ball->AddComponent<SpriteRenderer>();
    // At 32 texels a unit the picture is 2 units across, or 48 pixels here. Each colour is 24
    // pixels high, so probes 16 pixels from the centre land well inside one.
    sprite->setSprite(Sprite::Create(texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 32));

    // A textured piece below the middle, its picture bound through a property block.
    GameObject* piece = GameObject::Create("Piece");
    piece->transform().setPosition({0, -5});
    auto mesh = std::make_shared<Mesh>("SlicedSpriteMesh");
    mesh->setVertices({{-3, -2}, {3, -2}, {4, 1}, {0, 3}, {-4, 1}});
    mesh->setUV({{0, 0}, {1, 0}, {1, 0.6f}, {0.5f, 1}, {0, 0.6f}});
    mesh->setColors(std::vector<Color>(5, Color::white()));
    // A fan from vertex 0: three triangles cover the five-sided outline.
    mesh->setTriangles({0, 2, 1, 0, 3, 2, 0, 4, 3});
    piece->AddComponent<MeshFilter>()->setMesh(mesh);
    auto* pieceRenderer = piece->AddComponent<MeshRenderer>();
    MaterialPropertyBlock block;
    block.SetTexture("_MainTex", texture);
    pieceRenderer->SetPropertyBlock(block);

    class Caption : public Behaviour {
    public:
        bool DrawsOverlay() const override { return true; }
        void OnDrawOverlay(RenderContext& context) override {
            TextStyle style;
            style.size = 28;
            style.color = Color::black();
            style.horizontal = HorizontalAlign::Center;
            context.DrawText("ステージ 1", style, {0, 400, 270, 60});
        }
    };
    GameObject::Create("Caption")->AddComponent<Caption>();
    auto* iris = GameObject::Create("Iris")->AddComponent<IrisOverlay>();
    iris->setRadius(0.9f);

    runtime.Frame(kTestFrame);
    const std::string path = ::testing::TempDir() + "render_showcase.png";
    ASSERT_TRUE(runtime.GetSystem<RenderSystem>()->SaveScreenshot(path));
    Frame frame(path);
    ASSERT_TRUE(frame.ok());
    ASSERT_EQ(frame.width(), 270);
    // 24 px per unit: the ball at world y 7 lands 168 px below the centre, and the red top of
    // its picture is below the blue bottom once turned over.
    EXPECT_EQ(Rgb(frame.At(135, 240 - 168 - 16)), "200,40,40");
    // The ball's centre is at row 240 - 168 = 72, so this reads row 88, above the centre, where
    // the lower half of the picture now lies.
    EXPECT_EQ(Rgb(frame.At(135, 240 - 168 + 16)), "40,40,200");
    // The piece at world y -5 shows above the centre.
    SDL_Color pieceColor = frame.At(135, 240 + 120);
    EXPECT_NE(Rgb(pieceColor), "240,230,210");
    // Both stripe colours have red and blue adding up to 240, while a piece drawn black would give
    // 0. The background would pass too, which is why the check above excludes it.
    EXPECT_GT(pieceColor.b + pieceColor.r, 200);
    // Caption ink in its band, iris black in the corners, background elsewhere.
    int ink = 0;
    for (int x = 0; x < 270; ++x) {
        for (int y = 400; y < 460; ++y) ink += frame.At(x, y).r < 100 ? 1 : 0;
    }
    EXPECT_GT(ink, 200);
    EXPECT_EQ(Rgb(frame.At(0, 0)), "0,0,0");
    // This is 115 pixels left of the centre, inside the iris but beyond the piece's outline, so
    // only the background may show.
    EXPECT_EQ(Rgb(frame.At(20, 240)), "240,230,210");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The most any channel of any pixel differs between two captures of the same size.
int LargestDifference(const Frame& a, const Frame& b) {
    // The loops use the size of the first capture, so the second must be at least as large. Alpha
    // is not compared.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            SDL_Color p = a.At(x, y), q = b.At(x, y);
            // Uint8 values become int before the subtraction, so 10 - 20 gives -10 and a
            // difference of 10 instead of wrapping round.
            largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    }
    return largest;
}

// The still bottom of the picture is kept and copied instead of drawn: the frames it makes must
// look like those drawn afresh, and a part of it that moves must not leave its old place behind.
TEST_F(RenderSystemTest, KeptStillLayersLookLikeAFreshDrawAndFollowWhatMoves) {
    RenderSystem& system = System();
    MakeCamera();
    // Paper wider than the view with a fine pattern, so any shift or resampling shows.
    std::vector<Color32> pixels;
    // The ranges stay below 256: red reaches at most 249 and so does green. Blue switches between
    // 90 and 200 from texel to texel, so a shift by a single texel changes it by 110.
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 96; ++x)
            pixels.push_back({static_cast<Uint8>(150 + (x * 7) % 100),
                              static_cast<Uint8>(140 + (y * 5) % 110),
                              static_cast<Uint8>((x + y) % 2 ? 200 : 90), 255});
    }
    GameObject* paper = GameObject::Create("Paper");
    auto* paperSprite = paper->AddComponent<SpriteRenderer>();
    // The 96 texels span 11 units and the 128 rows about 14.7, while the view is 5.6 by 10, so
    // paper lies behind every pixel.
    paperSprite->setSprite(Sprite::Create(std::make_shared<Texture>(96, 128, pixels, "paper"),
                                          {0, 0, 96, 128}, {0.5f, 0.5f}, 96.0f / 11.0f));
    paperSprite->setSortingOrder(-10);
    // The square is partly transparent, so the paper under it must come out right as well.
    MeshRenderer* square = MakeSquare("Square", {-1, 1}, 1, Color(0.1f, 0.6f, 0.3f, 0.8f));

    Frame fresh(Capture("kerfwell_layers_fresh.png"));
    ASSERT_TRUE(fresh.ok());
    // The screenshot inside Capture does not touch lastDraw(), so this describes the one frame run
    // so far.
    EXPECT_EQ(system.lastDraw().cachedCommands, 0) << "nothing is kept before the picture has stood still";
    // These unchanged frames give the renderer time to see that the picture stands still and to
    // start keeping it.
    for (int i = 0; i < 4; ++i) runtime.Frame(kTestFrame);
    Frame still(Capture("kerfwell_layers_still.png"));
    EXPECT_GT(system.lastDraw().cachedCommands, 0);
    // A difference of 2 allows for rounding when a layer is copied, while a shift of the pattern
    // would go far beyond it.
    EXPECT_LE(LargestDifference(fresh, still), 2);

    square->transform().setPosition({2, -2});
    Frame moved(Capture("kerfwell_layers_moved.png"));
    EXPECT_GT(LargestDifference(fresh, moved), 40) << "the square's move shows";
    // The square rests at its second place long enough to be kept there, so moving it back would
    // reveal a stale copy.
    for (int i = 0; i < 4; ++i) runtime.Frame(kTestFrame);
    square->transform().setPosition({-1, 1});
    Frame back(Capture("kerfwell_layers_back.png"));
    EXPECT_LE(LargestDifference(fresh, back), 2) << "no trace of the square's other place";

    // A new picture in the paper's texture is drawn, not the kept one.
    for (int i = 0; i < 4; ++i) runtime.Frame(kTestFrame);
    // The sprite, its place and the texture object all stay the same, so only the changed pixels
    // can tell the renderer that the kept picture is out of date.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 96; ++x) paperSprite->sprite()->texture()->SetPixel(x, y, {20, 20, 20, 255});
    Frame repainted(Capture("kerfwell_layers_repainted.png"));
    // The square covers about x 13 to 45 and y 80 to 112, so this pixel shows paper alone.
    EXPECT_EQ(Rgb(repainted.At(80, 150)), "20,20,20");
}

}  // namespace
}  // namespace engine
