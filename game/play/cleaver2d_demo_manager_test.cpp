/*
 * Plays a stage built in code through simulated presses, moves and releases and checks what the
 * manager makes of them: cuts counted, time slowed, pieces tidied, panels shown, sounds played.
 * The fixture's fields are copied into the manager while the scene is built, so a test sets them,
 * calls LoadStage, then adds its boxes and drags across them. Boxes are mostly held through
 * engine::Ref, which turns false once the object is destroyed, so a false box means that a cut
 * replaced it. Prefabs, screen size and preferences that the manager reads at its start must also
 * be in place before LoadStage.
 */
#include "game/play/cleaver2d_demo_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/play/colorful_ball.hpp"
#include "game/play/tutorial.hpp"
#include "game/save/player_data.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/shell/game_speed.hpp"
#include "game/shell/se_manager.hpp"
#include "game/shell/sound_prefabs.hpp"
#include "game/slicing/fade_and_destroy.hpp"
#include "game/slicing/rod_script.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/stage_rig.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;

// Compares whole names. The pieces of a cut carry the old name with a digit added, so the pieces
// of "Box0" do not count as "Box0".
int CountNamed(const std::string& name) {
    const std::vector<GameObject*> all = engine::AllGameObjects(true);
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](GameObject* o) { return o->name() == name; }));
}

// A stage scene "1" built in code: camera, canvas, the guide and the manager, whose scene values
// the test picks before loading it.
class Cleaver2DDemoManagerTest : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        runtime.SetBuildList(SceneList());
        runtime.RegisterScene("1", [this](engine::Scene&) { BuildStage(); });
    }
    void TearDown() override {
        // Undoes the sizes set by the tall-screen cases, which would otherwise decide the camera
        // and bar of later tests.
        engine::Screen::SetSize(540, 960);
        engine::PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }

    void BuildStage() {
        GameObject* guide = BuildStageRig(withCanvas);

        manager = GameObject::Create("Manager")->AddComponent<Cleaver2DDemoManager>();
        // These values must be set inside the scene's build function: the manager wakes when the
        // build is complete and reads them then.
        manager->possibleCount = budget;
        manager->inputSupporter = guide;
        manager->m_FadeFragments = fadeFragments;
        manager->inEditor = inEditor;
        manager->isClearedScene = isClearedScene;
    }

    // The one frame after the load brings the stage to its running state before the test adds
    // anything to it.
    void LoadStage() {
        engine::SceneManager::LoadScene("1");
        runtime.Frame(engine::kTestFrame);
    }

    // A cuttable box as a stage places it, weightless so it stays where the test put it.
    GameObject* Box(const std::string& name, Vector2 position, bool kinematic = false) {
        // The box reaches one unit from its centre each way, so a level drag from x -5 to 5 at the
        // box's own height crosses it completely.
        GameObject* object = Cuttable(name, position, kinematic);
        object->AddComponent<engine::BoxCollider2D>()->setSize({2, 2});
        return object;
    }
    // Counter-clockwise, its notch the upper right quarter.
    GameObject* LShape(const std::string& name, Vector2 position) {
        // The lower half is full width and the upper half only the left side, so a level line
        // below the centre passes under the notch through the whole width.
        GameObject* object = Cuttable(name, position, false);
        object->AddComponent<engine::PolygonCollider2D>()->setPoints(
            {{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}});
        return object;
    }
    GameObject* Cuttable(const std::string& name, Vector2 position, bool kinematic) {
        GameObject* object = GameObject::Create(name);
        object->transform().setLocalPosition(position);
        auto* body = object->AddComponent<engine::Rigidbody2D>();
        body->setGravityScale(0.0f);
        body->setIsKinematic(kinematic);
        auto* sprite = object->AddComponent<engine::SpriteRenderer>();
        auto texture = engine::Texture::Placeholder();
        // Pixels per unit is half the texture's width, which makes the sprite 2 units wide
        // whatever the texture: 64 pixels would give 32 per unit. That matches the 2 by 2
        // collider.
        sprite->setSprite(engine::Sprite::Create(
            texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
            {0.5f, 0.5f}, texture->width() / 2.0f));
        object->AddComponent<RodScript>();
        return object;
    }

    // Press, one held frame at `held`, release at `released`.
    void Drag(Vector3 from, Vector3 held, Vector3 released) {
        // The move in the middle is the held frame that sets OkDuration. Without it the release
        // would be a tap and cut nothing.
        PointerAt(InputEvent::Type::PointerDown, from);
        PointerAt(InputEvent::Type::PointerMove, held);
        PointerAt(InputEvent::Type::PointerUp, released);
    }

    engine::TestFolder folder;
    Cleaver2DDemoManager* manager = nullptr;
    int budget = 3;
    bool withCanvas = true;
    bool fadeFragments = false;
    bool inEditor = false;
    bool isClearedScene = false;
};

// --- Cut budget ---

class CutBudget : public Cleaver2DDemoManagerTest, public ::testing::WithParamInterface<int> {};

// Uses the budget up one box at a time, then checks that the next drag leaves its box whole, and
// that one added cut allows exactly one more.
TEST_P(CutBudget, UsedUpBudgetRefusesTheNextReleaseUntilCutsAreAdded) {
    budget = GetParam();
    LoadStage();
    ASSERT_EQ(manager->totalOpportunities, budget);

    for (int cut = 1; cut <= budget; ++cut) {
        // Gives each cut a row of its own: 22, 14 and 6 for a budget of 3. Rows 8 apart keep a
        // drag away from the boxes of earlier cuts.
        const float y = 30.0f - 8.0f * cut;
        engine::Ref<GameObject> box = Box("Box" + std::to_string(cut), {0, y});
        ASSERT_TRUE(manager->isCutEnable) << "before cut " << cut;
        DragAt({-5, y, 0}, {5, y, 0});
        EXPECT_FALSE(box) << "cut " << cut;
        EXPECT_EQ(manager->possibleCount, budget - cut);
        // Once a cut has been counted, curOpportunities follows possibleCount; before the first
        // one it is still 0.
        EXPECT_EQ(manager->curOpportunities, budget - cut);
    }
    EXPECT_FALSE(manager->isCutEnable);

    engine::LogCapture log;
    // Placed well below the rows used so far. The same box serves for the refused drag and for the
    // one after the added cut, so only the budget differs between the two.
    engine::Ref<GameObject> spared = Box("Spared", {0, -20});
    DragAt({-5, -20, 0}, {5, -20, 0});
    EXPECT_TRUE(spared);
    EXPECT_EQ(log.Count("cut enable じゃない"), 1);
    EXPECT_EQ(manager->possibleCount, 0);

    // A rewarded cut re-enables cutting without raising the high-water mark.
    manager->RefreshCutCount(1);
    EXPECT_EQ(manager->possibleCount, 1);
    // The single added cut does not exceed the mark, even with a budget of 1, so the mark stays.
    EXPECT_EQ(manager->totalOpportunities, budget);
    DragAt({-5, -20, 0}, {5, -20, 0});
    EXPECT_FALSE(spared);
    EXPECT_EQ(manager->possibleCount, 0);
    EXPECT_FALSE(manager->isCutEnable);
}

// With 1 the first cut is also the last; with 3 cutting has to stay enabled between cuts.
INSTANTIATE_TEST_SUITE_P(Budgets, CutBudget, ::testing::Values(1, 3));

TEST_F(Cleaver2DDemoManagerTest, AddedCutsRaiseTheHighWaterMarkOnlyAboveIt) {
    budget = 3;
    LoadStage();
    Box("Box", {0, 0});
    DragAt({-5, 0, 0}, {5, 0, 0});
    ASSERT_EQ(manager->possibleCount, 2);

    // From 2 cuts left, adding 1 gives 3, which only equals the mark. Adding 2 more gives 5, and
    // the mark follows. The one-argument AddPossibleCount is the same call as RefreshCutCount;
    // only the overload with a price looks at hearts.
    manager->RefreshCutCount(1);
    EXPECT_EQ(manager->totalOpportunities, 3);
    manager->AddPossibleCount(2);
    EXPECT_EQ(manager->possibleCount, 5);
    EXPECT_EQ(manager->totalOpportunities, 5);
}

struct CountCase {
    const char* name;
    std::vector<Vector2> boxes;
    std::vector<Vector2> lShapes;
    // What the whole drag takes from the budget, whatever the number of shapes it crosses.
    int counted;
};

class CutBudgetCounting : public Cleaver2DDemoManagerTest, public ::testing::WithParamInterface<CountCase> {};

// The slicer asks and reports per shape, but the player made one gesture, so three split boxes
// cost as much as one.
TEST_P(CutBudgetCounting, OneGestureCountsAtMostOneCut) {
    budget = 5;
    LoadStage();
    for (size_t i = 0; i < GetParam().boxes.size(); ++i) Box("Box" + std::to_string(i), GetParam().boxes[i]);
    for (size_t i = 0; i < GetParam().lShapes.size(); ++i)
        // Appended: g++ 12 at -O3 misreads "L" + string as an overlapping copy (a false -Wrestrict).
        LShape(std::string("L").append(std::to_string(i)), GetParam().lShapes[i]);
    engine::LogCapture log;

    // At y -0.5 the line crosses the boxes, which span -1 to 1, and the full-width lower half of
    // the L. Its ends at 15 lie well beyond the outermost box edge at 7.
    DragAt({-15, -0.5f, 0}, {15, -0.5f, 0});

    EXPECT_EQ(manager->possibleCount, 5 - GetParam().counted);
    EXPECT_EQ(CountNamed("Box0"), 0) << "every crossed box is cut";
    EXPECT_EQ(log.Count("cut enable じゃない"), 0);
}

// An L alone costs nothing. Beside a box the gesture costs one cut, which is the box's.
INSTANTIATE_TEST_SUITE_P(Gestures, CutBudgetCounting,
                         ::testing::Values(CountCase{"CrossesNothing", {}, {}, 0},
                                           CountCase{"OneBox", {{0, 0}}, {}, 1},
                                           CountCase{"ThreeBoxes", {{-6, 0}, {0, 0}, {6, 0}}, {}, 1},
                                           CountCase{"ConcaveOnly", {}, {{0, 0}}, 0},
                                           CountCase{"BoxAndConcave", {{6, 0}}, {{0, 0}}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cleaver2DDemoManagerTest, BuyingACutNeedsFiveHeartsAndTakesThePrice) {
    struct Case {
        int hearts;
        int price;
        int heartsAfter;
        int cutsAfter;
    };
    LoadStage();
    // The last row asks more than the player owns: nothing may be spent.
    for (const Case& c : {Case{5, 5, 0, 4}, Case{4, 5, 4, 3}, Case{0, 5, 0, 3}, Case{6, 10, 6, 3}}) {
        // Reset for each row, so that a bought cut does not carry over: 3 becomes 4 only where the
        // hearts cover the price.
        manager->possibleCount = 3;
        PlayerData::SetCoinsAmount(c.hearts);
        manager->AddPossibleCount(1, c.price);
        EXPECT_EQ(PlayerData::GetCoinsAmount(), c.heartsAfter) << c.hearts << " hearts, price " << c.price;
        EXPECT_EQ(manager->possibleCount, c.cutsAfter) << c.hearts << " hearts, price " << c.price;
    }
}

// --- Gesture ---

class GestureSpeed : public Cleaver2DDemoManagerTest, public ::testing::WithParamInterface<int> {};

// Follows one gesture frame by frame: the press shows the guide at full speed, the first held
// frame slows the clock, and the release hides the guide and brings the speed back.
TEST_P(GestureSpeed, AimingRunsAtHalfSpeedAndTheReleaseRestoresIt) {
    GameSpeed::SpeedScale = GetParam();
    GameSpeed::SetNormalSpeed();
    LoadStage();
    // Taken at normal speed, to show later that aiming slows the time scale but leaves the physics
    // step alone.
    const float step = engine::Time::fixedDeltaTime();
    GameObject* guide = manager->inputSupporter.get();
    ASSERT_FALSE(guide->activeSelf());

    PointerAt(InputEvent::Type::PointerDown, {-4, 2, 0});
    EXPECT_TRUE(guide->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), GetParam());
    PointerAt(InputEvent::Type::PointerMove, {6, -3, 0});
    // Half of the player's own speed, not a fixed value: 0.5 at scale 1, but 1.0 at scale 2.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), GetParam() * 0.5f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), step);
    EXPECT_TRUE(manager->OkDuration);
    // Point 0 of the line stays at the press and point 1 follows the finger, as the start and end
    // dots do.
    EXPECT_NEAR(manager->line->GetPosition(0).x, -4, 1e-3);
    EXPECT_NEAR(manager->line->GetPosition(1).x, 6, 1e-3);
    EXPECT_NEAR(manager->line->GetPosition(1).y, -3, 1e-3);
    EXPECT_NEAR(manager->endDot->transform().position().x, 6, 1e-3);
    EXPECT_NEAR(manager->startDot->transform().position().y, 2, 1e-3);
    PointerAt(InputEvent::Type::PointerUp, {6, -3, 0});

    EXPECT_FLOAT_EQ(engine::Time::timeScale(), GetParam());
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_FALSE(manager->OkDuration);
}

// At scale 2 aiming runs at a time scale of 1, so code that took 1 for the normal speed would fail
// here.
INSTANTIATE_TEST_SUITE_P(SpeedScales, GestureSpeed, ::testing::Values(1, 2));

TEST_F(Cleaver2DDemoManagerTest, GestureTapCutsNothingAndLeavesTheTimeScale) {
    LoadStage();
    engine::Ref<GameObject> box = Box("Box", {0, 0});
    // Neither the normal speed of 1 nor the aiming speed of 0.5, so a tap that set either of them
    // would show.
    engine::Time::SetTimeScale(0.25f);

    // Press and release lie on opposite sides of the box. Only the absence of a held frame between
    // them keeps it from being cut.
    PointerAt(InputEvent::Type::PointerDown, {-5, 0, 0});
    PointerAt(InputEvent::Type::PointerUp, {5, 0, 0});

    EXPECT_TRUE(box);
    EXPECT_EQ(manager->possibleCount, 3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
    EXPECT_FALSE(manager->inputSupporter->activeSelf());
}

TEST_F(Cleaver2DDemoManagerTest, GestureCutsToTheLastHeldPointNotTheRelease) {
    LoadStage();
    engine::Ref<GameObject> box = Box("Box", {0, 0});
    // Lies exactly on the wrong line: from (-5, 0) to (5, 30) the height at x 0 is 15. That line
    // is already at 12 where it reaches Box's left edge, far above it.
    engine::Ref<GameObject> aside = Box("Aside", {0, 15});

    // Released high above: a cut to the release point would miss Box and cross Aside.
    Drag({-5, 0, 0}, {5, 0, 0}, {5, 30, 0});

    EXPECT_FALSE(box);
    EXPECT_TRUE(aside);
    EXPECT_EQ(manager->possibleCount, 2);
}

TEST_F(Cleaver2DDemoManagerTest, GestureWaitsWhileAMenuIsOpen) {
    LoadStage();
    engine::Ref<GameObject> box = Box("Box", {0, 0});
    // Sets MenuShowing, which has to hold back the whole gesture: no guide, no slowed clock and no
    // cut.
    manager->SkinMenuOpen();

    DragAt({-5, 0, 0}, {5, 0, 0});

    EXPECT_TRUE(box);
    EXPECT_FALSE(manager->inputSupporter->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    manager->SkinMenuClose();
    // The same drag now cuts, so it was the menu and not the line that spared the box.
    DragAt({-5, 0, 0}, {5, 0, 0});
    EXPECT_FALSE(box);
}

TEST_F(Cleaver2DDemoManagerTest, GestureHeldFramesHideTheTutorialHintsButTapsDoNot) {
    LoadStage();
    engine::Ref<GameObject> hint = GameObject::Create("TutorialHint");
    hint->AddComponent<Tutorial>();
    // The hint does not go at once, so both checks wait equally long before looking at it.
    const auto secondLater = [this] { Frames(70); };

    PointerAt(InputEvent::Type::PointerDown, {0, 0, 0});
    PointerAt(InputEvent::Type::PointerUp, {0, 0, 0});
    secondLater();
    EXPECT_TRUE(hint->activeSelf()) << "a tap";

    // Nothing lies at this height, so the held frame alone hides the hint; no cut is needed.
    DragAt({-5, 20, 0}, {5, 20, 0});
    secondLater();
    EXPECT_FALSE(hint->activeSelf()) << "a held frame";
}

TEST_F(Cleaver2DDemoManagerTest, GestureInTheEditorRefusesTheNoCutArea) {
    inEditor = true;
    LoadStage();
    // In the editor the manager's object is switched off when the stage comes up, and the test
    // switches it on as a test play would.
    ASSERT_FALSE(manager->gameObject().activeSelf());
    manager->gameObject().SetActive(true);
    engine::Ref<GameObject> box = Box("Box", {0, 0});

    // The limit is 20 to either side, so -25 is refused at the press itself and the gesture never
    // starts.
    PointerAt(InputEvent::Type::PointerDown, {-25, 0, 0});
    EXPECT_FALSE(manager->inputSupporter->activeSelf()) << "a press beyond the side shows no guide";
    PointerAt(InputEvent::Type::PointerUp, {-25, 0, 0});

    // Press and held point are allowed and only the release is outside. The cut is dropped, yet
    // the slowed clock must still be restored.
    Drag({-5, 0, 0}, {5, 0, 0}, {25, 0, 0});
    EXPECT_TRUE(box) << "a release beyond the side does not cut";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    DragAt({-5, 0, 0}, {5, 0, 0});
    EXPECT_FALSE(box);
}

// --- After the cut ---

struct PieceCase {
    // Says whether the stage lets pieces fade, whether physics leaves the box alone, and whether
    // the pieces are expected to fade.
    const char* name;
    bool fadeFragments;
    bool kinematic;
    bool fades;
};

class Cleaver2DDemoManagerPieces : public Cleaver2DDemoManagerTest,
                                   public ::testing::WithParamInterface<PieceCase> {};

TEST_P(Cleaver2DDemoManagerPieces, PiecesMoveInFrontAndLoosePiecesFadeWhenTheStageSaysSo) {
    fadeFragments = GetParam().fadeFragments;
    LoadStage();
    Box("Box", {0, 0}, GetParam().kinematic);

    DragAt({-5, 0, 0}, {5, 0, 0});

    // The records are emptied in the frame of the cut itself; no further frame has run here.
    EXPECT_TRUE(manager->m_SlicedSpriteInfo.empty());
    for (const char* name : {"Box1", "Box2"}) {
        GameObject* piece = GameObject::Find(name);
        ASSERT_NE(piece, nullptr) << name;
        EXPECT_FLOAT_EQ(piece->transform().position().z, -1.0f) << name;
        // Looks only for the component that does the fading, not for the fade's progress. A
        // kinematic box's pieces stay even in a stage that fades its pieces.
        EXPECT_EQ(piece->GetComponent<FadeAndDestroy>() != nullptr, GetParam().fades) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, Cleaver2DDemoManagerPieces,
                         ::testing::Values(PieceCase{"Kept", false, false, false},
                                           PieceCase{"Fading", true, false, true},
                                           PieceCase{"KinematicStays", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tidying belongs to the per-frame work and not to the release, so a record that no gesture
// produced is handled as well.
TEST_F(Cleaver2DDemoManagerTest, RecordsLeftByOthersAreTidiedTheNextFrame) {
    LoadStage();
    GameObject* piece = GameObject::Create("Piece");
    piece->transform().setLocalPosition({3, 4, 0});
    Cleaver2DSliceInfo record;
    record.ChildObjects().push_back(piece);
    manager->m_SlicedSpriteInfo.push_back(record);

    runtime.Frame(engine::kTestFrame);

    EXPECT_TRUE(manager->m_SlicedSpriteInfo.empty());
    EXPECT_FLOAT_EQ(piece->transform().position().x, 3.0f);
    // Only the depth changes; the piece keeps its place on the screen.
    EXPECT_FLOAT_EQ(piece->transform().position().z, -1.0f);
}

// --- Fail panel ---

struct FailCase {
    // The number of calls and the number of panels they may produce, in a plain stage, after the
    // clear or in the editor.
    const char* name;
    bool inEditor;
    bool cleared;
    int calls;
    int panels;
};

class Cleaver2DDemoManagerFail : public Cleaver2DDemoManagerTest,
                                 public ::testing::WithParamInterface<FailCase> {};

TEST_P(Cleaver2DDemoManagerFail, TheFailPanelShowsOncePerSceneAndNeverAfterTheClear) {
    // Stands in for the real panel with a bare object, but passes the parent on, because the test
    // checks where the panel is attached.
    engine::Resources::Register("Prefabs/FailedOverPlane", [](engine::Transform* parent) {
        return GameObject::Create("FailedOverPlane", parent);
    });
    inEditor = GetParam().inEditor;
    LoadStage();
    // Changes something only in the editor case, where the manager starts switched off. Without it
    // that row would not test a running manager.
    manager->gameObject().SetActive(true);
    if (GetParam().cleared) GameObject::Create("Ball_Colorful")->AddComponent<ColorfulBall>();
    engine::LogCapture log;

    // All calls come before the next frame, so the guard against a second panel cannot depend on a
    // frame passing between them.
    for (int i = 0; i < GetParam().calls; ++i) manager->PawnRestButton();
    runtime.Frame(engine::kTestFrame);

    EXPECT_EQ(CountNamed("FailedOverPlane"), GetParam().panels);
    // The failure is logged along with the panel, so repeated calls must not log it again.
    EXPECT_EQ(log.Count("FailLevel lvl 1"), GetParam().panels);
    if (GetParam().panels > 0) {
        EXPECT_EQ(manager->failedOver->transform().parent()->gameObject().name(), "Canvas");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Cleaver2DDemoManagerFail,
                         ::testing::Values(FailCase{"Once", false, false, 1, 1},
                                           FailCase{"RepeatedStaysOne", false, false, 3, 1},
                                           FailCase{"AfterTheClear", false, true, 1, 0},
                                           FailCase{"InTheEditor", true, false, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Set-up ---

TEST_F(Cleaver2DDemoManagerTest, StageStartRecordsTheStageAndCreatesTheSharedObjects) {
    std::vector<std::string> built;
    for (const char* name : {"Prefabs/AllAdManager", "Prefabs/BackController", "Prefabs/SEManager"}) {
        // Takes the name by value because the factory runs during LoadStage, after this loop has
        // ended. The list is shared by reference and records the order of creation.
        engine::Resources::Register(name, [&built, name](engine::Transform* parent) {
            built.push_back(name);
            return GameObject::Create("Copy", parent);
        });
    }
    // Starts before the load, since the stage's start is logged while the manager wakes.
    engine::LogCapture log;
    LoadStage();

    EXPECT_EQ(built, (std::vector<std::string>{"Prefabs/AllAdManager", "Prefabs/BackController",
                                               "Prefabs/SEManager"}));
    // The factory named its object "Copy", so finding this name shows that the manager renames
    // what it creates.
    EXPECT_NE(GameObject::Find("BackController"), nullptr);
    // The position in the scene list, where "1" comes at 3, while preStageIndex keeps the scene's
    // name as text. Navigation counts from the position.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("nowIndex"), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetString("preStageIndex"), "1");
    EXPECT_TRUE(log.Contains("StartLevel lvl1"));
    EXPECT_EQ(Cleaver2DDemoManager::Instance.get(), manager);
    auto* canvas = GameObject::Find("Canvas")->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->renderMode(), engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->sortingOrder(), 2999);
}

TEST_F(Cleaver2DDemoManagerTest, UpsideDownPassTurnsTheCamera) {
    // Stored before the load, because the camera is turned during set-up.
    engine::PlayerPrefs::SetInt("upsideDown", 1);
    LoadStage();
    EXPECT_FLOAT_EQ(engine::Camera::main()->transform().rotation(), 180.0f);
}

TEST_F(Cleaver2DDemoManagerTest, SceneWithoutCanvasSaysSoAndSetsUpNoGuide) {
    withCanvas = false;
    engine::LogCapture log;
    LoadStage();
    engine::Ref<GameObject> box = Box("Box", {0, 0});

    EXPECT_TRUE(log.Contains("Canvas がない！"));
    // The guide is never taken over in such a scene, so the gesture code has to manage without
    // line and dots.
    EXPECT_FALSE(manager->line);
    DragAt({-5, 0, 0}, {5, 0, 0});
    EXPECT_FALSE(box) << "the gesture still cuts without its guide";
}

TEST_F(Cleaver2DDemoManagerTest, ClearedSceneManagerDoesNothing) {
    isClearedScene = true;
    LoadStage();
    engine::Ref<GameObject> box = Box("Box", {0, 0});

    DragAt({-5, 0, 0}, {5, 0, 0});

    EXPECT_TRUE(box);
    // Asks for the key and not its value: even a stored 0 would mean that the manager had recorded
    // the stage.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("nowIndex"));
}

struct TallCase {
    const char* name;
    int width;
    int height;
    bool inEditor;
    bool adjusted;
};

class Cleaver2DDemoManagerTall : public Cleaver2DDemoManagerTest,
                                 public ::testing::WithParamInterface<TallCase> {};

// Compares height to width: 1080 / 540 = 2 is treated as tall, 900 / 500 = 1.8 is not, and the
// editor keeps the ordinary layout at either ratio.
TEST_P(Cleaver2DDemoManagerTall, TallScreensGetTheBiggerCameraAndALowerBar) {
    engine::Resources::Register("Prefabs/Buttons", [](engine::Transform* parent) {
        GameObject* bar = GameObject::Create("Buttons", parent);
        for (const char* name : {"Restart", "PopupUIs", "Next", "Face", "Hints", "Remain"}) {
            // Each child starts at the same height, so a changed y shows which ones the manager
            // moved.
            GameObject::Create(name, &bar->transform())->transform().setLocalPosition({0, 100, 0});
        }
        auto& bottom = engine::RectTransform::Of(*GameObject::Create("BottomRow", &bar->transform()));
        bottom.setAnchorMin({0.5f, 0.0f});
        bottom.setAnchorMax({0.5f, 0.0f});
        bottom.setAnchoredPosition({0, 100});
        return bar;
    });
    // Set before LoadStage, as the manager fits the camera and the bar when it sets up the stage.
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    inEditor = GetParam().inEditor;
    LoadStage();
    manager->gameObject().SetActive(true);

    const bool adjusted = GetParam().adjusted;
    EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize(), adjusted ? 43.0f : 35.0f);
    engine::Transform& bar = manager->Buttons->transform();
    // On a tall screen the remaining-cuts display drops by 30, while the hint button keeps its
    // height and shrinks by the ratio of the two camera sizes, 35 / 43 or about 0.81.
    EXPECT_FLOAT_EQ(bar.Find("Remain")->localPosition().y, adjusted ? 70.0f : 100.0f);
    EXPECT_FLOAT_EQ(bar.Find("Hints")->localScale().x, adjusted ? 35.0f / 43.0f : 1.0f);
    EXPECT_FLOAT_EQ(bar.Find("Hints")->localPosition().y, 100.0f);
    for (const char* kept : {"Restart", "PopupUIs", "Next", "Face"}) {
        EXPECT_FLOAT_EQ(bar.Find(kept)->localPosition().y, 100.0f) << kept;
    }
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(bar.Find("BottomRow")->gameObject()).anchoredPosition().y,
                    100.0f)
        << "held to the bottom edge, a drop would push it onto the edge";
}

INSTANTIATE_TEST_SUITE_P(Screens, Cleaver2DDemoManagerTall,
                         ::testing::Values(TallCase{"Ratio2", 540, 1080, false, true},
                                           TallCase{"Ratio1_8", 500, 900, false, false},
                                           TallCase{"Ratio2InTheEditor", 540, 1080, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cleaver2DDemoManagerTest, FirstCutOnTheTutorialStageRemovesTheHand) {
    LoadStage();
    engine::Ref<GameObject> hand = GameObject::Create("Hand");
    // Set on the running manager, after it woke, so the gesture must read these two fields at the
    // time of the press and the cut.
    manager->isFirstScene = true;
    manager->hand = hand.get();
    Box("Box", {0, 0});

    PointerAt(InputEvent::Type::PointerDown, {-5, 0, 0});
    // Between gestures the hand is only hidden. It is destroyed, and the tutorial flag cleared,
    // once a cut is counted, which is why the test needs a box.
    EXPECT_FALSE(hand->activeSelf());
    PointerAt(InputEvent::Type::PointerMove, {5, 0, 0});
    PointerAt(InputEvent::Type::PointerUp, {5, 0, 0});

    EXPECT_FALSE(hand);
    EXPECT_FALSE(manager->isFirstScene);
}

// --- Sounds ---

// The real sound-effect player, its effects given clips long enough to be heard playing
// throughout a test.
class Cleaver2DDemoManagerSounds : public Cleaver2DDemoManagerTest {
protected:
    void SetUp() override {
        Cleaver2DDemoManagerTest::SetUp();
        ASSERT_TRUE(engine::AudioSystem::Open());
        SetSoundsFolder(testing::TempDir() + "no-sounds-here");
        RegisterSoundPrefabs();
    }

    // Returns void because the fatal assertion requires it; a failure there leaves this helper,
    // not the calling test.
    void LoadAudibleStage() {
        LoadStage();
        ASSERT_TRUE(SEManager::Instance);
        const std::vector<int16_t> samples(22050 * 30, 2000);
        for (const auto& source : SEManager::Instance->AS) {
            source->setClip(engine::AudioClip::FromSamples(samples, 22050, 1, source->gameObject().name()));
        }
    }

    // An Effect is a pointer to one of the player's members, so a test names the sound and this
    // looks it up on the current instance.
    static bool Heard(SEManager::Effect effect) { return (SEManager::Instance.get()->*effect)->isPlaying(); }
};

TEST_F(Cleaver2DDemoManagerSounds, TheCutterSoundsWhileAimingAndACountedCutSoundsTheCut) {
    LoadAudibleStage();
    Box("Box", {0, 0});

    PointerAt(InputEvent::Type::PointerDown, {-5, 0, 0});
    EXPECT_TRUE(Heard(&SEManager::Cutter)) << "from the press";
    PointerAt(InputEvent::Type::PointerMove, {5, 0, 0});
    EXPECT_TRUE(Heard(&SEManager::Cutter));
    EXPECT_FALSE(Heard(&SEManager::Cut));
    PointerAt(InputEvent::Type::PointerUp, {5, 0, 0});
    // Settles that the cut was counted before its sound is judged.
    ASSERT_EQ(manager->possibleCount, budget - 1);
    EXPECT_FALSE(Heard(&SEManager::Cutter)) << "stopped after the cut";
    EXPECT_TRUE(Heard(&SEManager::Cut));

    // A line through nothing is no cut: the cutter stops, the cut stays silent.
    SEManager::Instance->Cut->Stop();
    PointerAt(InputEvent::Type::PointerDown, {-5, 20, 0});
    EXPECT_TRUE(Heard(&SEManager::Cutter));
    PointerAt(InputEvent::Type::PointerMove, {5, 20, 0});
    PointerAt(InputEvent::Type::PointerUp, {5, 20, 0});
    EXPECT_FALSE(Heard(&SEManager::Cutter));
    EXPECT_FALSE(Heard(&SEManager::Cut));
    // A line that meets nothing is no refusal, so it does not sound like one.
    EXPECT_FALSE(Heard(&SEManager::Mistake));
}

TEST_F(Cleaver2DDemoManagerSounds, TheEditorsNoCutAreaSoundsAMistakeAndNoCutter) {
    inEditor = true;
    LoadAudibleStage();
    manager->gameObject().SetActive(true);
    engine::Ref<GameObject> box = Box("Box", {0, 0});

    PointerAt(InputEvent::Type::PointerDown, {25, 0, 0});
    EXPECT_TRUE(Heard(&SEManager::Mistake)) << "a press beyond the side";
    EXPECT_FALSE(Heard(&SEManager::Cutter));
    PointerAt(InputEvent::Type::PointerUp, {25, 0, 0});

    // Silences the refused press, so that the next check hears only the refused release.
    SEManager::Instance->Mistake->Stop();
    Drag({-5, 0, 0}, {5, 0, 0}, {-25, 0, 0});
    EXPECT_TRUE(box);
    EXPECT_TRUE(Heard(&SEManager::Mistake)) << "a release beyond the side";
    EXPECT_FALSE(Heard(&SEManager::Cut));
}

}  // namespace
}  // namespace game
