#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/app/launch_options.hpp"
#include "engine/core/resources.hpp"
#include "game/editor/editor_session.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/shell/sound_prefabs.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::ParseResult parsed = engine::ParseLaunchOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "kerfwell: %s\n%s", parsed.error.c_str(),
                     engine::LaunchUsage("kerfwell").c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", engine::LaunchUsage("kerfwell").c_str());
        return 0;
    }
    engine::Application app({.title = "Kerfwell", .dataFolderName = "kerfwell"}, parsed.options);
    engine::Resources::SetContentRoot(game::ContentFolder());
    game::SetSoundsFolder(KERFWELL_SOUNDS_DIR);
    game::RegisterContent(app.runtime());
    if (!parsed.options.openFile.empty()) game::OpenInEditor(parsed.options.openFile);
    return app.Run();
}
