/*
 * Checks which camera takes the colour and what is logged when there is no camera at all. Each
 * test builds its objects first and then runs a single frame, in which the component starts.
 */
#include "game/shell/back_ground_script.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using BackGroundScriptTest = engine::RuntimeTest;

TEST_F(BackGroundScriptTest, ColoursTheMainCameraNotAnother) {
    auto* other = engine::GameObject::Create("Other Camera")->AddComponent<engine::Camera>();
    engine::GameObject* mainObject = engine::GameObject::Create("Main Camera");
    // The other camera is made first and stays untagged, so simply taking the first camera would
    // fail the test.
    mainObject->setTag("MainCamera");
    auto* main = mainObject->AddComponent<engine::Camera>();
    const engine::Color paper = engine::Color::FromBytes(0xF4, 0xEC, 0xDC);
    // The colour can be set after AddComponent returns because Start reads it only in the frame
    // below.
    engine::GameObject::Create("Background")->AddComponent<BackGroundScript>()->color = paper;
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(main->backgroundColor(), paper);
    EXPECT_EQ(other->backgroundColor(), engine::Color::black());
}

TEST_F(BackGroundScriptTest, WithoutACameraItSaysSo) {
    engine::LogCapture log;
    engine::GameObject::Create("Background")->AddComponent<BackGroundScript>();
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(log.Count("BackGroundScript on Background: no main camera to colour"), 1);
}

}  // namespace
}  // namespace game
