// Saving a store the size of a long-played game, and reading one key from a small and a huge store:
// the two read figures should match, since a read must not grow with the store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_document.hpp"

namespace {

using engine::PlayerPrefs;

constexpr int kGameSizedStore = 2000;

class ScratchFolder {
public:
    ScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/prefs-bench-XXXXXX";
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        PlayerPrefs::Close();
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Mostly per-stage ints, as the game writes them, plus floats, strings and one protected value.
void FillLikeTheGame(int keys) {
    for (int i = 0; i < keys; ++i) {
        const std::string suffix = std::to_string(i);
        switch (i % 10) {
            case 0:
                PlayerPrefs::SetFloat("scrpllRectX_" + suffix, static_cast<float>(i) * 0.5f);
                break;
            case 1:
                PlayerPrefs::SetString("preStageIndex" + suffix, "stage " + suffix);
                break;
            default:
                PlayerPrefs::SetInt("status" + suffix, i % 3);
        }
    }
    PlayerPrefs::SetProtectedString("user_PASS", "k3y9pass");
}

void BM_SaveGameSizedStore(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    ScratchFolder folder;
    PlayerPrefs::Open(folder.path());
    FillLikeTheGame(kGameSizedStore);
    int counter = 0;
    for (auto _ : state) {
        PlayerPrefs::SetInt("CoinsAmount", ++counter);
        if (!PlayerPrefs::Save()) state.SkipWithError("Save failed");
    }
}
BENCHMARK(BM_SaveGameSizedStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of a save spent before the disk is involved.
void BM_SerializeGameSizedStore(benchmark::State& state) {
    engine::PrefsValues values;
    for (int i = 0; i < kGameSizedStore; ++i) values.ints["status" + std::to_string(i)] = i % 3;
    for (auto _ : state) benchmark::DoNotOptimize(engine::SerializePrefsDocument(values));
}
BENCHMARK(BM_SerializeGameSizedStore)->Unit(benchmark::kMillisecond);

void BM_GetIntOneKey(benchmark::State& state) {
    PlayerPrefs::Close();
    for (int i = 0; i < state.range(0); ++i) PlayerPrefs::SetInt("status" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt("status60"));
    PlayerPrefs::Close();
}
BENCHMARK(BM_GetIntOneKey)->Arg(2000)->Arg(200000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
