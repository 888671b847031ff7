/*
 * Follows a sign-in moment through the signData preference and back. The tests write through
 * PlayerData or straight into PlayerPrefs, read the text with PlayerData, and hand it to
 * SignDateFromText. A captured log tells a quiet reading from a rejected one, since rejected text
 * and absent text both give the earliest date.
 */
#include "game/save/sign_date.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/save/player_data.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using namespace std::chrono;
using engine::PlayerPrefs;

// The time parts default to zero, so At(2023, 5, 14) is that day's midnight, which is also what a
// text without a time must give.
SignDateTime At(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    return local_days{year{y} / m / d} + hours{h} + minutes{min} + seconds{s};
}

class SignData : public engine::RuntimeTest {
protected:
    // The assertion in SetUp keeps the test body from running when the store cannot be opened.
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(folder.path())); }
    void TearDown() override { PlayerPrefs::Close(); }

    engine::TestFolder folder;
};

TEST_F(SignData, IsStoredInTheFixedFormAndReadBack) {
    // The moments cover a leap day, the last second of a year, parts that need zero padding, and
    // the lowest date.
    for (SignDateTime moment : {At(2024, 5, 14, 23, 0, 0), At(2024, 2, 29, 0, 0, 0),
                                At(1999, 12, 31, 23, 59, 59), At(2025, 1, 2, 3, 4, 5), kEarliestSignDate}) {
        PlayerData::SetSignData(moment);
        std::string stored = PlayerPrefs::GetString("signData");
        SCOPED_TRACE(stored);
        EXPECT_EQ(SignDateFromText(PlayerData::GetSignData()), moment);
    }
    PlayerData::SetSignData(At(2025, 1, 2, 3, 4, 5));
    EXPECT_EQ(PlayerPrefs::GetString("signData"), "2025-01-02T03:04:05");
}

TEST_F(SignData, AbsentReadsAsTheEarliestDate) {
    engine::LogCapture log;
    EXPECT_EQ(PlayerData::GetSignData(), "0001-01-01T00:00:00");
    SignDateTime read = SignDateFromText(PlayerData::GetSignData());
    EXPECT_EQ(read, kEarliestSignDate);
    // A zero SignDateTime is the start of 1970, so this tells the earliest date from a default
    // value.
    EXPECT_LT(read, At(1970, 1, 1));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SignData, OlderFreeFormsAreStillRead) {
    struct Case {
        const char* text;
        SignDateTime expected;
    };
    // 05/06/2023 fits both orders and is read month first, as 6 May. In 14/05/2023 the 14 cannot
    // be a month, so it becomes the day.
    const std::vector<Case> cases = {
        {"2023-05-14T23:00:00", At(2023, 5, 14, 23)},   {"2023/05/14 23:00:00", At(2023, 5, 14, 23)},
        {"2023/5/4 7:08:09", At(2023, 5, 4, 7, 8, 9)},  {"2023-05-14", At(2023, 5, 14)},
        {"5/14/2023 11:00:00 PM", At(2023, 5, 14, 23)}, {"5/14/2023 11:00:00 AM", At(2023, 5, 14, 11)},
        {"5/14/2023 12:00:00 AM", At(2023, 5, 14, 0)},  {"5/14/2023 12:30:00 PM", At(2023, 5, 14, 12, 30)},
        {"5/14/2023 11:00 pm", At(2023, 5, 14, 23)},    {"05/06/2023 10:00:00", At(2023, 5, 6, 10)},
        {"14/05/2023 23:00:00", At(2023, 5, 14, 23)},   {"14.05.2023 23:00", At(2023, 5, 14, 23)},
        {"1/1/0001 12:00:00 AM", kEarliestSignDate},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerPrefs::SetString("signData", c.text);
        EXPECT_EQ(SignDateFromText(PlayerData::GetSignData()), c.expected);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SignData, TextThatIsNoDateIsLoggedAndReadAsAbsent) {
    // 13:00 PM and 0:00 AM have hours outside the twelve-hour clock's 1 to 12.
    const std::vector<std::string> texts = {
        "",
        "yesterday",
        "2023-02-30T10:00:00",
        "2023-05-14T24:00:00",
        "2023-05-14T10:60:00",
        "2023-05-14T10:00:00Z",
        "2023-05-14T",
        "13/13/2023",
        "5/14/23 10:00",
        "2023/05-14",
        "5/14/2023 13:00 PM",
        "5/14/2023 0:00 AM",
        "0000-01-01T00:00:00",
        "99999-01-01",
        "2023-05-14 10:00:00 extra",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // A new capture for each text lets the check demand exactly one line.
        engine::LogCapture log;
        PlayerPrefs::SetString("signData", text);
        EXPECT_EQ(SignDateFromText(PlayerData::GetSignData()), kEarliestSignDate);
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"signData \"" + text + "\" is not a date; read as absent"});
    }
}

}  // namespace
}  // namespace game
