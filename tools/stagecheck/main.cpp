#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/scenes/content_folder.hpp"
#include "tools/stagecheck/parallel.hpp"
#include "tools/stagecheck/stage_check.hpp"
#include "tools/stagecheck/stage_files.hpp"

// stagecheck [--quick] [--upside-down] [FILES...]: replays the stored solution of each stage file
// (every stage of the content folder when none are named) and prints one JSON line per stage. Exits
// with 1 when any stage is broken, does not clear with the stars it claims, clears without a cut, or
// (unless --quick) stops clearing when its solution is nudged or shifted in time. --upside-down
// plays the upside-down pass: the camera turned, the drags where a player sees the stored points,
// and the clear stored under that pass's key.
int main(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    tools::CheckLimits limits;
    limits.workers = tools::WorkerCount();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            limits.robustness = false;
        } else if (std::strcmp(argv[i], "--upside-down") == 0) {
            limits.upsideDown = true;
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: stagecheck [--quick] [--upside-down] [STAGE FILES...]\n");
            return 2;
        } else {
            files.emplace_back(argv[i]);
        }
    }
    // There is no window; sounds the stages play go to no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The stages' own log lines would bury the report; problems reach it through "error".
    engine::Log::SetStderrEnabled(false);
    const std::filesystem::path stages = std::filesystem::path(game::ContentFolder()) / "stages";
    if (files.empty()) files = tools::StageFilesIn(stages);
    if (files.empty()) {
        std::fprintf(stderr, "stagecheck: no stage files in %s\n", stages.c_str());
        return 1;
    }
    bool allPassed = true;
    for (const std::filesystem::path& file : files) {
        const tools::StageResult result = tools::CheckStageFile(file, limits);
        std::printf("%s\n", tools::ReportLine(result).c_str());
        std::fflush(stdout);
        allPassed = allPassed && tools::Passed(result);
    }
    return allPassed ? 0 : 1;
}
