/*
 * Drives a stage built in code with queued pointer and key events and checks that the outlines
 * shown while aiming name the same objects that the release then cuts. Each stage test loads the
 * scene, aims, reads the marks or the manager's line, and in most cases releases and looks for the
 * cut pieces. The scene is built when it loads, so a flag such as tutorial counts only if set
 * before LoadStage, while the manager can be reached only after it. The snapping arithmetic is
 * tested by itself, without a stage.
 */
#include "game/play/cut_preview.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/play/aim_snap.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/slicing/rod_script.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/stage_rig.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;

using Names = std::set<std::string>;

// A stage "1" built in code: camera, canvas, guide, manager, and four shapes side by side on one row —
// a cuttable plank, a metal plank, a ball (a body with nothing to cut it by) — plus a second
// cuttable plank above the first.
class AimAids : public engine::RuntimeTest {
protected:
    // Registering the scene only stores the callback. BuildStage runs when a test loads "1", which
    // leaves the test body time to set tutorial first.
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        runtime.SetBuildList({"1"});
        runtime.RegisterScene("1", [this](engine::Scene&) { BuildStage(); });
    }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    void BuildStage() {
        GameObject* guide = BuildStageRig();

        Plank("Plank", {0, 0}, false);
        Plank("Upper", {0, 6}, false);
        Plank("Metal", {12, 0}, true);
        GameObject* ball = Art("Ball_A", {-12, 0});
        ball->AddComponent<engine::CircleCollider2D>()->setRadius(1.5f);

        // The fields are filled in right after the component is added, before LoadStage runs its
        // frame. A budget of 5 is more than any segment here uses, so running out of cuts never
        // decides a case unless a test lowers it.
        manager = GameObject::Create("Manager")->AddComponent<Cleaver2DDemoManager>();
        manager->possibleCount = 5;
        manager->inputSupporter = guide;
        manager->isFirstScene = tutorial;
    }

    // A weightless body with a sprite, where the test put it.
    static GameObject* Art(const std::string& name, Vector2 position) {
        GameObject* object = GameObject::Create(name);
        object->transform().setLocalPosition(position);
        // Without gravity the objects stay at their coordinates while frames pass, so the
        // hand-picked segments still meet them at the release.
        object->AddComponent<engine::Rigidbody2D>()->setGravityScale(0.0f);
        auto* sprite = object->AddComponent<engine::SpriteRenderer>();
        auto texture = engine::Texture::Placeholder();
        sprite->setSprite(engine::Sprite::Create(
            texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
            {0.5f, 0.5f}, texture->width() / 2.0f));
        return object;
    }
    // 6 wide and 2 high; metal is a rod that says it cannot be cut.
    static void Plank(const std::string& name, Vector2 position, bool metal) {
        // The box is centred on the position, which gives the edges the segments are chosen
        // against: Plank spans x -3 to 3 and y -1 to 1, Upper the same x and y 5 to 7, Metal x 9
        // to 15 and y -1 to 1.
        GameObject* object = Art(name, position);
        object->AddComponent<engine::BoxCollider2D>()->setSize({6, 2});
        object->AddComponent<RodScript>()->CantCut = metal;
    }

    void LoadStage() {
        engine::SceneManager::LoadScene("1");
        runtime.Frame(engine::kTestFrame);
    }

    // Press at `from`, hold at `to`, with Shift down while holding when asked.
    void Aim(Vector3 from, Vector3 to, bool shift = false) {
        PointerAt(InputEvent::Type::PointerDown, from);
        // Queued between the press and the move, so the press starts the aim without Shift and the
        // move that sets the end comes with it held.
        if (shift) engine::Input::Queue({InputEvent::Type::KeyDown, {}, engine::KeyCode::LeftShift, {}});
        PointerAt(InputEvent::Type::PointerMove, to);
    }
    void Release(Vector3 at) {
        PointerAt(InputEvent::Type::PointerUp, at);
        // The key-up is queued behind the pointer-up, so Shift is still down in event order when
        // the cut is let go. It is sent after unshifted aims too, which leaves the key up
        // whichever way the aim was made.
        engine::Input::Queue({InputEvent::Type::KeyUp, {}, engine::KeyCode::LeftShift, {}});
        runtime.Frame(engine::kTestFrame);
    }

    const CutPreview* Preview() const { return manager->cutPreview.get(); }
    // Collects the names of the shapes on one side of the cuts flag. Without a preview the set is
    // empty, just as when nothing is marked, so a test that cares about the difference checks
    // Preview() itself. Shapes whose object is gone are skipped.
    Names Marked(bool cuts) const {
        Names names;
        if (!Preview()) return names;
        for (const CutPreview::Shape& shape : Preview()->shapes()) {
            if (shape.cuts == cuts && shape.object) names.insert(shape.object->name());
        }
        return names;
    }
    // A cut object leaves its first piece behind under its name and "1".
    static Names CutSoFar() {
        // Plank counts as cut once an object named "Plank1" exists. A name that none of the
        // stage's own objects bears is looked for, so an untouched stage gives an empty set.
        Names names;
        for (const char* name : {"Plank", "Upper", "Metal", "Ball_A"}) {
            if (GameObject::Find(std::string(name) + "1")) names.insert(name);
        }
        return names;
    }

    Cleaver2DDemoManager* manager = nullptr;
    bool tutorial = false;
};

// One aimed line and the names expected on each side of it; name also becomes the suffix of the
// generated test.
struct Segment {
    const char* name;
    Vector3 from;
    Vector3 to;
    Names cut;
    Names whole;
};

class AimPreview : public AimAids, public ::testing::WithParamInterface<Segment> {};

TEST_P(AimPreview, MarksExactlyWhatTheReleaseCuts) {
    LoadStage();
    const Segment& s = GetParam();
    Aim(s.from, s.to);
    ASSERT_NE(Preview(), nullptr);
    EXPECT_TRUE(Preview()->showing());
    EXPECT_EQ(Marked(true), s.cut);
    EXPECT_EQ(Marked(false), s.whole);
    // Copied before the release, because hiding the preview clears the shapes the names are read
    // from.
    const Names previewed = Marked(true);

    Release(s.to);
    EXPECT_EQ(CutSoFar(), previewed);
    EXPECT_FALSE(Preview()->showing());
    EXPECT_TRUE(Preview()->shapes().empty());
}

// The line has to pass right through a plank to cut it: (-1, 0) ends halfway up Plank and (-2,
// 0.5) starts inside it, so both leave it whole. The row line at y 0.5 passes through the ball,
// Plank and Metal but below Upper, whose lower edge is at 5. The line at x 20 runs clear of
// Metal's right edge at 15.
INSTANTIATE_TEST_SUITE_P(
    Segments, AimPreview,
    ::testing::Values(
        Segment{"AcrossThePlank", {0, -4, 0}, {0, 3, 0}, {"Plank"}, {}},
        Segment{"AcrossBothPlanks", {1, -4, 0}, {1, 9, 0}, {"Plank", "Upper"}, {}},
        Segment{"AcrossMetal", {12, -4, 0}, {12, 4, 0}, {}, {"Metal"}},
        Segment{"EndingInsideThePlank", {-1, -4, 0}, {-1, 0, 0}, {}, {"Plank"}},
        Segment{"StartingInsideThePlankAcrossTheUpper", {-2, 0.5f, 0}, {-2, 9, 0}, {"Upper"}, {"Plank"}},
        Segment{
            "AlongTheRowThroughEverything", {-16, 0.5f, 0}, {16, 0.5f, 0}, {"Plank"}, {"Ball_A", "Metal"}},
        Segment{"MissingEverything", {20, -4, 0}, {20, 9, 0}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same line cuts Plank in the first segment above, so the changed mark comes from the spent
// budget alone. Both fields are set after the load, on the live manager.
TEST_F(AimAids, UsedUpBudgetMarksEverythingWhole) {
    LoadStage();
    manager->possibleCount = 0;
    manager->isCutEnable = false;
    Aim({0, -4, 0}, {0, 3, 0});
    EXPECT_EQ(Marked(true), Names{});
    EXPECT_EQ(Marked(false), Names{"Plank"});
    Release({0, 3, 0});
    EXPECT_EQ(CutSoFar(), Names{});
}

TEST(SnapAim, TurnsOntoFifteenDegreeStepsKeepingTheLength) {
    struct Case {
        float degrees;
        float snapped;
    };
    const Vector3 from{2, -3, 0};
    // Steps change halfway, at 7.5° and every 15° from there: 7 falls back to 0 and 8 goes on to
    // 15, 97 stays under 97.5 and gives 90, and 262.4 lies just under 262.5 and gives 255.
    for (const Case c : {Case{0, 0}, Case{7, 0}, Case{8, 15}, Case{40, 45}, Case{97, 90}, Case{-52, -45},
                         Case{172, 165}, Case{178, 180}, Case{-178, -180}, Case{262.4f, 255}}) {
        const float a = c.degrees * engine::Mathf::Deg2Rad;
        const Vector3 to{from.x + 5 * std::cos(a), from.y + 5 * std::sin(a), 0};
        const Vector3 snapped = SnapAim(from, to);
        const float dx = snapped.x - from.x;
        const float dy = snapped.y - from.y;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 5.0f, 1e-4f) << c.degrees;
        // Comparing components rather than angles lets 180° and -180° count as the same direction.
        const float expected = c.snapped * engine::Mathf::Deg2Rad;
        EXPECT_NEAR(dx, 5 * std::cos(expected), 1e-4f) << c.degrees;
        EXPECT_NEAR(dy, 5 * std::sin(expected), 1e-4f) << c.degrees;
    }
    // A drag of no length has no direction to snap, and must come back as the start point itself.
    EXPECT_EQ(SnapAim(from, from).x, from.x);
    EXPECT_EQ(SnapAim(from, from).y, from.y);
}

// Aimed at 40°, a held Shift lays the line, the preview and the cut on 45°.
TEST_F(AimAids, HeldShiftSnapsTheLineTheCutAndThePreview) {
    LoadStage();
    const Vector3 from{-3, -6, 0};
    const float a = 40.0f * engine::Mathf::Deg2Rad;
    const Vector3 to{from.x + 12 * std::cos(a), from.y + 12 * std::sin(a), 0};
    Aim(from, to, true);
    const float angle = std::atan2(manager->cutEndVec.y - manager->cutStartVec.y,
                                   manager->cutEndVec.x - manager->cutStartVec.x) *
                        engine::Mathf::Rad2Deg;
    // The first check accepts any multiple of 15°, the second says which one: 40 is 5 away from 45
    // and 10 away from 30.
    EXPECT_NEAR(std::remainder(angle, 15.0f), 0.0f, 0.05f);
    EXPECT_NEAR(angle, 45.0f, 0.05f);
    EXPECT_NEAR(manager->line->GetPosition(1).x, manager->cutEndVec.x, 1e-4f);
    EXPECT_NEAR(manager->line->GetPosition(1).y, manager->cutEndVec.y, 1e-4f);
    const Names previewed = Marked(true);
    // Keeps the comparison after the release from passing on two empty sets. At 45° the line
    // enters Plank's bottom at x 2 and leaves its right side at y 0.
    EXPECT_FALSE(previewed.empty());
    // The release comes at the raw 40° point, so the cut has to be snapped at that moment too and
    // not just while the pointer moves.
    Release(to);
    EXPECT_EQ(CutSoFar(), previewed);
}

TEST_F(AimAids, WithoutShiftTheLineFollowsThePointer) {
    LoadStage();
    const Vector3 from{-3, -6, 0};
    const float a = 40.0f * engine::Mathf::Deg2Rad;
    Aim(from, {from.x + 12 * std::cos(a), from.y + 12 * std::sin(a), 0});
    const float angle = std::atan2(manager->cutEndVec.y - manager->cutStartVec.y,
                                   manager->cutEndVec.x - manager->cutStartVec.x) *
                        engine::Mathf::Rad2Deg;
    // Half a degree of slack is still far less than the 5° a snap to 45° would add.
    EXPECT_NEAR(angle, 40.0f, 0.5f);
}

// The tutorial stage shows its cut as the hand draws it: no outlines, no snap, the cut the same.
TEST_F(AimAids, TutorialStageGoesWithoutThem) {
    // Has to come before LoadStage, since BuildStage copies it into the manager's isFirstScene.
    tutorial = true;
    LoadStage();
    EXPECT_FALSE(manager->aimAids);
    const Vector3 from{-3, -6, 0};
    const float a = 40.0f * engine::Mathf::Deg2Rad;
    const Vector3 to{from.x + 12 * std::cos(a), from.y + 12 * std::sin(a), 0};
    // Shift is held on purpose: the angle must stay at 40° in spite of it.
    Aim(from, to, true);
    EXPECT_TRUE(Preview() == nullptr || !Preview()->showing());
    const float angle = std::atan2(manager->cutEndVec.y - manager->cutStartVec.y,
                                   manager->cutEndVec.x - manager->cutStartVec.x) *
                        engine::Mathf::Rad2Deg;
    EXPECT_NEAR(angle, 40.0f, 0.5f);
    Release(to);
    // At 40° the line just clips Plank's lower right corner, entering the bottom at about x 2.96
    // and leaving the side at about y -0.97. The corner itself lies at about 39.8° from the start,
    // so a slightly lower aim would miss it.
    EXPECT_EQ(CutSoFar(), Names{"Plank"});
    // The hand goes with the first cut; the stage stays without the aids.
    EXPECT_FALSE(manager->aimAids);
}

TEST_F(AimAids, OnInAnOrdinaryStage) {
    LoadStage();
    EXPECT_TRUE(manager->aimAids);
}

}  // namespace
}  // namespace game
