#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"
#include "game/scenes/stage_scene.hpp"
#include "tools/stagecheck/stage_check.hpp"
#include "tools/stagecheck/stage_files.hpp"

// stagecheck [FILES...]: replays the stored solution of each stage file (every stage of the
// content folder when none are named) and prints one JSON line per stage. Exits with 1 when any
// stage is broken, does not clear, or clears without a cut.
int main(int argc, char** argv) {
    std::vector<std::filesystem::path> files(argv + 1, argv + argc);
    for (const std::filesystem::path& file : files) {
        if (file.string().starts_with("-")) {
            std::fprintf(stderr, "usage: stagecheck [STAGE FILES...]\n");
            return 2;
        }
    }
    // There is no window; sounds the stages play go to no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* content = std::getenv("KERFWELL_CONTENT");
    engine::Texture::SetContentRoot(content && *content ? content : KERFWELL_CONTENT_DIR);
    // The stages' own log lines would bury the report; problems reach it through "error".
    engine::Log::SetStderrEnabled(false);
    if (files.empty()) files = tools::StageFilesIn(game::StageFolder());
    if (files.empty()) {
        std::fprintf(stderr, "stagecheck: no stage files in %s\n", game::StageFolder().c_str());
        return 1;
    }
    bool allPassed = true;
    for (const std::filesystem::path& file : files) {
        const tools::StageResult result = tools::CheckStageFile(file);
        std::printf("%s\n", tools::ReportLine(result).c_str());
        std::fflush(stdout);
        allPassed = allPassed && tools::Passed(result);
    }
    return allPassed ? 0 : 1;
}
