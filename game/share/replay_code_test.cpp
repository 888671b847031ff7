/*
 * Checks that replay codes carry a clear faithfully, using the stages in the content folder that
 * store a solution. Codes are made, read back and compared, and the cuts are played in real stage
 * scenes to see that they clear in the same world. Damaged, newer and foreign codes must be
 * refused. The last test takes the game's own way in, through PrepareSharedCode and the
 * ReplayPlayer it leads to.
 */
#include "game/share/replay_code.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/world_hash.hpp"
#include "engine/render/texture.hpp"
#include "game/editor/pointer_script.hpp"
#include "game/editor/scene_play.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/scenes/stage_scene.hpp"
#include "game/share/code_seal.hpp"
#include "game/share/replay_player.hpp"
#include "game/share/shared_code.hpp"

namespace game {
namespace {

// Added to the frame of the last release: 1800 more frames for the stage to come to its clear.
constexpr int kSettleFrames = 30 * 60;

struct BuiltInStage {
    std::string name;
    StageFile file;
};

std::vector<BuiltInStage> StagesWithSolutions() {
    std::vector<BuiltInStage> stages;
    for (const auto& entry : std::filesystem::directory_iterator(ContentFolder() + "/stages")) {
        if (entry.path().extension() != ".json") continue;
        StageFile file = ReadStageFile(entry.path().string());
        if (file.solution.empty()) continue;
        stages.push_back({entry.path().stem().string(), std::move(file)});
    }
    // The order of a directory listing is not specified; sorting makes front() the same stage on
    // each run. Names compare as text, so "10" comes before "2".
    std::sort(stages.begin(), stages.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return stages;
}

// A stage name that is not empty makes the code refer to a built-in stage, so the stage itself is
// left out; worldHash stays 0, for not taken.
Replay ReplayOf(const BuiltInStage& stage) {
    Replay replay;
    replay.stageName = stage.name;
    replay.stageFingerprint = StageFingerprint(stage.file);
    replay.cuts = stage.file.solution;
    return replay;
}

PlayOutcome Play(const BuiltInStage& stage, const std::vector<StageSolutionCut>& cuts) {
    // Both lambdas hold stage by reference, so it must live until PlayScene returns.
    const SceneSetup setup = [&stage](engine::Runtime& runtime) {
        engine::Resources::SetContentRoot(ContentFolder());
        engine::Texture::SetFilesRead(false);
        RegisterContent(runtime);
        runtime.RegisterScene(stage.name, [&stage](engine::Scene&) { BuildStageScene(stage.file); });
    };
    return PlayScene(setup, stage.name, cuts, LastRelease(cuts) + kSettleFrames);
}

class ReplayCodeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }
};

// The stage check's own play of each stored solution, and the same cuts after a trip through a
// replay code, clear in the same world.
TEST_F(ReplayCodeTest, EveryStoredSolutionReplaysToTheStageChecksClear) {
    const std::vector<BuiltInStage> stages = StagesWithSolutions();
    ASSERT_FALSE(stages.empty());
    std::vector<PlayOutcome> checked(stages.size());
    std::vector<PlayOutcome> replayed(stages.size());
    std::vector<ReplayCodeRead> reads(stages.size());
    // Codes are made and read on this thread before the workers start, which then only read them.
    for (size_t i = 0; i < stages.size(); ++i) reads[i] = ReadReplayCode(MakeReplayCode(ReplayOf(stages[i])));

    std::atomic<size_t> next = 0;
    const size_t jobs = stages.size() * 2;
    auto work = [&] {
        // Each job number is handed out once by the atomic counter. Even numbers play the stored
        // solution and odd ones the cuts from the code: job 5 is stage 2, replayed. Each job
        // writes a slot of its own in vectors already at full size, so no lock is needed.
        for (size_t job = next++; job < jobs; job = next++) {
            const size_t i = job / 2;
            if (job % 2 == 0) {
                checked[i] = Play(stages[i], stages[i].file.solution);
            } else if (reads[i].ok) {
                replayed[i] = Play(stages[i], reads[i].replay.cuts);
            }
        }
    };
    std::vector<std::thread> workers;
    // hardware_concurrency may answer 0 when it does not know; the clamp still gives one worker,
    // and never more than eight.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned w = 0; w < count; ++w) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();

    for (size_t i = 0; i < stages.size(); ++i) {
        SCOPED_TRACE("stage " + stages[i].name);
        ASSERT_TRUE(reads[i].ok) << reads[i].error;
        EXPECT_EQ(reads[i].replay.stageName, stages[i].name);
        EXPECT_TRUE(checked[i].cleared);
        EXPECT_TRUE(replayed[i].cleared);
        EXPECT_EQ(engine::WorldHashText(replayed[i].worldHash), engine::WorldHashText(checked[i].worldHash));
        EXPECT_EQ(replayed[i].frames, checked[i].frames);
    }
}

TEST_F(ReplayCodeTest, ACarriedStageAndItsCutsComeBackWhole) {
    BuiltInStage stage = StagesWithSolutions().front();
    Replay replay;
    // stageName stays empty, which is what makes MakeReplayCode carry the whole stage.
    replay.stage = stage.file;
    replay.stage.name.clear();
    replay.cuts = stage.file.solution;
    replay.upsideDown = true;
    // Sixteen different hex digits, so a lost, swapped or cut-off byte would show.
    replay.worldHash = 0x0123456789abcdefULL;
    const ReplayCodeRead read = ReadReplayCode(MakeReplayCode(replay));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_TRUE(read.replay.stageName.empty());
    EXPECT_EQ(WriteStageFile(read.replay.stage), WriteStageFile(stage.file));
    EXPECT_TRUE(read.replay.upsideDown);
    EXPECT_EQ(read.replay.worldHash, replay.worldHash);
    ASSERT_EQ(read.replay.cuts.size(), replay.cuts.size());
    EXPECT_EQ(read.replay.cuts[0].press, replay.cuts[0].press);
    EXPECT_EQ(read.replay.cuts[0].to.y, replay.cuts[0].to.y);
}

TEST_F(ReplayCodeTest, DamagedAndNewerCodesAreRefused) {
    const std::string code = MakeReplayCode(ReplayOf(StagesWithSolutions().front()));
    for (size_t at = 0; at < code.size(); ++at) {
        std::string changed = code;
        // The new character always differs from the old one and belongs to the encoding's
        // alphabet, so a change in the packed part is not refused merely for a foreign character.
        changed[at] = changed[at] == 'z' ? 'y' : 'z';
        EXPECT_FALSE(ReadReplayCode(changed).ok) << "position " << at;
    }
    // Sealed properly, so its checksum holds and the version alone is the reason to refuse; the
    // payload "x" is never read as a replay.
    const ReplayCodeRead newer = ReadReplayCode(SealCode(kReplayCodeKind, kReplayCodeVersion + 1, "x"));
    EXPECT_FALSE(newer.ok);
    EXPECT_NE(newer.error.find("newer version"), std::string::npos);
    EXPECT_FALSE(ReadReplayCode(SealCode('S', 1, "x")).ok) << "a stage code is no replay";
}

// What --replay and a pasted code do: the stage scene of the game itself, played by the code's
// cuts, reaches the world the code recorded.
TEST_F(ReplayCodeTest, TheGamePlaysAReplayCodeToTheWorldItRecorded) {
    const std::vector<BuiltInStage> stages = StagesWithSolutions();
    const auto three =
        std::find_if(stages.begin(), stages.end(), [](const auto& s) { return s.name == "3"; });
    ASSERT_NE(three, stages.end());
    Replay replay = ReplayOf(*three);
    // The expected world comes from a separate play of the same solution, before this test's own
    // runtime exists.
    replay.worldHash = Play(*three, three->file.solution).worldHash;
    const std::string code = MakeReplayCode(replay);

    engine::Runtime runtime;
    engine::Resources::SetContentRoot(ContentFolder());
    engine::Texture::SetFilesRead(false);
    RegisterContent(runtime);
    // Must come before LoadScene: the code names the scene to load, and the ReplayPlayer is looked
    // for once that scene is there.
    const CodeOpening opening = PrepareSharedCode(code);
    ASSERT_TRUE(opening.isCode);
    ASSERT_EQ(opening.scene, "3");
    ASSERT_TRUE(runtime.LoadScene(opening.scene));
    ReplayPlayer* player = engine::FindObjectOfType<ReplayPlayer>();
    ASSERT_NE(player, nullptr);
    // Stops at the player's finish or after 3000 frames, so a replay that never finishes fails
    // below instead of hanging.
    for (int frame = 0; frame < 3000 && !player->finished; ++frame) runtime.Frame(kFrameDelta);
    runtime.Frame(kFrameDelta);
    EXPECT_TRUE(player->finished);
    EXPECT_TRUE(player->sameWorld);

    // The code is used once: the stage opened again plays by hand.
    ASSERT_TRUE(runtime.LoadScene("3"));
    EXPECT_EQ(engine::FindObjectOfType<ReplayPlayer>(), nullptr);
}

}  // namespace
}  // namespace game
