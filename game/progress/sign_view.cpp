#include "game/progress/sign_view.hpp"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/rewards/ads_show_manager.hpp"
#include "game/save/player_data.hpp"
#include "game/save/pref_keys.hpp"

namespace game {
namespace {

using namespace std::chrono;

constexpr int kCycleDays = 7;

}  // namespace

SignDateTime LocalSignNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    return local_days{date} + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

void SignView::Start() {
    today = clock ? clock() : LocalSignNow();
    signData = SignDateFromText(PlayerData::GetSignData());
    signNum = PlayerData::GetSignNum();

    if (IsOneDay(signData, today)) {
        todayID = PlayerData::GetTodayID();
        SetSignItemState();
        DisableHud();
        return;
    }
    // A clock set back before the last reward would otherwise offer a second reward for a day
    // already paid. Nothing is written, so the cycle goes on once the clock passes that day again.
    if (floor<days>(today) < floor<days>(signData)) {
        engine::Log::Warning("sign-in: the clock (" + FormatSignDate(today) +
                             ") is before the last reward (" + FormatSignDate(signData) +
                             "); nothing is offered today");
        todayID = PlayerData::GetTodayID();
        SetSignItemState();
        DisableHud();
        return;
    }

    if (NeedClean()) {
        PlayerData::DeleteKey(pref_keys::kSignNum.key);
        PlayerData::DeleteKey(pref_keys::kSignData.key);
        PlayerData::DeleteKey(pref_keys::kTodayID.key);
    }
    todayID = PlayerData::GetTodayID() + 1;
    EnableHud();
    signNum = PlayerData::GetSignNum();
    PlayerData::SetSignStatus(0);
    offered_ = true;
    SetSignItemState();
}

bool SignView::IsOneDay(SignDateTime a, SignDateTime b) {
    return floor<days>(a) == floor<days>(b);
}

bool SignView::NeedClean() {
    signNum = PlayerData::GetSignNum();
    const auto sinceLastReward = duration_cast<days>(abs(today - signData)).count();
    const int storedTodayID = PlayerData::GetTodayID();
    // Values no release writes; starting the cycle over is the only state that makes sense of them.
    if (signNum < 0 || storedTodayID < 0 || storedTodayID >= kCycleDays) {
        engine::Log::Warning("sign-in: stored cycle (signNum " + std::to_string(signNum) + ", TodayID " +
                             std::to_string(storedTodayID) + ") is out of range; a new cycle starts");
        return true;
    }
    return signNum > kCycleDays - 1 || sinceLastReward > 1;
}

// The panel lies over the whole home screen, so the back key closes it as its X does.
void SignView::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) DisableHud();
}

void SignView::SetSignItemState() {
    const bool taken = PlayerData::GetSignStatus();
    for (int i = 1; i <= static_cast<int>(signItems.size()); ++i) {
        SignItem* item = signItems[i - 1].get();
        if (!item) continue;
        if (i > todayID) {
            item->SetState(true, false);
        } else if (i < todayID) {
            item->SetState(false, true);
        } else {
            item->SetState(false, taken);
            if (reward) reward->SetActive(!taken);
            if (signedText) signedText->SetActive(taken);
        }
    }
}

void SignView::OnBtnGetRewordClick(int coefficient) {
    engine::Log::Info("OnBtnGetRewordClick " + std::to_string(coefficient));
    if (!offered_) {
        engine::Log::Info("sign-in: today's reward was already taken");
        return;
    }
    offered_ = false;
    if (!rewardCoins.empty()) {
        const int index = std::clamp(signNum, 0, static_cast<int>(rewardCoins.size()) - 1);
        PlayerData::SetCoinsAmount(PlayerData::GetCoinsAmount() + coefficient * rewardCoins[index]);
    }
    PlayerData::SetSignStatus(1);
    SetSignItemState();
    ++signNum;
    PlayerData::SetSignNum(signNum);
    signData = today;
    PlayerData::SetSignData(signData);
    PlayerData::SetTodayID(todayID);
    // Hearts the player has just been paid, perhaps for a video, must not vanish with a crash.
    engine::PlayerPrefs::Save();
}

// Without a video the plain reward stays on offer. A reward that arrives after today's was taken
// some other way pays nothing more.
void SignView::RewardVdClicked() {
    AdsShowManager::RequestVideo(AdsShowManager::Grant(*this, "doubled sign-in", [this] {
        if (ReadPref(pref_keys::kSignStatus) == 1) {
            engine::Log::Info("RewardVdClicked: today's reward is already taken");
            return;
        }
        OnBtnGetRewordClick(2);
    }));
}

void SignView::EnableHud() {
    gameObject().SetActive(true);
}

void SignView::DisableHud() {
    gameObject().SetActive(false);
}

void SignView::Describe(nlohmann::json& fields) const {
    fields["signNum"] = signNum;
    fields["todayID"] = todayID;
    fields["today"] = FormatSignDate(today);
    fields["signData"] = FormatSignDate(signData);
    fields["offered"] = offered_;
}

}  // namespace game
