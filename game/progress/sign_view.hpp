#pragma once

#include <functional>
#include <vector>

#include "engine/core/game_object.hpp"
#include "game/progress/sign_item.hpp"
#include "game/save/sign_date.hpp"

namespace game {

// The device's local date and time now.
SignDateTime LocalSignNow();

// The daily sign-in panel: once per calendar day it offers the next heart reward of a seven-day
// cycle. The home screen switches it on; its Start decides whether it stays.
class SignView : public engine::Behaviour {
public:
    // Where "now" comes from; tests set a fixed moment before the panel starts.
    std::function<SignDateTime()> clock = LocalSignNow;

    int signNum = 0;
    SignDateTime today{};
    SignDateTime signData{};
    // Day 1 first.
    std::vector<engine::Ref<SignItem>> signItems;
    // The plain and the by-video reward buttons.
    engine::Ref<engine::GameObject> reward;
    engine::Ref<engine::GameObject> signedText;
    // Hearts per reward, by the rewards already taken in the cycle.
    std::vector<int> rewardCoins{5, 5, 5, 5, 5, 5, 10};
    int todayID = 0;

    void OnBtnGetRewordClick(int coefficient);
    void RewardVdClicked();
    void EnableHud();
    void DisableHud();
    // Same year, month and day.
    static bool IsOneDay(SignDateTime a, SignDateTime b);
    bool NeedClean();
    void SetSignItemState();

    void Describe(nlohmann::json& fields) const override;

protected:
    void Start() override;
    void Update() override;

private:
    // Today's reward is on offer and not yet taken. Guards against a second grant from a double
    // tap, or from a video that completes after the plain reward was taken.
    bool offered_ = false;
};

}  // namespace game
