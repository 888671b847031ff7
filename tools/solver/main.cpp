/*
 * Command line front end of the solver. It gathers the stage files, solves them one after another
 * and prints each result as soon as it is there, while collecting a curve point for each. The
 * parallel work goes on inside a stage, through the worker count in the options. The curve files
 * are written once after the loop, from the collected points.
 */
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/scenes/content_folder.hpp"
#include "tools/solver/curve.hpp"
#include "tools/solver/solver.hpp"
#include "tools/stagecheck/parallel.hpp"
#include "tools/stagecheck/stage_files.hpp"

namespace {

// The whole stem has to be a number: "12" gives 12, while "12b" and "Start" give none, as does a
// number too large for int.
std::optional<int> StageNumber(const std::string& stem) {
    int number = 0;
    const char* end = stem.data() + stem.size();
    auto [last, error] = std::from_chars(stem.data(), end, number);
    if (error != std::errc() || last != end) return std::nullopt;
    return number;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

// solver [--cheap] [--curve DIR] [FILES...]: searches cut plans for each stage file (every stage
// of the content folder when none are named) and prints one JSON line per stage. With --curve,
// also writes DIR/difficulty.tsv and DIR/difficulty.mvg (the plot, drawn by scripts/solve).
// Exits with 1 when a stage cannot be read or nothing clears it.
int main(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    bool cheap = false;
    std::optional<std::filesystem::path> curve;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cheap") == 0) {
            cheap = true;
        } else if (std::strcmp(argv[i], "--curve") == 0 && i + 1 < argc) {
            // Takes the folder as well, so the loop does not read it as a stage file. A --curve at
            // the very end has no folder and falls through to the usage message.
            curve = argv[++i];
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: solver [--cheap] [--curve DIR] [STAGE FILES...]\n");
            return 2;
        } else {
            files.emplace_back(argv[i]);
        }
    }
    // The final 0 leaves a driver already set in the environment alone.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetStderrEnabled(false);
    const std::filesystem::path stages = std::filesystem::path(game::ContentFolder()) / "stages";
    if (files.empty()) files = tools::StageFilesIn(stages);
    if (files.empty()) {
        std::fprintf(stderr, "solver: no stage files in %s\n", stages.c_str());
        return 1;
    }
    tools::SolveOptions options = cheap ? tools::CheapSolveOptions() : tools::SolveOptions{};
    options.workers = tools::WorkerCount();
    bool allSolved = true;
    std::vector<tools::CurvePoint> points;
    for (const std::filesystem::path& file : files) {
        const tools::SolveReport report = tools::SolveStageFile(file.string(), options);
        std::printf("%s\n", tools::SolveReportLine(report).c_str());
        // Without the flush, output sent to a pipe would be held back until the buffer fills.
        std::fflush(stdout);
        // A failing stage only changes the exit code; the stages after it are still solved.
        allSolved = allSolved && report.error.empty() && report.fewestCuts.has_value();
        points.push_back(
            {report.stage, StageNumber(report.stage), report.difficulty, report.luck, report.fewestCuts});
    }
    if (curve) {
        std::error_code error;
        // The error code form does not throw. A folder that could not be made shows up when the
        // files in it cannot be opened.
        std::filesystem::create_directories(*curve, error);
        if (!WriteText(*curve / "difficulty.tsv", tools::CurveTable(points)) ||
            !WriteText(*curve / "difficulty.mvg", tools::CurveDrawing(points, 1000, 520))) {
            std::fprintf(stderr, "solver: cannot write the curve into %s\n", curve->c_str());
            return 1;
        }
    }
    return allSolved ? 0 : 1;
}
