/*
 * Reads and writes player values straight through PlayerPrefs, with no cached copies, so a getter
 * sees whatever was stored last, even by code that bypasses this class. Per-stage values get their
 * key from the stage name, while fixed keys go through ReadPref and WritePref, which supply the
 * value for an absent key.
 */
#include "game/save/player_data.hpp"

#include "engine/prefs/player_prefs.hpp"

namespace game {

using engine::PlayerPrefs;

void PlayerData::SetStarLevel(std::string_view levelName, int starNum) {
    SetCurLevelStarLevel(levelName, starNum);
    // An absent best reads 0, so even a first result of 0 is stored. With a best of 3, a new 1
    // becomes the latest rating and leaves the best at 3.
    if (starNum >= GetStarLevel(levelName)) PlayerPrefs::SetInt(pref_keys::StarLevelKey(levelName), starNum);
}

void PlayerData::SetCurLevelStarLevel(std::string_view levelName, int starNum) {
    PlayerPrefs::SetInt(pref_keys::CurStarLevelKey(levelName), starNum);
}

int PlayerData::GetCurLevelStarLevel(std::string_view levelName) {
    return PlayerPrefs::GetInt(pref_keys::CurStarLevelKey(levelName));
}

int PlayerData::GetStarLevel(std::string_view levelName) {
    return PlayerPrefs::GetInt(pref_keys::StarLevelKey(levelName));
}

void PlayerData::SetCoinsAmount(int coinsNum) {
    // Replaces the stored total; a caller granting hearts must add them to GetCoinsAmount first.
    WritePref(pref_keys::kCoinsAmount, coinsNum);
}

int PlayerData::GetCoinsAmount() {
    return ReadPref(pref_keys::kCoinsAmount);
}

void PlayerData::SetTodayID(int num) {
    WritePref(pref_keys::kTodayID, num);
}

int PlayerData::GetTodayID() {
    return ReadPref(pref_keys::kTodayID);
}

void PlayerData::SetSignNum(int num) {
    WritePref(pref_keys::kSignNum, num);
}

int PlayerData::GetSignNum() {
    return ReadPref(pref_keys::kSignNum);
}

void PlayerData::SetSignData(SignDateTime dateTime) {
    WritePref(pref_keys::kSignData, FormatSignDate(dateTime));
}

std::string PlayerData::GetSignData() {
    return ReadPref(pref_keys::kSignData);
}

void PlayerData::SetSignStatus(int status) {
    // Anything but 1 is stored as 0, so a 2 does not count as taken.
    WritePref(pref_keys::kSignStatus, status == 1 ? 1 : 0);
}

bool PlayerData::GetSignStatus() {
    return ReadPref(pref_keys::kSignStatus) == 1;
}

int PlayerData::GetHaveHint(std::string_view levelName) {
    return PlayerPrefs::GetInt(pref_keys::HaveHintKey(levelName));
}

void PlayerData::SetHaveHint(std::string_view levelName, int index) {
    PlayerPrefs::SetInt(pref_keys::HaveHintKey(levelName), index);
}

int PlayerData::GetUnlockLevel() {
    return ReadPref(pref_keys::kUnlockLevel);
}

void PlayerData::SetUnlockLevel(int level) {
    WritePref(pref_keys::kUnlockLevel, level);
}

void PlayerData::DeleteKey(std::string_view preStr) {
    // Expects the complete key, such as "StarLevel7"; no prefix is added to a bare stage name.
    PlayerPrefs::DeleteKey(preStr);
}

}  // namespace game
