/*
 * Runs a Title scene holding one TitleLoading and checks that its background load of Home is left
 * free to activate and finishes within three more frames, with Home then the active scene.
 */
#include "game/progress/title_loading.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

using TitleLoadingTest = engine::RuntimeTest;

TEST_F(TitleLoadingTest, TheHomeScreenAppearsAsSoonAsItIsLoaded) {
    runtime.SetBuildList({"Title", "Home"});
    runtime.RegisterScene(
        "Title", [](engine::Scene&) { engine::GameObject::Create("Loader")->AddComponent<TitleLoading>(); });
    runtime.RegisterScene("Home", [](engine::Scene&) {});
    ASSERT_TRUE(runtime.LoadScene("Title"));
    runtime.Frame(1.0f / 60.0f);
    auto* loader = engine::FindObjectOfType<TitleLoading>();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->loadRequest);
    EXPECT_TRUE(loader->loadRequest->allowSceneActivation);
    // A separate share of the operation keeps it alive and readable after Title, and the loader in
    // it, give way to Home.
    const std::shared_ptr<engine::AsyncOperation> load = loader->loadRequest;
    for (int frame = 0; frame < 3 && !load->isDone(); ++frame) runtime.Frame(1.0f / 60.0f);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Home");
}

}  // namespace
}  // namespace game
