
/*
 * Takes the game's own flags out of the command line, leaves the rest to the engine, and then
 * either prints a stage code and quits or sets up the game and runs it. The online stages get
 * either a server address or a function that starts a server in this process, never both. Codes
 * and files given at launch are handled last, once the application exists, because they may choose
 * its first scene. Command line mistakes exit with 2.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/server/server.hpp"
#include "engine/app/application.hpp"
#include "engine/app/launch_options.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/prefs/data_folder.hpp"
#include "game/editor/editor_session.hpp"
#include "game/editor/object_templates.hpp"
#include "game/online/online_connection.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/release_verifier.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/share/shared_code.hpp"
#include "game/share/stage_code.hpp"
#include "game/shell/sound_prefabs.hpp"

namespace {

constexpr const char* kDataFolderName = "kerfwell";

// The game's own flags with a value (--server URL, --replay CODE); the engine parses the rest.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag, std::string& value,
              std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != flag) continue;
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return false;
        }
        value = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        // The next argument has moved into this slot, so the index steps back before the loop's
        // increment. At 0 the unsigned index wraps round and the increment brings it back to 0.
        --i;
    }
    return true;
}

bool TakeServerFlag(std::vector<std::string>& args, std::string& url, std::string& error) {
    if (!TakeFlag(args, "--server", url, error)) return false;
    // The check sees whatever url ends up holding, so an address from the environment must pass it
    // too. Empty is allowed and means that no server was named. Searching backwards from position
    // 0 tests only the start of the text.
    if (!url.empty() && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        error = "--server wants an http:// or https:// address, not \"" + url + "\"";
        return false;
    }
    return true;
}

std::string Usage() {
    return engine::LaunchUsage("kerfwell") +
           "  --server URL            the stage server of the online stages (also KERFWELL_SERVER); without\n"
           "                          one the game runs its own on loopback, kept in the data folder\n"
           "  --open CODE             also a stage code: opens it in the editor (a published stage for "
           "play)\n"
           "  --replay CODE           plays a replay code's stage and cuts, to its clear\n"
           "  --stage-code FILE       prints the stage code of a stage file (a built-in stage, a draft) and "
           "quits\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string serverUrl;
    // Read before the flags, so --server overwrites it.
    if (const char* fromEnvironment = std::getenv("KERFWELL_SERVER")) serverUrl = fromEnvironment;
    std::string flagError;
    std::string replayCode;
    std::string codeOf;
    if (!TakeServerFlag(args, serverUrl, flagError) || !TakeFlag(args, "--replay", replayCode, flagError) ||
        !TakeFlag(args, "--stage-code", codeOf, flagError)) {
        std::fprintf(stderr, "kerfwell: %s\n%s", flagError.c_str(), Usage().c_str());
        return 2;
    }
    // Handled before the application is made, so printing a code opens no game. A stage file with
    // problems gives exit status 1 and no code on standard output.
    if (!codeOf.empty()) {
        const game::StageFile stage = game::ReadStageFile(codeOf);
        if (stage.hadProblems) return 1;
        std::printf("%s\n", game::MakeStageCode(stage).c_str());
        return 0;
    }
    engine::ParseResult parsed = engine::ParseLaunchOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "kerfwell: %s\n%s", parsed.error.c_str(), Usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", Usage().c_str());
        return 0;
    }
    // Made before the game and gone after it, so the game's client never outlives its server.
    std::unique_ptr<backend::Server> embedded;
    // Resolved from the same folder name and option that the application is given; the server
    // function below keeps its own copy.
    std::filesystem::path dataFolder = engine::DataFolder::Resolve(kDataFolderName, parsed.options.dataDir);
    engine::Application app({.title = "Kerfwell", .dataFolderName = kDataFolderName}, parsed.options);
    engine::Resources::SetContentRoot(game::ContentFolder());
    game::SetSoundsFolder(KERFWELL_SOUNDS_DIR);
    game::RegisterContent(app.runtime());

    game::OnlineSettings& online = game::OnlineConnection::Settings();
    if (!serverUrl.empty()) {
        online.serverUrl = serverUrl;
    } else {
        // The online stages work offline: the same server, in this process, on a loopback port,
        // started when they are first opened.
        online.startServer = [&embedded, dataFolder]() -> std::string {
            backend::ServerOptions options;
            options.host = "127.0.0.1";
            // Port 0 lets the system pick a free port, so two running games do not compete for
            // one. The address is therefore asked of the server only after Start.
            options.port = 0;
            options.database = (dataFolder / "server.sqlite3").string();
            options.threads = 4;
            options.verifier = std::make_shared<game::ReleaseVerifier>();
            options.knownShape = [](int index) { return game::HasObjectTemplate(index); };
            options.log = [](std::string_view line) { engine::Log::Info("server: " + std::string(line)); };
            embedded = std::make_unique<backend::Server>(std::move(options));
            std::string error;
            if (!embedded->Start(&error)) {
                engine::Log::Error("the built-in stage server cannot start: " + error);
                // Drops the server that failed, so embedded holds only one that started.
                embedded.reset();
                return "";
            }
            engine::Log::Info("built-in stage server on " + embedded->BaseUrl());
            return embedded->BaseUrl();
        };
    }
    // A code opens where it belongs and names the first scene; a file goes to the editor.
    for (const std::string* given : {&parsed.options.openFile, &replayCode}) {
        if (given->empty()) continue;
        // Compares addresses, not text, so the two options stay apart even when both hold the same
        // code.
        const bool replay = given == &replayCode;
        const game::CodeOpening opening = game::PrepareSharedCode(*given);
        if (!opening.isCode && replay) {
            std::fprintf(stderr, "kerfwell: --replay wants a replay code\n");
            return 2;
        }
        // Text that is no code is taken as a file, which only --open allows; --replay was turned
        // away above.
        if (!opening.isCode) {
            game::OpenInEditor(*given);
            continue;
        }
        if (opening.scene.empty()) {
            std::fprintf(stderr, "kerfwell: %s\n", opening.error.c_str());
            return 2;
        }
        // A replay takes the first scene even when another was asked for, while a code from --open
        // gives way to a scene named on the command line. The replay also comes second in the
        // loop, so with both codes its call is the later one.
        if (parsed.options.scene.empty() || replay) app.SetFirstScene(opening.scene);
    }
    return app.Run();
}
