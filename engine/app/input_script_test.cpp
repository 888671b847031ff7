/*
 * Gives InputScript good, faulty and missing scripts and checks both the events it keeps and the
 * warnings it logs. The tests that expect warnings create a LogCapture before reading the script,
 * then compare the captured lines by their text.
 */
#include "engine/app/input_script.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"

namespace engine {
namespace {

TEST(InputScript, ReadsPointerAndKeyEventsByFrame) {
    InputScript s = InputScript::Parse(
        R"({"frame": 0, "pointer": "down", "x": 100, "y": 200}
{"frame": 5, "pointer": "move", "x": -3.5, "y": 12, "space": "world"}

{"frame": 5, "pointer": "up", "x": -3.5, "y": 12, "space": "world"}
{"frame": 9, "key": "Escape", "state": "down"}
{"frame": 10, "key": "q", "state": "up"})",
        "test");
    // Six lines give five events, since the blank one is passed over.
    EXPECT_EQ(s.size(), 5u);
    ASSERT_EQ(s.EventsOf(1).size(), 1u) << "frame 0 is the first frame";
    EXPECT_EQ(s.EventsOf(1)[0].type, InputEvent::Type::PointerDown);
    // The line names no space, so this is the default.
    EXPECT_EQ(s.EventsOf(1)[0].space, ScriptedEvent::Space::Screen);
    ASSERT_EQ(s.EventsOf(5).size(), 2u);
    // Events of one frame keep the order of their lines: the move is at index 0 and the release at
    // index 1.
    EXPECT_EQ(s.EventsOf(5)[1].type, InputEvent::Type::PointerUp);
    EXPECT_EQ(s.EventsOf(5)[1].space, ScriptedEvent::Space::World);
    EXPECT_FLOAT_EQ(s.EventsOf(5)[1].position.x, -3.5f);
    EXPECT_EQ(s.EventsOf(9)[0].key, KeyCode::Escape);
    // The script writes a lower-case "q", which has to find the same key as the capital.
    EXPECT_EQ(s.EventsOf(10)[0].key, KeyCode::Q);
    EXPECT_EQ(s.EventsOf(10)[0].type, InputEvent::Type::KeyUp);
    EXPECT_EQ(s.lastFrame(), 10);
}

TEST(InputScript, SkipsBadLinesWithTheirNumberAndKeepsTheRest) {
    LogCapture log;
    InputScript s = InputScript::Parse(
        R"(not json
{"pointer": "down", "x": 1, "y": 2}
{"frame": 2, "pointer": "press", "x": 1, "y": 2}
{"frame": 2, "pointer": "down", "x": "1", "y": 2}
{"frame": 2, "pointer": "down", "x": 1, "y": 2, "space": "galaxy"}
{"frame": 2, "key": "F13"}
{"frame": 2, "key": "Tab", "state": "sideways"}
{"frame": -4, "key": "Tab"}
[1, 2]
{"frame": 3, "pointer": "down", "x": 1, "y": 2})",
        "s.jsonl");
    // Nine lines each fail for a reason of their own, and only the last line is usable.
    EXPECT_EQ(s.size(), 1u);
    EXPECT_EQ(s.EventsOf(3).size(), 1u);
    ASSERT_EQ(log.lines().size(), 9u);
    EXPECT_EQ(log.lines()[0], "input script s.jsonl line 1 skipped: not JSON");
    EXPECT_EQ(log.lines()[5], "input script s.jsonl line 6 skipped: unknown key \"F13\"");
}

// Values the checks above let through to the JSON library, which refuses them in its own way.
TEST(InputScript, LinesTheJsonLibraryRefusesAreSkippedToo) {
    LogCapture log;
    InputScript s = InputScript::Parse(
        R"({"frame": 2, "pointer": "down", "x": 1e400, "y": 2}
{"frame": 2, "pointer": "down", "x": 1, "y": 2, "space": 3}
{"frame": 2, "key": "Tab", "state": false}
{"frame": 3, "key": "Tab"})",
        "s.jsonl");
    EXPECT_EQ(s.size(), 1u);
    EXPECT_EQ(s.EventsOf(3).size(), 1u);
    // The number 1e400 is too big for a double, so the library refuses it while parsing, before
    // ReadEvent runs. The other two lines parse well and fail when a string is asked of a number
    // and of a boolean. None of them may be reported as "not JSON", and the fourth line must
    // survive.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "input script s.jsonl line 1 skipped: [json.exception.out_of_range.406] number overflow "
                  "parsing '1e400'",
                  "input script s.jsonl line 2 skipped: [json.exception.type_error.302] type must be string, "
                  "but is number",
                  "input script s.jsonl line 3 skipped: [json.exception.type_error.302] type must be string, "
                  "but is boolean"}));
}

TEST(InputScript, AMissingFileIsLoggedAndEmpty) {
    LogCapture log;
    InputScript s = InputScript::Load("/nonexistent/script.jsonl");
    // An unreadable file still gives a usable script, one without events.
    EXPECT_EQ(s.size(), 0u);
    EXPECT_TRUE(log.Contains("input script /nonexistent/script.jsonl cannot be read; going on without it"));
}

}  // namespace
}  // namespace engine
