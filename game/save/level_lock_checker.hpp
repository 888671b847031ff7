#pragma once

#include <string>
#include <string_view>

#include "engine/core/per_runtime.hpp"

namespace game {

// Stored stage statuses. Any other stored value is returned as it is and counts as playable.
namespace stage_status {
inline constexpr int kLocked = 0;
inline constexpr int kUnlocked = 1;
inline constexpr int kCleared = 2;
}  // namespace stage_status

// Which stages exist, which come next and which may be played, from the statuses in the store.
class LevelLockChecker {
public:
    static inline engine::PerRuntime<int> LastLevel{120};
    // The highest stage that ships; the grid after it is still being made, so nothing leads
    // there: after the last built stage the way goes home.
    static inline engine::PerRuntime<int> BuiltLevels{120};
    // Kept across scene loads so that the home screen and the clear effect know the last stage played.
    static inline engine::PerRuntime<std::string> PreSceneName;

    // The number of a stage name; 0, with a log line, for a name that is not one.
    static int LevelFromName(std::string_view n);
    // "Home" after the last stage, or after the last one built.
    static std::string NextSceneName();
    static bool ExistsNextLevel();
    static bool IsUpsideDown();
    // What the stage grid shows: a stage is playable once its predecessor in the same pass is cleared,
    // although nothing is stored for it then. Asking for normal stage 1 stores it as unlocked.
    static int StatusFromLevel(int level, bool isUpsideDown);
    // Cleared stages over both passes, 0 … 2 × LastLevel.
    static int ClearedCount();
    static bool IsAllUnlockedData();
    // Makes every stage of both passes playable and flushes the store; cleared stages stay cleared.
    static void UnlockAllStages();
    static bool hasInfinityHints();
};

}  // namespace game
