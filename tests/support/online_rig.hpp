#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "backend/server/server.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/screen.hpp"
#include "game/editor/object_templates.hpp"
#include "game/online/online_connection.hpp"
#include "game/online/stage_data_save_system.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/release_verifier.hpp"
#include "game/scenes/scene_list.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {

// The real server in the test process, on a loopback port, with SQLite in a folder of the test.
// It is listed before the runtime, so it outlives the game's client.
class OnlineServerBase : public ::testing::Test {
protected:
    engine::TestFolder folder;
    std::unique_ptr<backend::Server> server;

    // (Re)starts the server on the same database; today dates the releases it takes.
    void StartServer(std::optional<int64_t> today = std::nullopt) {
        // The game's connections close first, so the stop need not wait for them to idle out.
        if (server && engine::Runtime::TryCurrent()) OnlineConnection::Reset();
        if (server) server->Stop();
        server.reset();
        backend::ServerOptions options;
        options.port = 0;
        options.database = (folder.path() / "server.sqlite3").string();
        options.threads = 4;
        options.verifier = std::make_shared<ReleaseVerifier>();
        options.knownShape = [](int index) { return HasObjectTemplate(index); };
        options.today = today;
        // The test sends many sign-ups from one address.
        options.addressBurst = 1000;
        options.nameBurst = 1000;
        server = std::make_unique<backend::Server>(std::move(options));
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }

    // A request of a player other than the game's, straight to the server.
    nlohmann::json Call(const std::string& method, const std::string& path,
                        const nlohmann::json& body = nullptr, const std::string& token = "",
                        int* status = nullptr) {
        httplib::Client http(server->BaseUrl());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        std::string text = body.is_null() ? "" : body.dump();
        httplib::Result result = method == "GET"   ? http.Get(path, headers)
                                 : method == "PUT" ? http.Put(path, headers, text, "application/json")
                                                   : http.Post(path, headers, text, "application/json");
        if (!result) {
            ADD_FAILURE() << method << " " << path << " had no answer";
            return nullptr;
        }
        if (status) *status = result->status;
        return nlohmann::json::parse(result->body, nullptr, false);
    }
    // A built-in stage's file, from content/stages.
    static nlohmann::json BuiltInStage(const std::string& name) {
        std::ifstream in(ContentFolder() + "/stages/" + name + ".json");
        return nlohmann::json::parse(in);
    }
    // Publishes a built-in stage's layout with its stored solution as the token's player; the ID.
    std::string Release(const std::string& title, const nlohmann::json& stageFile, const std::string& token) {
        nlohmann::json record = Call("POST", "/v1/releases",
                                     {{"title", title},
                                      {"StageInfoList", stageFile["objects"]},
                                      {"possibleCut", stageFile["possibleCut"]},
                                      {"solution", stageFile["solution"]}},
                                     token);
        EXPECT_TRUE(record.contains("objectId")) << record.dump();
        return record.value("objectId", "");
    }
    std::string SignUpOther(const std::string& name, const std::string& password = "other-password") {
        nlohmann::json user = Call("POST", "/v1/users", {{"userName", name}, {"password", password}});
        return user.value("sessionToken", "");
    }
};

class OnlineTest : public engine::WithRuntime<OnlineServerBase> {
protected:
    engine::LogCapture log;

    void SetUp() override {
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path()));
        StartServer();
        Connect();
    }
    void TearDown() override { engine::PlayerPrefs::Close(); }

    // Points the game at the server as it now listens; the session stays in the preferences.
    void Connect() {
        OnlineConnection::Reset();
        OnlineConnection::Settings().serverUrl = server->BaseUrl();
    }

    // Frames, a few real milliseconds apart, until the game has its answers (or a while passed).
    void Settle(std::chrono::milliseconds limit = std::chrono::milliseconds(15000)) {
        auto end = std::chrono::steady_clock::now() + limit;
        do {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (Busy() && std::chrono::steady_clock::now() < end);
        Frames(2);
    }
    static bool Busy() {
        backend::Client* client = OnlineConnection::Client();
        return client && client->Outstanding() > 0;
    }

    static DetachedStageBrowser& Browser() { return StageDataSaveSystem::Detached(); }
    // The game's token, as another caller would present it.
    static std::string GameToken() { return engine::PlayerPrefs::GetProtectedString("user_Session"); }
    void SignUpGame() {
        StageDataSaveSystem::SignUp();
        Settle();
        ASSERT_TRUE(log.Contains("新規登録に成功"));
        log.Clear();
    }
};

// The whole game's scenes on the real server: the game signed up, the editor's first-time panel
// seen, the window of the desktop game.
class OnlineGameTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        SignUpGame();
        engine::Log::SetStderrEnabled(false);
        engine::Screen::SetSize(540, 960);
        engine::PlayerPrefs::SetInt("EditorTutorial", 1);
        engine::Resources::SetContentRoot(ContentFolder());
        RegisterContent(runtime);
    }
    void TearDown() override {
        engine::Log::SetStderrEnabled(true);
        OnlineTest::TearDown();
    }

    // Frames until the named scene is the active one, then two more for it to start.
    void FramesUntilScene(const std::string& name) {
        for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene().name() != name; ++i) Frames(1);
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), name);
        Frames(2);
    }
};

}  // namespace game
