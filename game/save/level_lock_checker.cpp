/*
 * Works out which stages are playable, cleared or next from the integers in the player's store.
 * Statuses are kept per stage and per pass, and most answers are computed from them on request, so
 * a playable stage may have nothing stored. StatusFromLevel and UnlockAllStages also write to the
 * store.
 */
#include "game/save/level_lock_checker.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/save/pref_keys.hpp"

namespace game {
namespace {

using engine::PlayerPrefs;

constexpr int kClearsToOpenUpsideDown = 120;
constexpr int kInfiniteHintsAbove = 1000;
// Reaches past LastLevel; nothing reads the extra keys, so they do no harm.
constexpr int kUnlockAllUpTo = 499;

constexpr std::string_view kHome = "Home";

int StoredStatus(int level, bool upsideDown) {
    return PlayerPrefs::GetInt(pref_keys::StatusKey(level, upsideDown), stage_status::kLocked);
}

// Touches nothing but a locked entry; writing without the test would turn a cleared stage back
// into an unlocked one.
void UnlockWhereLocked(int level, bool upsideDown) {
    std::string key = pref_keys::StatusKey(level, upsideDown);
    if (PlayerPrefs::GetInt(key) == stage_status::kLocked) PlayerPrefs::SetInt(key, stage_status::kUnlocked);
}

}  // namespace

int LevelLockChecker::LevelFromName(std::string_view n) {
    int level = 0;
    auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), level);
    // from_chars stops at the first character that does not fit, so "12a" parses as 12; the end
    // check refuses it.
    if (error == std::errc() && end == n.data() + n.size()) return level;
    // A number too large for an int names no stage either, so it is refused the same way.
    const char* problem =
        error == std::errc::result_out_of_range ? "\" is out of range" : "\" is not an integer";
    engine::Log::Info("数値変換エラー\"" + std::string(n) + problem);
    return 0;
}

std::string LevelLockChecker::NextSceneName() {
    int n = LevelFromName(PreSceneName.value());
    // Stage 119 leads to "120" and stage 120 goes home. An empty or unreadable name counts as 0
    // and so leads to stage "1".
    if (n >= 0 && n < std::min(LastLevel, BuiltLevels)) return std::to_string(n + 1);
    return std::string(kHome);
}

bool LevelLockChecker::ExistsNextLevel() {
    return NextSceneName() != kHome;
}

bool LevelLockChecker::IsUpsideDown() {
    return ReadPref(pref_keys::kUpsideDown) == 1;
}

// A stored status other than locked wins. Otherwise the predecessor decides: with stage 4 cleared
// and nothing stored for 5, stage 5 reads as unlocked, and that is not written back.
int LevelLockChecker::StatusFromLevel(int level, bool isUpsideDown) {
    int status = StoredStatus(level, isUpsideDown);
    if (level == 1 && status == stage_status::kLocked) {
        if (!isUpsideDown) {
            PlayerPrefs::SetInt(pref_keys::StatusKey(level, false), stage_status::kUnlocked);
            return stage_status::kUnlocked;
        }
        // The count covers both passes. Below 120 the code falls through to the stored status of
        // level 0.
        if (ClearedCount() >= kClearsToOpenUpsideDown) return stage_status::kUnlocked;
    }
    if (status != stage_status::kLocked) return status;
    return StoredStatus(level - 1, isUpsideDown) == stage_status::kCleared ? stage_status::kUnlocked
                                                                           : stage_status::kLocked;
}

// Reads two keys per level, 240 with LastLevel at 120, on each call.
int LevelLockChecker::ClearedCount() {
    int count = 0;
    for (bool upsideDown : {false, true}) {
        for (int level = 1; level <= LastLevel; ++level) {
            if (StoredStatus(level, upsideDown) == stage_status::kCleared) ++count;
        }
    }
    return count;
}

bool LevelLockChecker::IsAllUnlockedData() {
    // Either mark is enough; UnlockAllStages sets the second.
    return ReadPref(pref_keys::kStatus3_3) == 2 || ReadPref(pref_keys::kUnlocked) == 1;
}

void LevelLockChecker::UnlockAllStages() {
    for (bool upsideDown : {false, true}) {
        for (int level = 1; level <= kUnlockAllUpTo; ++level) UnlockWhereLocked(level, upsideDown);
    }
    WritePref(pref_keys::kUnlocked, 1);
    PlayerPrefs::Save();
}

bool LevelLockChecker::hasInfinityHints() {
    // Strictly above: 1000 hints are still counted, 1001 are unlimited.
    return ReadPref(pref_keys::kRemainHint) > kInfiniteHintsAbove;
}

}  // namespace game
