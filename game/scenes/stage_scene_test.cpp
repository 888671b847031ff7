/*
 * Builds stage scenes from short JSON texts and checks the objects, layers, joints and motion that
 * come out. A text goes through ParseStageFile into BuildStageScene inside a registered scene
 * callback, which runs when the scene is loaded. The tests then look objects up by path or by
 * position in the list of placed ones, and those about motion step the runtime frame by frame.
 * Records are written balls first, then axles, then shapes, so that list indexes match record
 * numbers.
 */
#include "game/scenes/stage_scene.hpp"
#include "game/scenes/content_folder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/fixed_joint2d.hpp"
#include "engine/physics/hinge_joint2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "game/editor/obj_info.hpp"
#include "game/editor/object_templates.hpp"
#include "game/editor/stage_file.hpp"
#include "game/slicing/cleaver2d.hpp"
#include "game/slicing/rod_script.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using nlohmann::json;

// The two balls, shapes -1 and -2, which take indexes 0 and 1, so a record appended after them
// starts at index 2. A record holds shape index, x, y, rotation, draw order, motor speed, weight,
// layer, and x and y scale.
constexpr const char* kBalls = "[-1, -5, 20, 0, 1, 0, 1, 1, 2, 2], [-2, 5, 20, 0, 2, 0, 1, 1, 2, 2]";

std::string Stage(const std::string& objects) {
    return R"({"format": 1, "possibleCut": 3, "objects": [)" + objects + "]}";
}

class StageSceneTest : public engine::RuntimeTest {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    // Opens the stage scene "12" built from the text, as the game opens a stage.
    void Open(const std::string& text) {
        // The text is captured by value because the callback outlives this call's parameter.
        runtime.RegisterScene("12",
                              [text](engine::Scene&) { BuildStageScene(ParseStageFile(text, "12.json")); });
        ASSERT_TRUE(runtime.LoadScene("12"));
        // This frame already moves loose objects a little, so a test that compares exact positions
        // has to load its scene without Open.
        runtime.Frame(engine::kTestFrame);
    }
    // Lists objects container by container, and in file order within each. A record's index here
    // therefore differs from its place in the file if an axle is written after a shape or a record
    // was left out.
    static std::vector<GameObject*> Placed() {
        std::vector<GameObject*> placed;
        for (const char* container :
             {"StageObjects/Balls", "StageObjects/Axes", "StageObjects/PhysicsObjects"}) {
            GameObject* found = GameObject::Find(container);
            if (!found) continue;
            for (engine::Transform* child : found->transform().children())
                placed.push_back(&child->gameObject());
        }
        return placed;
    }
    // Throws when the index is past the end, so a record that failed to build stops the test
    // instead of yielding a null pointer.
    static GameObject* PlacedAt(size_t index) { return Placed().at(index); }
};

TEST_F(StageSceneTest, ProvidesWhatStagePlayExpects) {
    Open(Stage(kBalls));
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject().tag(), "MainCamera");
    EXPECT_EQ(camera->orthographicSize(), 35.0f);
    EXPECT_EQ(camera->transform().position().z, -10.0f);
    ASSERT_NE(GameObject::Find("Canvas"), nullptr);
    EXPECT_NE(GameObject::Find("Canvas")->GetComponent<engine::Canvas>(), nullptr);
    ASSERT_NE(GameObject::Find("UnderEdge"), nullptr);
    // The camera sits at y = 0 with a half height of 35, so the view ends at -35. The trigger's
    // centre at -36 with a height of 2 puts its top exactly there.
    EXPECT_LT(GameObject::Find("UnderEdge")->transform().position().y, -35.0f);
    EXPECT_NE(GameObject::Find("BackGround"), nullptr);
    EXPECT_NE(GameObject::Find("StageObjects/Balls/Ball_A"), nullptr);
    EXPECT_NE(GameObject::Find("StageObjects/Balls/Ball_B"), nullptr);
    // The guide waits hidden, its dots and line in the order the stage play manager takes them.
    EXPECT_EQ(GameObject::Find("Guide"), nullptr);
    bool guide = false;
    // Find passes over inactive objects, so the hidden guide has to be picked out of the full
    // list, which includes them.
    for (GameObject* object : engine::AllGameObjects(true)) {
        if (object->name() != "Guide" || object->transform().parent()) continue;
        guide = true;
        EXPECT_FALSE(object->activeSelf());
        ASSERT_EQ(object->transform().childCount(), 3);
        EXPECT_EQ(object->transform().GetChild(2)->gameObject().name(), "Line");
    }
    EXPECT_TRUE(guide);
}

TEST_F(StageSceneTest, ALayoutReadsBackAsItWasWritten) {
    // Ordered balls, axles, shapes to match Placed. The values differ between records so that
    // swapped fields show up, and 0.1f is widened to a double so the expected number already
    // carries the float's rounding.
    const std::vector<ObjRecord> layout = {
        {-1, -5, 20, 0, 1, 0, 1, 1, 2, 2},
        {-2, 5, 20, 0, 2, 0, 1, 1, 2, 2},
        {0, -3, 5, 0, 9, 0, 1, 1, 1, 1},
        {1, 6, 5, 0, 8, -90, 1, 2, 1, 1},
        {10, static_cast<double>(0.1f), 5, 330, 3, 0, 2, 1, 1.5, 1},
        {38, 4, -8, 45, 7, 0, 3, 2, 2, 3},
        {36, 0, -25, 0, 0, 0, 1, 1, 1, 1},
    };
    json text = {{"format", 1}, {"possibleCut", 3}, {"objects", Utility::DoubleArrayListToArrayList(layout)}};
    // The shapes wake joined, so the layout is taken before a step can move them.
    runtime.RegisterScene("12",
                          [&](engine::Scene&) { BuildStageScene(ParseStageFile(text.dump(), "12.json")); });
    ASSERT_TRUE(runtime.LoadScene("12"));

    const std::vector<GameObject*> placed = Placed();
    ASSERT_EQ(placed.size(), layout.size());
    for (size_t i = 0; i < layout.size(); ++i) {
        const ObjRecord written = placed[i]->GetComponent<ObjInfo>()->GetObjInfoByDoubleArray();
        for (size_t field = 0; field < written.size(); ++field) {
            EXPECT_NEAR(written[field], layout[i][field], 1e-4)
                << "record " << i << ", " << kRecordFieldNames[field];
        }
    }
}

TEST_F(StageSceneTest, AnObjectTurnedBackwardsIsWrittenTurnedForwards) {
    Open(Stage(std::string(kBalls) + ", [10, 0, 0, -30, 0, 0, 1, 1, 1, 1]"));
    // A full turn is added to the negative angle: -30 + 360 = 330.
    EXPECT_NEAR(PlacedAt(2)->GetComponent<ObjInfo>()->GetObjInfoByDoubleArray()[3], 330.0, 1e-4);
}

TEST_F(StageSceneTest, BackLayerObjectsAreGreyAndMissTheFrontOnes) {
    Open(Stage(std::string(kBalls) + ", [10, 0, 0, 0, 0, 0, 1, 2, 1, 1], [10, 0, 3, 0, 0, 0, 1, 1, 1, 1]"));
    GameObject* back = PlacedAt(2);
    GameObject* front = PlacedAt(3);
    EXPECT_EQ(back->layer(), kBackLayer);
    EXPECT_EQ(back->GetComponent<ObjInfo>()->LayerIndex, 2);
    EXPECT_EQ(back->GetComponent<engine::SpriteRenderer>()->color(),
              engine::Color(0.65f, 0.65f, 0.65f, 1.0f));
    EXPECT_EQ(front->layer(), kFrontLayer);
    EXPECT_EQ(front->GetComponent<engine::SpriteRenderer>()->color(), engine::Color::white());
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(kFrontLayer, kBackLayer));
    // Just the front and back pair is ignored. The balls are on layer 0, so they still meet
    // back-layer objects.
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(0, kBackLayer));
    // The balls keep their own layer whatever the record says.
    EXPECT_EQ(PlacedAt(0)->layer(), 0);
}

TEST_F(StageSceneTest, ABrokenFileStillOpensWithWhatCouldBeRead) {
    engine::LogCapture log;
    Open(
        Stage("[-1, -5, 20, 0, 1, 0, 1, 1, 2, 2], [4, 0, 0, 0, 0, 0, 1, 1, 1, 1], [10, 0, 1e40, 0, 0, 0, 1, "
              "1, 1, 1], "
              "[12, 0, 0, 0, 0, 0, 1, 1, 1, 1]"));
    EXPECT_NE(engine::Camera::main(), nullptr);
    EXPECT_NE(GameObject::Find("Canvas"), nullptr);
    // Two of the four records survive: ball A and shape 12. Shape 4 has no template, and 1e40 is
    // beyond the range of a float.
    ASSERT_EQ(Placed().size(), 2u);
    EXPECT_EQ(PlacedAt(1)->name(), "WoodDisc");
    // Records are counted from 0 in the message, so the second one is "record 1".
    EXPECT_TRUE(log.Contains(
        "12.json: objects, record 1, field \"shape index\": 4 has no template; the record is left out"));
    EXPECT_TRUE(
        log.Contains("12.json: no \"Ball_B\" (shape -2) among the objects; the stage cannot be cleared"));
}

TEST_F(StageSceneTest, APlankOnAPivotSwingsDownAndStaysPinned) {
    // The plank's left end lies over the pivot; a second plank nearby covers no pivot.
    Open(Stage(std::string(kBalls) + ", [0, 0, 0, 0, 5, 0, 1, 1, 1, 1], [10, 2.5, 0, 0, 0, 0, 1, 1, 1, 1], "
                                     "[10, -12, 0, 0, 0, 0, 1, 1, 1, 1]"));
    GameObject* pivot = PlacedAt(2);
    GameObject* hung = PlacedAt(3);
    GameObject* loose = PlacedAt(4);
    EXPECT_EQ(hung->GetComponent<RodScript>()->AxisRigs.size(), 1u);
    EXPECT_TRUE(loose->GetComponent<RodScript>()->AxisRigs.empty());
    EXPECT_NE(pivot->GetComponent<engine::HingeJoint2D>(), nullptr);

    Frames(240);
    const engine::Vector3 centre = hung->transform().position();
    // The plank's centre starts 2.5 to the right of the pivot at the origin. A pinned plank keeps
    // that distance while it swings, so the check holds at whatever angle it has reached.
    EXPECT_NEAR(std::hypot(centre.x, centre.y), 2.5f, 0.2f);
    EXPECT_LT(centre.y, -1.5f) << "the plank should hang below its pivot";
    EXPECT_LT(loose->transform().position().y, -30.0f) << "the plank without a pivot falls";
}

TEST_F(StageSceneTest, AShapeOnAMotorAxleTurnsWithIt) {
    Open(Stage(std::string(kBalls) + ", [1, 0, 0, 0, 5, 90, 1, 1, 1, 1], [10, 0, 0, 0, 0, 0, 1, 1, 1, 1]"));
    EXPECT_NE(PlacedAt(2)->GetComponent<engine::FixedJoint2D>(), nullptr);
    Frames(60);
    // Brings the angle into 0 to 360 so that equal directions compare equal: -270 becomes 90.
    const float turned = std::fmod(PlacedAt(3)->transform().rotation() + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 90.0f, 10.0f);
    EXPECT_NEAR(PlacedAt(3)->transform().position().y, 0.0f, 0.2f);
}

TEST_F(StageSceneTest, ABallRollsOffAThirtyDegreeSlopeInAboutASecond) {
    // A 6-unit slope falling to the right as static scenery; the ball starts at its top end.
    const float rise = 3.0f * std::sin(30.0f * 3.14159265f / 180.0f);
    const float run = 3.0f * std::cos(30.0f * 3.14159265f / 180.0f);
    // With a rise of 1.5 and a run of about 2.6, the ball starts near (-2.1, 3.0), just above the
    // slope's upper end. An angle of 330 tilts the box down to the right.
    Open(Stage("[-1, " + std::to_string(-run + 0.5f) + ", " + std::to_string(rise + 1.5f) +
               ", 0, 1, 0, 1, 1, 2, 2], [-2, 15, 30, 0, 2, 0, 1, 1, 2, 2], "
               "[36, 0, 0, 330, 0, 0, 1, 1, 6, 0.4]"));
    GameObject* ball = PlacedAt(0);
    int frames = 0;
    // The ball is off the slope once it passes the right end at about x = 2.6. The cap of 300 ends
    // the loop for a stuck ball, which then fails the upper limit below.
    while (ball->transform().position().x < run && frames < 300) {
        runtime.Frame(engine::kTestFrame);
        ++frames;
    }
    EXPECT_GT(frames, 30);
    EXPECT_LT(frames, 90);
}

// Ball A on a long plank held by two pivots, ball B on the ground below.
constexpr const char* kPlankOverGround = R"({
  "format": 1, "possibleCut": 3, "fadeFragments": false, "isFirstScene": true,
  "objects": [
    [-1, 0, 8, 0, 10, 0, 1, 1, 2, 2],
    [-2, 0, -9.75, 0, 11, 0, 1, 1, 2, 2],
    [0, -4.5, 6.5, 0, 6, 0, 1, 1, 1, 1],
    [0, 4.5, 6.5, 0, 7, 0, 1, 1, 1, 1],
    [11, 0, 6.5, 0, 5, 0, 1, 1, 1, 1],
    [36, 0, -12, 0, 0, 0, 1, 1, 20, 2.5]
  ],
  "hint": [[-1, 3, 1, 10]],
  "solution": [{"press": 30, "release": 60, "from": [-1, 3], "to": [1, 10]}]
})";

TEST_F(StageSceneTest, AHeldPlankKeepsTheBallUntilItIsCut) {
    const StageFile file = ParseStageFile(kPlankOverGround, "plank");
    ASSERT_FALSE(file.hadProblems);
    ASSERT_EQ(file.solution.size(), 1u);
    runtime.RegisterScene("1", [&file](engine::Scene&) { BuildStageScene(file); });
    ASSERT_TRUE(runtime.LoadScene("1"));
    Frames(file.solution[0].release);
    GameObject* ballA = GameObject::Find("StageObjects/Balls/Ball_A");
    GameObject* ballB = GameObject::Find("StageObjects/Balls/Ball_B");
    EXPECT_GT(ballA->transform().position().y, 7.0f) << "the uncut plank holds the ball";

    std::vector<Cleaver2DSliceInfo> cut;
    // The cut from (-1, 3) to (1, 10) crosses the plank's height of 6.5 at x = 0, midway between
    // the pivots at -4.5 and 4.5. Each half is then held at one point and swings down, letting the
    // ball through.
    Cleaver2D::SliceAllSprites(file.solution[0].from, file.solution[0].to, true, cut);
    EXPECT_EQ(cut.size(), 1u);
    // The smallest distance is kept because the balls may part again after they meet. Each has a
    // radius of 1, so touching means 2, and the limit below leaves 0.05 of slack.
    float closest = 1e9f;
    for (int frame = 0; frame < 180; ++frame) {
        runtime.Frame(engine::kTestFrame);
        closest = std::min(
            closest, engine::Vector2::Distance(ballA->transform().position(), ballB->transform().position()));
    }
    EXPECT_LT(closest, 2.05f) << "ball A falls onto ball B";
}

TEST_F(StageSceneTest, OnlyStagesWithAFileAreRegistered) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "kerfwell_stage_scene_test";
    std::filesystem::create_directories(root / "stages");
    for (const char* name : {"1", "7", "121"})
        std::ofstream(root / "stages" / (std::string(name) + ".json")) << Stage(kBalls);
    engine::Resources::SetContentRoot(root.string());
    // Stages 1 and 7 count. 121 has a file too, but registration stops at 120.
    EXPECT_EQ(RegisterStageScenes(runtime), 2);
    EXPECT_TRUE(runtime.IsSceneRegistered("7"));
    EXPECT_FALSE(runtime.IsSceneRegistered("2"));
    EXPECT_FALSE(runtime.IsSceneRegistered("121"));
    // The stage file is read here, at load and not at registration, so the folder must stay until
    // this is done.
    ASSERT_TRUE(runtime.LoadScene("7"));
    EXPECT_NE(GameObject::Find("StageObjects/Balls/Ball_B"), nullptr);
    std::filesystem::remove_all(root);
}

TEST_F(StageSceneTest, ABuiltStageRendersItsBallsOverThePaper) {
    engine::Resources::SetContentRoot(ContentFolder());
    runtime.GetOrAddSystem<engine::RenderSystem>(engine::RenderSettings{90, 160, true});
    Open(Stage("[-1, -10, 0, 0, 1, 0, 1, 1, 4, 4], [-2, 10, 0, 0, 2, 0, 1, 1, 4, 4]"));
    const std::string shot = (std::filesystem::temp_directory_path() / "kerfwell_stage_scene.png").string();
    ASSERT_TRUE(engine::RenderSystem::Current()->SaveScreenshot(shot));
    const std::shared_ptr<engine::Texture> frame = engine::Texture::Load(shot);
    ASSERT_FALSE(frame->isPlaceholder());
    // Screen x for a world x at y = 0; the view is 70 units tall on 160 pixels.
    const auto pixel = [&frame](float worldX) {
        // One world unit is 160 / 70, about 2.29 pixels, and x = 0 falls on column 45 of 90. A
        // ball at x = 10 is sampled at column 67, and row 80 is the middle of the picture.
        return frame->GetPixel(static_cast<int>(45.0f + worldX * 160.0f / 70.0f), 80);
    };
    const engine::Color32 paper = pixel(0.0f);
    const engine::Color32 ballA = pixel(-10.0f);
    const engine::Color32 ballB = pixel(10.0f);
    std::filesystem::remove(shot);
    EXPECT_GT(paper.r, 200);
    EXPECT_GT(paper.g, 200);
    // Channels are compared with each other rather than with exact colours, so shading in the ball
    // pictures does not matter.
    EXPECT_GT(ballA.r, ballA.b + 60) << "ball A is warm red-orange";
    EXPECT_GT(ballB.g, ballB.r + 40) << "ball B is teal";
}

}  // namespace
}  // namespace game
