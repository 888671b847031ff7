// A busy frame (background, 300 textured pieces, 50 sprites, 30 labels at 540 x 960) through the
// render system, against the same triangles submitted by bare SDL calls, one batched
// SDL_RenderGeometry per texture, on the same renderer. Run under a display (or with
// SDL_RENDER_DRIVER=opengl) for the accelerated renderer; headless it uses the software one.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/affine2.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/render_system_native.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text/font_library.hpp"
#include "engine/render/texture_native.hpp"

namespace {

using namespace engine;

// At 20 to a row these fill 15 rows, and each piece becomes a fan of 10 - 2 = 8 triangles, so the
// pieces alone make 2400 triangles a frame.
constexpr int kPieces = 300;
constexpr int kPieceVertices = 10;
constexpr int kSprites = 50;
constexpr int kLabels = 30;
// Set as the camera's orthographic size and doubled for the background's scale, so changing it
// keeps the two in step.
constexpr float kViewSize = 35.0f;

// Makes an opaque test picture of the given colour with horizontal bands 8 pixels high, filled one
// row at a time.
std::shared_ptr<Texture> Picture(int w, int h, Uint8 r, Uint8 g, Uint8 b, const char* name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        SDL_Rect row{0, y, w, 1};
        // Rows 0 to 7 get shade 200 and rows 8 to 15 get 255, then it repeats. A red of 240
        // becomes 240 * 200 / 255 = 188 in the dark bands; the product is worked out as int, so it
        // does not wrap at 8 bits.
        Uint8 shade = static_cast<Uint8>(200 + 55 * ((y / 8) % 2));
        SDL_FillRect(s, &row, SDL_MapRGBA(s->format, r * shade / 255, g * shade / 255, b * shade / 255, 255));
    }
    return std::make_shared<Texture>(std::make_unique<Texture::Native>(s), name);
}

// Lays the labels out in three columns and ten rows. The last one, i = 29, lands at x = 20 + 2 *
// 170 = 360 and y = 30 + 9 * 90 = 840, still inside 540 x 960. The bare SDL benchmark repeats
// these texts and positions by hand, so a change here has to be made there too.
class Labels : public Behaviour {
public:
    bool DrawsOverlay() const override { return true; }
    void OnDrawOverlay(RenderContext& context) override {
        TextStyle style;
        style.size = 22;
        for (int i = 0; i < kLabels; ++i) {
            context.DrawText(
                i % 3 == 0 ? "ステージ " + std::to_string(i) : "Hearts x" + std::to_string(i), style,
                {static_cast<float>(20 + (i % 3) * 170), static_cast<float>(30 + (i / 3) * 90), 160, 40});
        }
    }
};

// The scene, plus the same geometry kept aside for the bare path.
struct BusyScene {
    // Declared first, so it exists before the constructor body creates any object and is destroyed
    // after the other members.
    Runtime runtime;
    // Points at the system the runtime holds; it is not owned here.
    RenderSystem* system = nullptr;
    std::vector<std::shared_ptr<Texture>> pictures;
    GameObject* labels = nullptr;

    // Builds the world in a fixed layout with no random numbers, so every run draws the same
    // triangles.
    BusyScene() {
        RenderSettings settings;
        settings.headless = std::getenv("DISPLAY") == nullptr;
        settings.resizable = false;
        system = &runtime.GetOrAddSystem<RenderSystem>(settings);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        cam->AddComponent<Camera>()->setOrthographicSize(kViewSize);

        pictures = {Picture(512, 512, 240, 225, 190, "paper"), Picture(256, 256, 200, 150, 90, "wood"),
                    Picture(256, 256, 150, 160, 175, "metal"), Picture(256, 256, 170, 210, 230, "block"),
                    Picture(128, 128, 240, 100, 60, "ballA")};
        GameObject* background = GameObject::Create("Background");
        auto* bg = background->AddComponent<SpriteRenderer>();
        // The whole 512-pixel picture spans 2 * 35 = 70 world units, which gives 512 / 70, about
        // 7.3 pixels to a unit, around a centred pivot.
        bg->setSprite(Sprite::Create(pictures[0], {0, 0, 512, 512}, {0.5f, 0.5f}, 512 / (2 * kViewSize)));
        // Below every other order in the scene. The bare benchmark also finds the background by
        // its negative order, so no other sprite may have one.
        bg->setSortingOrder(-100);

        for (int i = 0; i < kPieces; ++i) {
            GameObject* go = GameObject::Create("Piece");
            // Columns are 1.9 apart and rows 4.3 apart: piece 0 sits at (-18, -32) and piece 299,
            // in column 19 of row 14, at (18.1, 28.2).
            go->transform().setPosition({-18.0f + (i % 20) * 1.9f, -32.0f + (i / 20) * 4.3f});
            go->transform().setRotation(static_cast<float>(i * 37 % 360));
            std::vector<Vector3> outline;
            std::vector<Vector2> uv;
            std::vector<int> triangles;
            for (int k = 0; k < kPieceVertices; ++k) {
                float t = 2.0f * Mathf::PI * k / kPieceVertices;
                // Since 7 leaves 1 when divided by 3, the radius steps through 1.1, 1.35 and 1.6
                // from corner to corner. For i = 0, corners 0 to 3 get 1.1, 1.35, 1.6 and 1.1;
                // other values of i start at another point of the cycle, giving three outlines.
                float radius = 1.1f + 0.25f * ((k * 7 + i) % 3);
                outline.push_back({std::cos(t) * radius, std::sin(t) * radius});
                // Circles the middle of the picture at 0.4, so coordinates stay between 0.1 and
                // 0.9 and never reach its border.
                uv.push_back({0.5f + 0.4f * std::cos(t), 0.5f + 0.4f * std::sin(t)});
                // A fan around corner 0: k = 2 adds {0, 2, 1}, k = 3 adds {0, 3, 2}, up to {0, 9,
                // 8}. The first two corners alone make no triangle.
                if (k >= 2) triangles.insert(triangles.end(), {0, k, k - 1});
            }
            auto mesh = std::make_shared<Mesh>("SlicedSpriteMesh");
            mesh->setVertices(outline);
            mesh->setUV(uv);
            mesh->setTriangles(triangles);
            go->AddComponent<MeshFilter>()->setMesh(mesh);
            auto* renderer = go->AddComponent<MeshRenderer>();
            MaterialPropertyBlock block;
            // Picture and sorting order both follow i % 3, so pieces of one order share one
            // texture. The bare benchmark depends on this when it draws each order with a single
            // call.
            block.SetTexture("_MainTex", pictures[1 + i % 3]);
            renderer->SetPropertyBlock(block);
            renderer->setSortingOrder(i % 3);
        }
        for (int i = 0; i < kSprites; ++i) {
            GameObject* go = GameObject::Create("Ball");
            go->transform().setPosition({-17.0f + (i % 10) * 3.8f, 20.0f + (i / 10) * 3.0f});
            auto* sprite = go->AddComponent<SpriteRenderer>();
            // All balls use the same picture, which lets the bare benchmark submit them together;
            // 128 pixels at 64 to a unit make them 2 units wide.
            sprite->setSprite(Sprite::Create(pictures[4], {0, 0, 128, 128}, {0.5f, 0.5f}, 64));
            // Above the pieces, whose orders run from 0 to 2.
            sprite->setSortingOrder(10);
        }
        labels = GameObject::Create("Labels");
        labels->AddComponent<Labels>();
    }
};

// Built on first use and shared by the benchmarks here, so a change one of them makes to the
// scene, such as turning the pieces or hiding the labels, is still there for the next unless it is
// undone.
BusyScene& Scene() {
    static BusyScene scene;
    return scene;
}

// Waits for the renderer to finish, so a frame's time includes its rasterising.
void Finish(SDL_Renderer* renderer) {
    // Reading a pixel back forces SDL to flush its queued commands and wait for the result. One
    // pixel is enough, and it keeps the copy itself cheap; the pitch of 4 is the size of one
    // RGBA32 pixel in bytes.
    Uint32 pixel;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

// Argument 1 draws the frame with its labels and 0 without them, so the difference between the two
// figures is the cost of text.
void BM_BusyFrameRenderSystem(benchmark::State& state) {
    BusyScene& scene = Scene();
    scene.labels->SetActive(state.range(0) != 0);
    for (auto _ : state) {
        scene.system->Draw();
        Finish(scene.system->native().renderer);
    }
    // The scene is shared, so the labels go back on for whatever runs next.
    scene.labels->SetActive(true);
    state.SetLabel(scene.system->rendererName() + (state.range(0) ? "" : ", no text"));
}
BENCHMARK(BM_BusyFrameRenderSystem)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same frame while every piece turns a little each frame, as pieces do while they fall: only
// the still background can be kept from one frame to the next.
void BM_BusyFrameRenderSystemMoving(benchmark::State& state) {
    BusyScene& scene = Scene();
    // Gathered before the timed loop, so the search and its casts are not measured. The test for
    // MeshRenderer leaves out the background and the balls.
    std::vector<Transform*> pieces;
    for (Renderer* r : Renderer::all()) {
        if (dynamic_cast<MeshRenderer*>(r)) pieces.push_back(&r->transform());
    }
    float turn = 0.0f;
    for (auto _ : state) {
        // The counter climbs by 0.5 to 10.5 and then drops to -10. Pieces turn by +0.5 for the 21
        // frames where it is above zero and by -0.5 for the 21 frames from -10 to 0, so they swing
        // 10.5 degrees and come back every 42 frames instead of drifting away.
        turn = turn > 10.0f ? -10.0f : turn + 0.5f;
        for (Transform* piece : pieces) piece->setRotation(piece->rotation() + (turn > 0 ? 0.5f : -0.5f));
        scene.system->Draw();
        Finish(scene.system->native().renderer);
    }
    state.SetLabel(scene.system->rendererName());
}
BENCHMARK(BM_BusyFrameRenderSystemMoving)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same world, mapped and submitted by hand: one SDL_RenderGeometry per texture in draw
// order, the labels as textures rendered once.
void BM_BusyFrameBareSdl(benchmark::State& state) {
    // Collects the same objects from the shared scene once, outside the timing. The timed loop
    // then only maps vertices, fills the batches and submits them.
    BusyScene& scene = Scene();
    SDL_Renderer* sdl = scene.system->native().renderer;
    SDL_Rect area = scene.system->native().screenArea;
    Camera* camera = Camera::main();

    // Borrows its pointers: the scene's objects own the transform and mesh and must outlive the
    // benchmark. The matrix starts empty and is filled again each frame.
    struct Piece {
        const Transform* transform;
        Affine2 toScreen;
        const Mesh* mesh;
        SDL_Texture* texture;
        int order;
    };
    std::vector<Piece> pieces;
    std::vector<const SpriteRenderer*> sprites;
    const SpriteRenderer* background = nullptr;
    for (Renderer* r : Renderer::all()) {
        if (auto* mesh = dynamic_cast<MeshRenderer*>(r)) {
            MaterialPropertyBlock block;
            mesh->GetPropertyBlock(block);
            pieces.push_back({&mesh->transform(),
                              {},
                              mesh->gameObject().GetComponent<MeshFilter>()->mesh().get(),
                              BindTexture(*block.GetTexture("_MainTex"), sdl),
                              mesh->sortingOrder()});
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) {
            // The only negative order in the scene is the background's -100; the balls have 10.
            if (sprite->sortingOrder() < 0) {
                background = sprite;
            } else {
                sprites.push_back(sprite);
            }
        }
    }
    // SDL_ttf counts its initialisations, so the TTF_Quit at the end cancels just this one.
    TTF_Init();
    TTF_Font* latin = TTF_OpenFont(FontLibrary::defaultPrimary().c_str(), 22);
    // Every third label is Japanese and is rendered with this second font, since a bare TTF call
    // draws a string from the one font it is given.
    TTF_Font* kana = TTF_OpenFont(FontLibrary::defaultFallback().c_str(), 22);
    std::vector<std::pair<SDL_Texture*, SDL_Rect>> labels;
    for (int i = 0; i < kLabels; ++i) {
        std::string text = i % 3 == 0 ? "ステージ " + std::to_string(i) : "Hearts x" + std::to_string(i);
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(i % 3 == 0 ? kana : latin, text.c_str(), {255, 255, 255, 255});
        // Label positions are measured up from the bottom, while SDL measures down from the top.
        // The 70 is the lowest label's offset of 30 plus its height of 40, so with a 960-high area
        // at y = 0 the first row starts at 890.
        SDL_Rect where{area.x + 20 + (i % 3) * 170, area.y + area.h - (70 + (i / 3) * 90), s->w, s->h};
        labels.emplace_back(SDL_CreateTextureFromSurface(sdl, s), where);
        // The texture has its own copy of the pixels, so the surface can go at once.
        SDL_FreeSurface(s);
    }

    // Kept across frames: clearing them keeps their capacity, so after the first frame the loop
    // hardly allocates.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Turns y over and adds the offset of the drawing area: y = 0 becomes its bottom edge.
    auto toOutput = [&](Vector2 p) { return SDL_FPoint{area.x + p.x, area.y + area.h - p.y}; };
    // Submits all that has gathered as one call with one texture, then empties both lists. It must
    // run before geometry with another texture is added; with nothing gathered it makes no call.
    auto flush = [&](SDL_Texture* texture) {
        if (!indices.empty()) {
            SDL_RenderGeometry(sdl, texture, vertices.data(), static_cast<int>(vertices.size()),
                               indices.data(), static_cast<int>(indices.size()));
        }
        vertices.clear();
        indices.clear();
    };
    auto addSprite = [&](const SpriteRenderer* sprite) {
        Affine2 m = camera->WorldToScreenMatrix() * Affine2::LocalToWorld(sprite->transform());
        Rect b = sprite->sprite()->bounds();
        int base = static_cast<int>(vertices.size());
        const Vector2 corners[4] = {b.min(), {b.xMax(), b.y}, b.max(), {b.x, b.yMax()}};
        // Corners run from bottom left round to top left. SDL's texture v grows downwards, so the
        // bottom corners take v = 1. The coordinates cover the whole texture, which fits only
        // sprites cut from a full picture, as all of these are.
        const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k)
            vertices.push_back({toOutput(m.Apply(corners[k])), {255, 255, 255, 255}, uv[k]});
        // Indices count from the start of the shared list, so they are shifted by base: a second
        // sprite starts at 4 and adds 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };

    for (auto _ : state) {
        // The renderer is shared with the render system, and a clip rectangle left on it would cut
        // the geometry below.
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        // Flushed by itself and first, since it has its own texture and lies under everything.
        addSprite(background);
        flush(BindTexture(*background->sprite()->texture(), sdl));
        // Worked out anew each frame although nothing moves, so the cost of mapping counts in this
        // figure too.
        for (Piece& piece : pieces)
            piece.toScreen = camera->WorldToScreenMatrix() * Affine2::LocalToWorld(*piece.transform);
        // One pass and one flush for each order, lowest first. The texture kept is that of the
        // last matching piece, which is right only while an order never mixes textures.
        for (int order = 0; order < 3; ++order) {
            SDL_Texture* texture = nullptr;
            for (const Piece& piece : pieces) {
                if (piece.order != order) continue;
                texture = piece.texture;
                // Mesh indices start at 0 for each piece, so the second piece of a batch, with
                // base 10, turns {0, 2, 1} into 10, 12, 11.
                int base = static_cast<int>(vertices.size());
                const auto& positions = piece.mesh->vertices();
                for (size_t k = 0; k < positions.size(); ++k) {
                    // The mesh's v grows upwards and SDL's downwards, hence the 1 - v below.
                    Vector2 uv = piece.mesh->uv()[k];
                    vertices.push_back({toOutput(piece.toScreen.Apply(positions[k])),
                                        {255, 255, 255, 255},
                                        {uv.x, 1 - uv.y}});
                }
                for (int index : piece.mesh->triangles()) indices.push_back(base + index);
            }
            flush(texture);
        }
        for (const SpriteRenderer* sprite : sprites) addSprite(sprite);
        // The first ball's texture stands for all of them, so the list must not be empty.
        flush(BindTexture(*sprites.front()->sprite()->texture(), sdl));
        for (auto& [texture, where] : labels) SDL_RenderCopy(sdl, texture, nullptr, &where);
        SDL_RenderPresent(sdl);
        Finish(sdl);
    }
    // Only what was made here is released; the renderer and the pictures' textures belong to the
    // scene.
    for (auto& label : labels) SDL_DestroyTexture(label.first);
    TTF_CloseFont(latin);
    TTF_CloseFont(kana);
    TTF_Quit();
    state.SetLabel(scene.system->rendererName());
}
BENCHMARK(BM_BusyFrameBareSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
