#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/player_prefs.hpp"

namespace game {

// A fixed key of the preferences store with the value a read gives while the key is absent.
struct IntPref {
    std::string_view key;
    int absent = 0;
};
struct StringPref {
    std::string_view key;
    std::string_view absent = "";
};

inline int ReadPref(IntPref pref) {
    return engine::PlayerPrefs::GetInt(pref.key, pref.absent);
}
inline void WritePref(IntPref pref, int value) {
    engine::PlayerPrefs::SetInt(pref.key, value);
}
inline std::string ReadPref(StringPref pref) {
    return engine::PlayerPrefs::GetString(pref.key, pref.absent);
}
inline void WritePref(StringPref pref, std::string_view value) {
    engine::PlayerPrefs::SetString(pref.key, value);
}

// Every key the game keeps. Keys are case-sensitive and part of the save format: renaming one loses
// what players have stored under it.
namespace pref_keys {

// Progress and stages.
inline constexpr IntPref kUnlocked{"unlocked"};  // 1: every stage counts as unlocked
// 2: every stage counts as unlocked; only earlier releases wrote it.
inline constexpr IntPref kStatus3_3{"status3_3"};
// 2: the upside-down switch is shown; set from outside the program.
inline constexpr IntPref kStatus1_1{"status1_1"};
// Highest stage number shown playable when the grid was last built.
inline constexpr IntPref kUnlockLevel{"UnlockLevel"};
// Position of the current stage scene in the ordered scene list.
inline constexpr IntPref kNowIndex{"nowIndex"};
inline constexpr StringPref kPreStageIndex{"preStageIndex"};  // name of the current stage scene
inline constexpr IntPref kUpsideDown{"upsideDown"};           // 1: the upside-down pass is played
// 1: the next stage starts with its camera in place; reset to 0 when read.
inline constexpr IntPref kCamPosiData{"camPosiData"};

// Currency, hints and prompts.
inline constexpr IntPref kCoinsAmount{"CoinsAmount"};   // hearts owned
inline constexpr IntPref kRemainHint{"remainHint", 1};  // hints owned; above 1000 is infinite
// 1: show that alert when the next stage starts; set from outside the program, reset there.
inline constexpr IntPref kFlagShowAlertSkip{"flag_ShowAlert_Skip"};
inline constexpr IntPref kFlagShowAlertFreeHint{"flag_ShowAlert_FreeHint"};

// Ball skins.
inline constexpr IntPref kIndexSelectedBall{"index_SelectedBall"};  // 0 is the standard ball
inline constexpr IntPref kShared{"shared"};  // 1: the game was shared from the title screen

// Daily sign-in.
inline constexpr IntPref kSignNum{"signNum"};  // rewards taken in the current cycle, 0 … 7
// Moment of the last reward as text; absent, it reads as the earliest date, so any real date is later.
inline constexpr StringPref kSignData{"signData", "0001-01-01T00:00:00"};
inline constexpr IntPref kSignStatus{"SignStatus"};  // 1: today's reward has been taken
inline constexpr IntPref kTodayID{"TodayID"};        // cycle day of the last reward, 1 … 7

// Home screen.
inline constexpr IntPref kPageIndex{"pageIndex", -1};

// Settings, editor and account. The two sound flags are inverted: 1 means off.
inline constexpr IntPref kIsEnabledBGM{"isEnabledBGM"};
inline constexpr IntPref kIsEnabledSE{"isEnabledSE"};
inline constexpr IntPref kIsMute{"isMute"};
inline constexpr IntPref kIsNoVibe{"isNoVibe"};
// Loudness of the music and of the effects while they are on, in percent.
inline constexpr IntPref kMusicVolume{"musicVolume", 100};
inline constexpr IntPref kEffectsVolume{"effectsVolume", 100};
// The language chosen in the settings: "en", "ja", or empty for the system's.
inline constexpr StringPref kLanguage{"language"};
inline constexpr IntPref kEditorTutorial{"EditorTutorial"};
inline constexpr StringPref kUserID{"user_ID"};
// Kept with the store's protected strings; a value stored in the clear is still read.
inline constexpr StringPref kUserPASS{"user_PASS"};
// The backend's current user, kept across runs: its session token (protected) and its user name.
inline constexpr StringPref kUserSession{"user_Session"};
inline constexpr StringPref kUserSessionName{"user_SessionName"};

// Keys formed by appending a stage name, a skin index or an object name to a prefix, with no separator.
// All of them are ints reading 0 while absent, except the float scroll positions, which read 0 too.
inline constexpr std::string_view kStatusPrefix = "status";
inline constexpr std::string_view kUpsideDownSuffix = "_UpsideDown";
inline constexpr std::string_view kStarLevelPrefix = "StarLevel";
inline constexpr std::string_view kCurStarLevelPrefix = "CurStarLevel";
inline constexpr std::string_view kHaveHintPrefix = "HaveHint";
inline constexpr std::string_view kShowedPleaseReviewPrefix = "showedPleaseReview";
inline constexpr std::string_view kBallStatusPrefix = "status_ball";
inline constexpr std::string_view kScrollRectXPrefix = "scrpllRectX_";

// Status of a stage (0 locked, 1 unlocked, 2 cleared) in the normal or the upside-down pass.
std::string StatusKey(std::string_view stageName, bool upsideDown);
std::string StatusKey(int level, bool upsideDown);
std::string StarLevelKey(std::string_view stageName);     // best stars reached
std::string CurStarLevelKey(std::string_view stageName);  // stars of the latest clear
std::string HaveHintKey(std::string_view stageName);      // 1: the hint was revealed
std::string ShowedPleaseReviewKey(std::string_view stageName);
// 0 never seen unlocked, 1 unlocked and not yet taken, 2 taken at least once.
std::string BallStatusKey(int skinIndex);
// Horizontal content position of the named scroll view after its last drag.
std::string ScrollRectXKey(std::string_view scrollViewName);

}  // namespace pref_keys
}  // namespace game
