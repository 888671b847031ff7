/*
 * Rolls one real physics ball into another and checks what the contact leaves behind: the effect,
 * the hidden balls, the manager's flags and the stored preferences. The base fixture builds a bare
 * stage, and derived fixtures override its Build to drop the second ball or to draw both at stage
 * size. Tests set flags or counts after the scene loads and before RollTogether, which runs the
 * first frame. The last tests leave the physics aside and examine the ball pictures pixel by
 * pixel.
 */
#include "game/play/ball.hpp"
#include "game/scenes/content_folder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/math/color32.hpp"
#include "engine/particles/particle_burst.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/play/colorful_ball.hpp"
#include "game/play/failed_over_controller.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/prefabs/ball_colorful.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// A stage scene "5" with the two balls a little apart, Ball_A rolling towards Ball_B.
class BallClear : public engine::RuntimeTest {
protected:
    // Preferences must be open before a clear writes to them, and the effect's prefab must be
    // registered before the contact instantiates it.
    void SetUp() override {
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        RegisterBallColorful();
        runtime.SetBuildList({"Home", "5", "6"});
        runtime.RegisterScene("5", [this](engine::Scene&) { Build(); });
        runtime.LoadScene("5");
    }
    void TearDown() override { PlayerPrefs::Close(); }

    // Runs on every load of the scene, so the members refer to the newest objects. The scene's
    // builder calls it virtually, which lets a derived fixture change the stage without repeating
    // SetUp.
    virtual void Build() {
        manager = GameObject::Create("Manager")->AddComponent<Cleaver2DDemoManager>();
        guide = GameObject::Create("Guide");
        manager->inputSupporter = guide;
        ballA = MakeBall("Ball_A", -3.0f);
        ball = ballA->AddComponent<Ball>();
        ballB = MakeBall("Ball_B", 3.0f);
    }

    // Without gravity a ball moves along the line it is given. With radius 1 and centres at -3 and
    // 3, the gap to close is 4 units.
    static GameObject* MakeBall(const std::string& name, float x) {
        GameObject* object = GameObject::Create(name);
        object->transform().setPosition({x, 0, 0});
        auto* body = object->AddComponent<engine::Rigidbody2D>();
        body->setGravityScale(0);
        object->AddComponent<engine::CircleCollider2D>()->setRadius(1.0f);
        return object;
    }

    void Roll(GameObject& object, float vx) {
        object.GetComponent<engine::Rigidbody2D>()->setVelocity({vx, 0});
    }

    // The first frame lets Start run before anything moves. At speed 10 the gap of 4 units closes
    // in 0.4 seconds.
    void RollTogether() {
        runtime.Frame(engine::kTestFrame);
        Roll(*ballA, 10);
        Frames(60);
    }

    // Finds the effect by the name MergeBalls gives it; each match adds 1.
    static int Effects() {
        int count = 0;
        for (GameObject* object : engine::AllGameObjects(true)) count += object->name() == "Ball_Colorful";
        return count;
    }

    engine::TestFolder folder;
    engine::LogCapture log;
    engine::Ref<Cleaver2DDemoManager> manager;
    engine::Ref<GameObject> guide;
    engine::Ref<GameObject> ballA;
    engine::Ref<GameObject> ballB;
    engine::Ref<Ball> ball;
};

// The balls are left at rest, so what is checked comes from Awake and Start alone.
TEST_F(BallClear, WakingNamesTheStageAndFindsBallB) {
    runtime.Frame(engine::kTestFrame);

    EXPECT_EQ(LevelLockChecker::PreSceneName.value(), "5");
    EXPECT_TRUE(log.Contains("Ball_B あった"));
    EXPECT_EQ(ball->ball_B.get(), ballB.get());
}

TEST_F(BallClear, TouchingBallBMergesBothIntoOneEffectBetweenThem) {
    // Raised by 1, Ball_B is still hit: the radii add up to 2, so the balls touch when their
    // centres are about 1.73 apart sideways.
    ballB->transform().setPosition({3.0f, 1.0f, 0});
    RollTogether();

    ASSERT_EQ(Effects(), 1);
    GameObject* effect = GameObject::Find("Ball_Colorful");
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->GetComponent<ColorfulBall>(), nullptr);
    EXPECT_FALSE(ballA->activeSelf());
    EXPECT_FALSE(ballB->activeSelf());
    EXPECT_FALSE(ball->isFirst);
    EXPECT_TRUE(manager->IsBallBumped);
    EXPECT_FALSE(guide->activeSelf());
}

TEST_F(BallClear, TheManagersCountsAreRatedAndStored) {
    manager->totalOpportunities = 5;
    manager->curOpportunities = 2;
    manager->anyCutCounted = true;
    RollTogether();

    // Two cuts left of 5 give 2 stars. Both keys start out unset in the fresh folder, so this one
    // clear fills them with the same number.
    EXPECT_EQ(PlayerPrefs::GetInt("CurStarLevel5"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("StarLevel5"), 2);
}

// Opening a cup or an L is not a counted cut: a clear made that way rates with the cuts left at
// the clear, not as if none were left. After a counted cut, the count after it is rated.
struct UncountedCase {
    int budget;
    int countedCuts;
    int stars;
};

class BallClearCounting : public BallClear, public ::testing::WithParamInterface<UncountedCase> {};

TEST_P(BallClearCounting, RatesTheCutsLeftAtTheClear) {
    manager->possibleCount = GetParam().budget;
    manager->totalOpportunities = GetParam().budget;
    // Cuts go through PlusCount, so the manager's own counting is tested along with the rating.
    for (int i = 0; i < GetParam().countedCuts; ++i) manager->PlusCount();
    RollTogether();

    EXPECT_EQ(PlayerPrefs::GetInt("CurStarLevel5"), GetParam().stars);
}

// The rating depends on the budget as well as on what is left: 2 cuts left earn 3 stars out of 3
// (one cut made) but 2 stars out of 5 (three made). One cut left earns 1 star with either budget,
// and an untouched budget earns 3.
INSTANTIATE_TEST_SUITE_P(Cases, BallClearCounting,
                         ::testing::Values(UncountedCase{3, 0, 3}, UncountedCase{5, 0, 3},
                                           UncountedCase{9, 0, 3}, UncountedCase{3, 1, 3},
                                           UncountedCase{3, 2, 1}, UncountedCase{5, 3, 2},
                                           UncountedCase{5, 4, 1}, UncountedCase{6, 3, 2}));

struct PassCase {
    int upsideDown;
    const char* written;
    const char* untouched;
};

// Plays the same stage once for each value of the upsideDown preference and checks that the other
// pass's key is not created.
TEST_F(BallClear, TheClearIsSavedUnderThisPassOnly) {
    for (const PassCase& c :
         {PassCase{0, "status5", "status5_UpsideDown"}, PassCase{1, "status5_UpsideDown", "status5"}}) {
        SCOPED_TRACE(c.written);
        // The effect of a clear outlives its scene until its animation ends.
        if (GameObject* effect = GameObject::Find("Ball_Colorful")) engine::Destroy(effect);
        // The old effect has to be gone before the next contact: a ColorfulBall still found there
        // would make the handler return before recording.
        runtime.Frame(engine::kTestFrame);
        PlayerPrefs::DeleteAll();
        // Has to follow DeleteAll, which would wipe it, and precede the clear, which picks its key
        // by it.
        PlayerPrefs::SetInt("upsideDown", c.upsideDown);
        runtime.LoadScene("5");
        RollTogether();

        // Read back from the file: the clear must survive a crash right after it.
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        // The literal 2 pins the stored value of a cleared stage, so renumbering the constant
        // would fail here instead of misreading existing saves.
        EXPECT_EQ(PlayerPrefs::GetInt(c.written), 2);
        EXPECT_FALSE(PlayerPrefs::HasKey(c.untouched));
    }
}

TEST_F(BallClear, TheEditorsTestPlayKeepsNoStatus) {
    // Set before the first frame, so Start and the clear both see it. The merge and the manager's
    // flag are unaffected; the status alone is withheld.
    ball->inEditor = true;
    RollTogether();

    EXPECT_EQ(Effects(), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("status5"));
    EXPECT_TRUE(manager->IsBallBumped);
}

// A player's stage (a watched replay of a shared stage, the server's proof) is no numbered stage.
TEST_F(BallClear, APlayersStageKeepsNoStatus) {
    // Here the ball is an ordinary one and the flag sits on the manager; either flag is enough to
    // stop the status from being written.
    manager->isPlayerStage = true;
    RollTogether();

    EXPECT_EQ(Effects(), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("status5"));
    EXPECT_TRUE(manager->IsBallBumped);
}

TEST_F(BallClear, TouchingAnythingElseChangesNothing) {
    // Lifts the real Ball_B out of the path so that the wall is what gets hit.
    ballB->transform().setPosition({3.0f, 30.0f, 0});
    // The trailing space is deliberate: the handler compares the whole name, so a near match must
    // not count.
    GameObject* wall = GameObject::Create("Ball_B ");
    wall->transform().setPosition({3.0f, 0, 0});
    wall->AddComponent<engine::BoxCollider2D>()->setSize({1, 10});
    RollTogether();

    EXPECT_EQ(Effects(), 0);
    EXPECT_TRUE(ball->isFirst);
    EXPECT_FALSE(PlayerPrefs::HasKey("status5"));
}

TEST_F(BallClear, OnlyTheFirstTouchClears) {
    RollTogether();
    ASSERT_EQ(Effects(), 1);
    // Removes the other thing that would block a second clear, a present effect, so that isFirst
    // alone is under test.
    engine::Destroy(GameObject::Find("Ball_Colorful"));
    // Drops the first clear's status; otherwise its key would still be there and the last check
    // could not tell the two contacts apart.
    PlayerPrefs::DeleteAll();

    ballA->SetActive(true);
    ballB->SetActive(true);
    ballA->transform().setPosition({-3.0f, 0, 0});
    ballB->transform().setPosition({3.0f, 0, 0});
    RollTogether();

    EXPECT_EQ(Effects(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("status5"));
}

TEST_F(BallClear, AShownFailPanelBlocksTheClear) {
    // Placed before the contact. The handler looks for the panel before it drops isFirst, which is
    // why the ball is expected to keep its clear.
    GameObject::Create("FailedOverPlane")->AddComponent<FailedOverController>();
    RollTogether();

    EXPECT_EQ(Effects(), 0);
    EXPECT_TRUE(ball->isFirst);
    EXPECT_FALSE(manager->IsBallBumped);
}

// Builds neither a manager nor a second ball, so Start has to cope with both lookups coming back
// empty.
class BallAlone : public BallClear {
protected:
    void Build() override {
        ballA = MakeBall("Ball_A", 0.0f);
        ball = ballA->AddComponent<Ball>();
    }
};

TEST_F(BallAlone, WithoutBallBItSaysSo) {
    runtime.Frame(engine::kTestFrame);

    EXPECT_TRUE(log.Contains("Ball_B なかった"));
    EXPECT_FALSE(ball->ball_B);
}

// The balls as a stage draws them, 4 units across and well away from the world's origin, so an
// effect or a burst left at the origin or at another size shows.
class BallClearDrawn : public BallClear {
protected:
    void Build() override {
        // The clear effect draws the real picture, whose size sets how large it is drawn.
        engine::Resources::SetContentRoot(ContentFolder());
        BallClear::Build();
        for (GameObject* object : {ballA.get(), ballB.get()}) {
            object->transform().setPosition(object->transform().position() + engine::Vector3(0, kRaised, 0));
            object->transform().setLocalScale({kDiameter, kDiameter, 1});
            // The radius is scaled with the object: 0.5 times 4 is 2 units, matching the picture,
            // whose 100 pixels at 100 per unit make 1 unit, drawn 4 across.
            object->GetComponent<engine::CircleCollider2D>()->setRadius(0.5f);
            const std::vector<engine::Color32> pixels(100 * 100, engine::Color32{255, 255, 255, 255});
            auto texture = std::make_shared<engine::Texture>(100, 100, pixels, "ball");
            object->AddComponent<engine::SpriteRenderer>()->setSprite(
                engine::Sprite::Create(texture, {0, 0, 100, 100}, {0.5f, 0.5f}, 100.0f));
        }
    }
    static constexpr float kRaised = 12.0f;
    static constexpr float kDiameter = 4.0f;
};

TEST_F(BallClearDrawn, TheEffectIsAsLargeAsTheBallsAndTheBurstFliesFromWhereTheyMet) {
    runtime.Frame(engine::kTestFrame);
    Roll(*ballA, 10);
    GameObject* burst = nullptr;
    // Stops at the frame in which the burst appears, before its particles have had time to spread;
    // the cap of 60 ends the loop if no contact happens.
    for (int frame = 0; frame < 60 && !burst; ++frame) {
        runtime.Frame(engine::kTestFrame);
        burst = GameObject::Find("BumpParticle");
    }
    ASSERT_NE(burst, nullptr);
    // The balls are inactive by now but still hold their positions from the contact, so the
    // meeting point can be worked out again as MergeBalls did.
    const engine::Vector3 a = ballA->transform().position(), b = ballB->transform().position();
    const engine::Vector2 met((a.x + b.x) / 2, (a.y + b.y) / 2);

    GameObject* effect = GameObject::Find("Ball_Colorful");
    ASSERT_NE(effect, nullptr);
    const engine::Rect drawn = effect->GetComponent<engine::SpriteRenderer>()->bounds();
    EXPECT_NEAR(drawn.width, kDiameter, 0.05f);
    EXPECT_NEAR(drawn.height, kDiameter, 0.05f);
    EXPECT_NEAR(drawn.center().y, met.y, 0.5f) << "the effect starts where the balls met";

    const auto& particles = burst->GetComponent<engine::ParticleBurst>()->particles();
    ASSERT_EQ(particles.size(), 30u) << "the prefab's own burst, not the defaults";
    engine::Vector2 mean;
    // Particles fly apart, so a single one says little; their average stays near the point they
    // left. A burst born at the world's origin would average about 12 units away, far over the
    // limit of 1.
    for (const auto& particle : particles) mean += particle.position / static_cast<float>(particles.size());
    EXPECT_LT(engine::Vector2::Distance(mean, met), 1.0f) << "the burst is centred where the balls met";
}

// The ball pictures are drawn round: clear at the corners of their square, opaque in the middle
// and just inside the rim.
TEST(BallArt, EveryBallPictureIsRound) {
    engine::Runtime runtime;
    engine::Resources::SetContentRoot(ContentFolder());
    for (const char* art : {"art/ball_a.svg", "art/ball_b.svg", "art/ball_colorful.svg"}) {
        SCOPED_TRACE(art);
        auto texture = engine::Texture::Load(art);
        // A placeholder has pixels too, so it is ruled out before they are judged.
        ASSERT_FALSE(texture->isPlaceholder());
        const int w = texture->width(), h = texture->height();
        // The last point lies just outside the circle: an eighth in from both edges is 0.375 of
        // the side from the centre each way, about 0.53 along the diagonal, against a radius of
        // 0.5.
        for (auto [x, y] : {std::pair{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}, {w / 8, h / 8}}) {
            EXPECT_EQ(texture->GetPixel(x, y).a, 0) << "corner " << x << "," << y;
        }
        // The points at a twentieth lie 0.45 of the side from the centre, just within the radius
        // of 0.5; the other two are well inside.
        for (auto [x, y] : {std::pair{w * 4 / 10, h * 6 / 10},
                            {w / 2, h / 20},
                            {w / 20, h / 2},
                            {w * 7 / 10, h * 3 / 10}}) {
            EXPECT_EQ(texture->GetPixel(x, y).a, 255) << "inside " << x << "," << y;
        }
    }
}

// The two balls tell apart without their colours: seen in grey, one is dark with light stripes and
// the other light with dark dots, so their brightness and their patterns both differ.
TEST(BallArt, TheTwoBallsStayApartInGrey) {
    engine::Runtime runtime;
    engine::Resources::SetContentRoot(ContentFolder());
    // The usual luma weights, which add up to 1, so grey runs from 0 to 255 like the channels.
    auto grey = [](engine::Color32 c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; };
    for (auto [a, b] : {std::pair{"art/ball_a.svg", "art/ball_b.svg"},
                        std::pair{"art/ball_a_happy.svg", "art/ball_b_happy.svg"}}) {
        SCOPED_TRACE(a);
        auto ballA = engine::Texture::Load(a), ballB = engine::Texture::Load(b);
        ASSERT_FALSE(ballA->isPlaceholder());
        ASSERT_FALSE(ballB->isPlaceholder());
        // The loops below take their bounds from ball A and read ball B at the same coordinates.
        ASSERT_EQ(ballA->width(), ballB->width());
        double meanA = 0, meanB = 0, apart = 0;
        int inside = 0;
        for (int y = 0; y < ballA->height(); ++y) {
            for (int x = 0; x < ballA->width(); ++x) {
                const engine::Color32 pa = ballA->GetPixel(x, y), pb = ballB->GetPixel(x, y);
                // Counts a pixel where both pictures are opaque. The clear corners look alike in
                // both and would pull the averages together.
                if (pa.a < 255 || pb.a < 255) continue;
                meanA += grey(pa);
                meanB += grey(pb);
                // Absolute differences keep lighter and darker spots from cancelling out, as they
                // can in the two averages.
                apart += std::abs(grey(pa) - grey(pb));
                ++inside;
            }
        }
        // Guards the divisions below against pictures with no opaque pixel in common.
        ASSERT_GT(inside, 0);
        EXPECT_GT(meanB / inside - meanA / inside, 30.0) << "ball B reads lighter than ball A";
        // Asks for more than the check above: a ball B that was merely 35 lighter everywhere would
        // pass the limit of 30 and fail this one of 40.
        EXPECT_GT(apart / inside, 40.0) << "pixel by pixel, the pictures differ in grey";
    }
}

}  // namespace
}  // namespace game
