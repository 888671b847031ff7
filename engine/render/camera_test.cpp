/*
 * Checks the camera's conversions between world, viewport and screen coordinates, and how the main
 * camera and the ordered camera list are chosen. MakeCamera builds the cameras on a 540 x 960
 * screen, and the expected pixels hold only for that size. Conversions are compared within a small
 * tolerance, both against fixed values and by converting there and back. The loops switch each
 * camera's object off before making the next one.
 */
#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/screen.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

class CameraTest : public RuntimeTest {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }

    Camera* MakeCamera(Vector3 position, float rotation, float size, Rect viewport = {0, 0, 1, 1}) {
        GameObject* go = GameObject::Create("Camera");
        go->transform().setPosition(position);
        go->transform().setRotation(rotation);
        auto* camera = go->AddComponent<Camera>();
        camera->setOrthographicSize(size);
        camera->setRect(viewport);
        return camera;
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

// One pair of matching points, used in both directions. The z of `screen` is the depth in front of
// the camera: 10 for a camera at z -10 and a point at z 0.
struct MappingCase {
    const char* label;
    Vector3 cameraPosition;
    float rotation;
    float size;
    Rect viewport;
    Vector3 world;
    Vector3 screen;
};

// 540 x 960 screen: a full viewport maps 2 * size world units onto 960 pixels.
const MappingCase kMappings[] = {
    {"centre", {0, 0, -10}, 0, 5, {0, 0, 1, 1}, {0, 0, 0}, {270, 480, 10}},
    {"top edge", {0, 0, -10}, 0, 5, {0, 0, 1, 1}, {0, 5, 0}, {270, 960, 10}},
    {"right of centre", {0, 0, -10}, 0, 5, {0, 0, 1, 1}, {1, 0, 0}, {366, 480, 10}},
    {"moved camera", {2, 3, -10}, 0, 5, {0, 0, 1, 1}, {2, 3, 0}, {270, 480, 10}},
    {"upside down: top goes to bottom", {0, 0, -10}, 180, 5, {0, 0, 1, 1}, {0, 5, 0}, {270, 0, 10}},
    {"upside down: right goes to left", {0, 0, -10}, 180, 5, {0, 0, 1, 1}, {1, 0, 0}, {174, 480, 10}},
    {"quarter turn", {0, 0, -10}, 90, 5, {0, 0, 1, 1}, {0, 1, 0}, {366, 480, 10}},
    {"letterboxed viewport", {0, 0, -10}, 0, 5, {0, 0.25f, 1, 0.5f}, {0, 5, 0}, {270, 720, 10}},
    {"side viewport", {0, 0, -10}, 0, 5, {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {405, 480, 10}},
};

// With size 5, 960 pixels show 10 units, so a unit is 96 pixels and x = 1 lands at 270 + 96 = 366.
// The letterboxed view is 480 pixels high around y = 480, so its top edge, 5 units up, lands at
// 480 + 240 = 720.
TEST_F(CameraTest, MapsWorldPointsToScreenPixels) {
    for (const MappingCase& c : kMappings) {
        SCOPED_TRACE(c.label);
        Camera* camera = MakeCamera(c.cameraPosition, c.rotation, c.size, c.viewport);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
        camera->gameObject().SetActive(false);
    }
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreen) {
    // The points vary in z so that depth has to survive the round trip too. Some lie outside the
    // view: at rotation 0 the full viewport reaches about 19.7 units sideways, while x = -17.5 is
    // 20.5 from the camera, so a conversion that clamped would fail.
    const Vector3 worlds[] = {{0, 0, 0}, {-17.5f, 30, 0}, {19, -34, 2}, {0.25f, 0.75f, -1}};
    const float rotations[] = {0, 30, 90, 180, -135};
    const Rect viewports[] = {{0, 0, 1, 1}, {0, 0.0555f, 1, 0.889f}, {0.1f, 0.2f, 0.3f, 0.4f}};
    for (float rotation : rotations) {
        for (Rect viewport : viewports) {
            Camera* camera = MakeCamera({3, -4, -10}, rotation, 35, viewport);
            for (Vector3 world : worlds) {
                SCOPED_TRACE(testing::Message() << "rotation " << rotation << " world " << world);
                ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);
                Vector3 viewportPoint = camera->WorldToViewportPoint(world);
                ExpectNear(camera->ViewportToWorldPoint(viewportPoint), world);
            }
            camera->gameObject().SetActive(false);
        }
    }
}

TEST_F(CameraTest, ViewportCornersSpanTheViewAtAnyAspect) {
    Camera* camera = MakeCamera({0, 0, -10}, 0, 35, {0, 0, 1, 1});
    // The half width is the half height times the aspect: 35 * 540 / 960 = 19.6875. An aspect set
    // by hand replaces the screen's until ResetAspect.
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 10}), {35.0f * 540 / 960, 35, 0});
    camera->setAspect(1.0f);
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 10}), {35, 35, 0});
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 960.0f);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    Camera* first = MakeCamera({}, 0, 5);
    Camera* tagged = MakeCamera({}, 0, 5);
    // With no tag set, the earlier of two cameras of equal depth is expected.
    EXPECT_EQ(Camera::main(), first);
    tagged->gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    // Now one camera is disabled and the other's object is inactive, so neither qualifies.
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AllCamerasAreInDepthOrder) {
    Camera* front = MakeCamera({}, 0, 5);
    front->setDepth(1);
    Camera* back = MakeCamera({}, 0, 5);
    back->setDepth(-99);
    // Keeps its default depth, which has to lie between -99 and 1. Creation order differs from the
    // expected order, so an unsorted list would fail.
    Camera* middle = MakeCamera({}, 0, 5);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{back, middle, front}));
}

}  // namespace
}  // namespace engine
