#pragma once

#include <string>
#include <string_view>

#include "engine/core/per_runtime.hpp"
#include "game/save/pref_keys.hpp"
#include "game/save/sign_date.hpp"

namespace game {

// The stored stars, hearts, hints and daily sign-in, by stage name where a key is per stage.
class PlayerData {
public:
    static constexpr std::string_view levelNamePrefix = pref_keys::kStarLevelPrefix;
    static constexpr std::string_view curLevelNamePrefix = pref_keys::kCurStarLevelPrefix;
    static constexpr int defaultCoins = pref_keys::kCoinsAmount.absent;
    // Hearts the clear panel grants per star.
    static inline engine::PerRuntime<int> eachPassCoinsUnit{3};

    // Records the latest rating and raises the best one; a worse result never lowers the best.
    static void SetStarLevel(std::string_view levelName, int starNum);
    static void SetCurLevelStarLevel(std::string_view levelName, int starNum);
    static int GetCurLevelStarLevel(std::string_view levelName);
    static int GetStarLevel(std::string_view levelName);

    static void SetCoinsAmount(int coinsNum);
    static int GetCoinsAmount();

    static void SetTodayID(int num);
    static int GetTodayID();
    static void SetSignNum(int num);
    static int GetSignNum();
    static void SetSignData(SignDateTime dateTime);
    // The stored text, or the earliest date's text while nothing is stored; read it with SignDateFromText.
    static std::string GetSignData();
    // Only 1 counts as taken.
    static void SetSignStatus(int status);
    static bool GetSignStatus();

    static int GetHaveHint(std::string_view levelName);
    static void SetHaveHint(std::string_view levelName, int index);

    static int GetUnlockLevel();
    static void SetUnlockLevel(int level);

    static void DeleteKey(std::string_view preStr);
};

}  // namespace game
