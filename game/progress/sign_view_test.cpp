/*
 * Opens the sign-in panel at chosen moments and checks what it offers, pays, stores and logs. Open
 * loads a new home screen, gives the panel a fixed clock and lets its Start run; the store
 * outlives these loads, so a series of visits plays out a cycle over several days. One
 * table-driven test covers the cycle's rules, and the tests after it cover the buttons, repeated
 * grants, closing the panel and the day comparison.
 */
#include "game/progress/sign_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "game/scenes/prefabs/sign_view_panel.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using namespace std::chrono;
using engine::GameObject;
using engine::PlayerPrefs;

// Uses local_days, as LocalSignNow does, so the moments do not depend on the time zone of the
// machine running the tests.
SignDateTime At(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
    return local_days{year{y} / m / d} + hours{h} + minutes{min};
}

// 13 May 2024 is a Monday.
const SignDateTime kMon10 = At(2024, 5, 13, 10);
// From here to kWed8 is 33 hours: two calendar dates on, but only one whole day as NeedClean
// counts it, so the cycle goes on.
const SignDateTime kMon23 = At(2024, 5, 13, 23);
const SignDateTime kTue9 = At(2024, 5, 14, 9);
const SignDateTime kWed8 = At(2024, 5, 15, 8);
const SignDateTime kWed9 = At(2024, 5, 15, 9);

// What the store holds before the first visit; unset keys are absent.
struct Stored {
    // Null leaves the key out, as on a first start.
    const char* signData = nullptr;
    std::optional<int> signNum;
    std::optional<int> todayID;
    std::optional<int> signStatus;
    int hearts = 0;
};

// One opening of the home screen.
struct Visit {
    SignDateTime at;
    // Whether the panel is still active after its Start; false means that it hid itself.
    bool shown;
    // The seven slots as the panel opens: L locked, T taken, O today's reward on offer.
    std::string slots;
    // 0 leaves the reward, 1 presses the plain button, 2 is a completed video.
    int take;
    // The store after the visit.
    int hearts;
    // Rewards taken in the running cycle. Opening the panel can reset this to 0 but does not raise
    // it; taking the reward does.
    int signNum;
    int todayID;
    // 0 while a reward is on offer, 1 once it is taken.
    int signStatus;
};

// The visits of a case run in order over one store, so each starts from what the one before left
// behind.
struct Case {
    const char* name;
    Stored stored;
    std::vector<Visit> visits;
    // Part of a line the case must log.
    const char* logged = nullptr;
};

// The home screen's canvas with the real sign-in panel over it, in a real store in a temp folder.
class SignInPanel : public engine::RuntimeTest {
protected:
    void SetUp() override {
        // Several cases provoke warnings on purpose; TearDown turns the output back on for other
        // tests.
        engine::Log::SetStderrEnabled(false);
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        // Open instantiates the panel by its prefab path, so it has to be registered first.
        RegisterSignViewPanel();
        runtime.RegisterScene("Home", [](engine::Scene&) {
            GameObject::Create("Main Camera")
                ->AddComponent<engine::Camera>()
                ->gameObject()
                .setTag("MainCamera");
            GameObject* canvas = GameObject::Create("Canvas");
            canvas->AddComponent<engine::Canvas>();
            canvas->AddComponent<engine::CanvasScaler>()->setReferenceResolution({720, 1280});
        });
    }
    void TearDown() override {
        PlayerPrefs::Close();
        engine::Log::SetStderrEnabled(true);
    }

    // Clears everything first, because the cases run within one test and would otherwise inherit
    // each other's cycle. The key names are spelled out here, so a key renamed in the game makes
    // these cases fail.
    static void Seed(const Stored& stored) {
        PlayerPrefs::DeleteAll();
        if (stored.signData) PlayerPrefs::SetString("signData", stored.signData);
        if (stored.signNum) PlayerPrefs::SetInt("signNum", *stored.signNum);
        if (stored.todayID) PlayerPrefs::SetInt("TodayID", *stored.todayID);
        if (stored.signStatus) PlayerPrefs::SetInt("SignStatus", *stored.signStatus);
        PlayerPrefs::SetInt("CoinsAmount", stored.hearts);
    }

    // Opens the home screen at `now` and shows the panel, as the home screen does.
    void Open(SignDateTime now) {
        ASSERT_TRUE(runtime.LoadScene("Home"));
        GameObject* canvas = GameObject::Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        panel = engine::Resources::Instantiate("Prefabs/SignView", &canvas->transform());
        ASSERT_NE(panel, nullptr);
        // Inactive, so that its Start waits until it is shown.
        ASSERT_FALSE(panel->activeSelf());
        view = panel->GetComponent<SignView>();
        ASSERT_NE(view, nullptr);
        // Start reads the clock once, so it must be set before the panel is activated.
        view->clock = [now] { return now; };
        panel->SetActive(true);
        // Start runs in this frame and may switch the panel off again, so callers check activeSelf
        // afterwards.
        runtime.Frame(engine::kTestFrame);
    }

    // Reads each overlay's own activeSelf rather than activeInHierarchy, so the slots can still be
    // read after the panel has hidden itself. A question mark stands for a slot that is both
    // locked and taken, which no case expects.
    std::string Slots() const {
        std::string slots;
        for (int day = 1; day <= 7; ++day) {
            engine::Transform* slot = panel->transform().Find("Panel/Day" + std::to_string(day));
            if (!slot) return "no slot " + std::to_string(day);
            const bool locked = slot->Find("Lock")->gameObject().activeSelf();
            const bool taken = slot->Find("Signed")->gameObject().activeSelf();
            slots += locked && taken ? '?' : locked ? 'L' : taken ? 'T' : 'O';
        }
        return slots;
    }

    engine::Button* Control(const std::string& path) const {
        engine::Transform* found = panel->transform().Find("Panel/" + path);
        return found ? found->gameObject().GetComponent<engine::Button>() : nullptr;
    }

    // All the presses come before the next frame, so two of them act like a double tap.
    void Press(const std::string& path, int times = 1) {
        engine::Button* button = Control(path);
        ASSERT_NE(button, nullptr) << path;
        for (int i = 0; i < times; ++i) button->onClick.Invoke();
        runtime.Frame(engine::kTestFrame);
    }

    // Uses activeInHierarchy, so a button counts as hidden when its parent is switched off.
    bool Showing(const std::string& path) const {
        engine::Transform* found = panel->transform().Find("Panel/" + path);
        return found && found->gameObject().activeInHierarchy();
    }

    // Looks for a fragment within a line, because the warnings mix fixed words with dates and
    // numbers.
    static bool Logged(const engine::LogCapture& log, const std::string& part) {
        return std::any_of(log.lines().begin(), log.lines().end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    engine::TestFolder folder;
    GameObject* panel = nullptr;
    SignView* view = nullptr;
};

// Two measures of a day meet here. Whether a reward is due depends on the calendar date, but
// whether the cycle goes on depends on whole 24-hour days since the last reward. After a reward on
// Monday at 10:00, Wednesday 9:59 is 47 h 59 min later, which counts as one day and offers day 2;
// at 10:00 it is 48 hours, two days, and the cycle starts over at day 1.
TEST_F(SignInPanel, VisitsWalkTheSevenDayCycle) {
    // The next day offers day 7, since signNum 6 is still within the cycle. Taking it makes
    // signNum 7, which starts a new cycle on the following visit.
    const Stored day6TakenSaturday{"2024-05-18T10:00:00", 6, 6, 1};
    // In the first case the store is empty, so TodayID goes from 0 to 1 and slot 1 is offered; the
    // plain button pays 5, and a video doubles it to 10. Six days at 5 and one at 10 make the 40
    // of a whole week. With the clock set back, TodayID stays 3 and SignStatus stays 1, so three
    // slots show as taken and nothing is written. A broken cycle resets the day but not the
    // hearts: 12 become 17.
    const std::vector<Case> cases = {
        {"first start ever", {}, {{kMon10, true, "OLLLLLL", 1, 5, 1, 1, 1}}},
        {"first start by video", {}, {{kMon10, true, "OLLLLLL", 2, 10, 1, 1, 1}}},
        {"second visit the same day",
         {},
         {{kMon10, true, "OLLLLLL", 1, 5, 1, 1, 1},
          {At(2024, 5, 13, 23, 59), false, "TLLLLLL", 0, 5, 1, 1, 1}}},
        {"next day", {}, {{kMon10, true, "OLLLLLL", 1, 5, 1, 1, 1}, {kTue9, true, "TOLLLLL", 0, 5, 1, 1, 0}}},
        {"33 hours after the last reward the cycle goes on",
         {},
         {{kMon23, true, "OLLLLLL", 1, 5, 1, 1, 1}, {kWed8, true, "TOLLLLL", 1, 10, 2, 2, 1}}},
        {"48.5 hours after the last reward it starts over",
         {},
         {{kMon23, true, "OLLLLLL", 1, 5, 1, 1, 1},
          {At(2024, 5, 15, 23, 30), true, "OLLLLLL", 1, 10, 1, 1, 1}}},
        {"47 h 59 min goes on",
         {},
         {{kMon10, true, "OLLLLLL", 1, 5, 1, 1, 1},
          {At(2024, 5, 15, 9, 59), true, "TOLLLLL", 0, 5, 1, 1, 0}}},
        {"48 h starts over, forgetting the old cycle",
         {},
         {{kMon10, true, "OLLLLLL", 1, 5, 1, 1, 1}, {At(2024, 5, 15, 10), true, "OLLLLLL", 0, 5, 0, 0, 0}}},
        {"day 7 pays 10 and the next day starts over",
         day6TakenSaturday,
         {{At(2024, 5, 19, 10), true, "TTTTTTO", 1, 10, 7, 7, 1},
          {At(2024, 5, 20, 10), true, "OLLLLLL", 1, 15, 1, 1, 1}}},
        {"day 7 by video pays 20",
         day6TakenSaturday,
         {{At(2024, 5, 19, 10), true, "TTTTTTO", 2, 20, 7, 7, 1}}},
        {"a whole week pays 40",
         {},
         {{At(2024, 5, 13, 8), true, "OLLLLLL", 1, 5, 1, 1, 1},
          {At(2024, 5, 14, 22), true, "TOLLLLL", 1, 10, 2, 2, 1},
          {At(2024, 5, 15, 7), true, "TTOLLLL", 1, 15, 3, 3, 1},
          {At(2024, 5, 16, 12), true, "TTTOLLL", 1, 20, 4, 4, 1},
          {At(2024, 5, 17, 12), true, "TTTTOLL", 1, 25, 5, 5, 1},
          {At(2024, 5, 18, 12), true, "TTTTTOL", 1, 30, 6, 6, 1},
          {At(2024, 5, 19, 12), true, "TTTTTTO", 1, 40, 7, 7, 1}}},
        {"day 3 left untaken is offered again the same day",
         {"2024-05-14T20:00:00", 2, 2, 1},
         {{kWed9, true, "TTOLLLL", 0, 0, 2, 2, 0}, {At(2024, 5, 15, 21), true, "TTOLLLL", 1, 5, 3, 3, 1}}},
        {"a moment stored in the older default form still counts",
         {"5/14/2024 8:00:00 PM", 2, 2, 1},
         {{kWed9, true, "TTOLLLL", 1, 5, 3, 3, 1}}},
        {"a date that cannot be read starts a new cycle and keeps the hearts",
         {"13 mai 2024 à 10 h", 3, 3, 1, 12},
         {{kWed9, true, "OLLLLLL", 1, 17, 1, 1, 1}},
         "is not a date"},
        {"a clock set back before the last reward offers nothing until that day has passed",
         {"2024-05-15T10:00:00", 3, 3, 1, 15},
         {{At(2024, 5, 14, 10), false, "TTTLLLL", 0, 15, 3, 3, 1},
          {At(2024, 5, 15, 12), false, "TTTLLLL", 0, 15, 3, 3, 1},
          {At(2024, 5, 16, 10), true, "TTTOLLL", 1, 20, 4, 4, 1}},
         "before the last reward"},
        {"a stored cycle out of range starts over",
         {"2024-05-14T10:00:00", -2, 9, 1, 3},
         {{kWed9, true, "OLLLLLL", 1, 8, 1, 1, 1}},
         "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed(c.stored);
        // Covers all visits of the case, so the expected line may come from any of them.
        engine::LogCapture log;
        for (size_t i = 0; i < c.visits.size(); ++i) {
            const Visit& visit = c.visits[i];
            SCOPED_TRACE("visit " + std::to_string(i + 1));
            Open(visit.at);
            EXPECT_EQ(panel->activeSelf(), visit.shown);
            // Read before anything is pressed, since taking the reward turns today's slot from O
            // to T.
            EXPECT_EQ(Slots(), visit.slots);
            if (visit.take == 1) Press("Reward/GetReward");
            // A completed video calls this; the scheduler that shows it is not part of the panel.
            if (visit.take == 2) view->OnBtnGetRewordClick(2);
            // The store is checked even when the reward was left, because opening the panel alone
            // sets SignStatus to 0 and may delete an expired cycle.
            EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), visit.hearts);
            EXPECT_EQ(PlayerPrefs::GetInt("signNum"), visit.signNum);
            EXPECT_EQ(PlayerPrefs::GetInt("TodayID"), visit.todayID);
            EXPECT_EQ(PlayerPrefs::GetInt("SignStatus"), visit.signStatus);
        }
        if (c.logged) {
            EXPECT_TRUE(Logged(log, c.logged)) << c.logged;
        }
    }
}

TEST_F(SignInPanel, TakingTheRewardSwapsTheButtonsForTheTakenTextAndIsSaved) {
    engine::LogCapture log;
    Open(kMon10);
    EXPECT_TRUE(Showing("Reward/GetReward"));
    EXPECT_TRUE(Showing("Reward/GetRewardVideo"));
    EXPECT_FALSE(Showing("SignedText"));

    Press("Reward/GetReward");

    EXPECT_TRUE(log.Contains("OnBtnGetRewordClick 1"));
    EXPECT_EQ(Slots(), "TLLLLLL");
    // Hiding the parent object takes both the plain and the video button away.
    EXPECT_FALSE(Showing("Reward"));
    EXPECT_TRUE(Showing("SignedText"));
    // Taking the reward leaves the panel open; the player closes it.
    EXPECT_TRUE(panel->activeSelf());
    // The stored moment is the one the panel read from its clock when it started.
    EXPECT_EQ(PlayerPrefs::GetString("signData"), "2024-05-13T10:00:00");
    // What was paid is on disk, not only in memory.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("SignStatus"), 1);
}

TEST_F(SignInPanel, ASecondPressOrALateVideoPaysNothingMore) {
    Open(kMon10);
    engine::LogCapture log;

    // The first press clears the offer at once, so the second is refused although no frame has
    // passed between them.
    Press("Reward/GetReward", 2);
    // Stands for a video that completes after the plain reward was taken.
    view->OnBtnGetRewordClick(2);

    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("signNum"), 1);
    // The method logs its call before it checks the offer, so refused presses are counted here
    // too. The two refusals below are the second press and the late video.
    EXPECT_EQ(log.Count("OnBtnGetRewordClick 1"), 2);
    EXPECT_TRUE(log.Contains("OnBtnGetRewordClick 2"));
    EXPECT_EQ(log.Count("sign-in: today's reward was already taken"), 2);
}

TEST_F(SignInPanel, WithoutAVideoAndAfterClosingTheRewardStaysOnOffer) {
    Open(kMon10);
    engine::LogCapture log;

    // The scene has no AdsShowManager, so the request ends without a grant and the plain button
    // must keep working.
    Press("Reward/GetRewardVideo");
    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), 0);
    EXPECT_TRUE(Showing("Reward/GetReward"));
    EXPECT_TRUE(log.Contains("AdsShowManager がない: no video"));

    Press("Close");
    EXPECT_FALSE(panel->activeSelf());
    // Start wrote this 0 when it made the offer, and closing the panel does not change it.
    EXPECT_EQ(PlayerPrefs::GetInt("SignStatus"), 0);

    // Eight hours later on the same date. The date of the last reward is written only when a
    // reward is taken, so this visit is not mistaken for one already paid.
    Open(At(2024, 5, 13, 18));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Slots(), "OLLLLLL");
    Press("Reward/GetReward");
    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), 5);
}

TEST_F(SignInPanel, TheBackKeyClosesItAndTheRewardStaysOnOffer) {
    Open(kMon10);
    engine::InputEvent escape;
    escape.type = engine::InputEvent::Type::KeyDown;
    escape.key = engine::KeyCode::Escape;
    engine::Input::Queue(escape);
    // The panel polls for the key in Update, so the queued event takes effect in this frame.
    runtime.Frame(engine::kTestFrame);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SignStatus"), 0);
}

TEST(SignViewDay, IsOneDayComparesTheCalendarDayOnly) {
    // Almost 24 hours apart but on one date, while the next pair is one minute apart across
    // midnight. The two after that share the day of the month and differ in month or year.
    EXPECT_TRUE(SignView::IsOneDay(At(2024, 5, 13, 0, 0), At(2024, 5, 13, 23, 59)));
    EXPECT_FALSE(SignView::IsOneDay(At(2024, 5, 13, 23, 59), At(2024, 5, 14, 0, 0)));
    EXPECT_FALSE(SignView::IsOneDay(At(2024, 5, 13, 10), At(2024, 6, 13, 10)));
    EXPECT_FALSE(SignView::IsOneDay(At(2024, 5, 13, 10), At(2023, 5, 13, 10)));
    EXPECT_FALSE(SignView::IsOneDay(kEarliestSignDate, At(2024, 5, 13)));
}

}  // namespace
}  // namespace game
