/*
 * Turns text with one JSON object per line into input events grouped by frame. Load reads a file
 * and passes its text to Parse, which runs each line that isn't blank through ReadEvent and stores
 * the event only when no problem comes back. EventsOf then hands out one frame's events in the
 * order of their lines, which is the order they are fed in.
 */
#include "engine/app/input_script.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/outside_json.hpp"

namespace engine {
namespace {

using nlohmann::json;

// Leaves out unchanged on failure. The limit of 1e7 keeps values well inside the range of int, to
// which screen positions are later cast.
bool ReadNumber(const json& line, const char* field, float& out) {
    auto it = line.find(field);
    if (it == line.end() || !it->is_number()) return false;
    double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e7) return false;
    out = static_cast<float>(v);
    return true;
}

// Returns an empty string when the line was turned into an event, else the reason it wasn't.
std::string ReadEvent(const json& line, ScriptedEvent& e) {
    if (!line.is_object()) return "not a JSON object";
    auto frame = line.find("frame");
    // The type is tested first, so get is called only on an integer, and the range is tested in
    // the wider type before the value is narrowed to int.
    if (frame == line.end() || !frame->is_number_integer() || frame->get<long long>() < 0 ||
        frame->get<long long>() > 100000000)
        return "\"frame\" must be a whole number of at least 0";
    // Frame 0 means the first frame, as frames count from 1.
    e.frame = std::max(1, frame->get<int>());
    // A line with both "pointer" and "key" is read as a pointer event.
    if (auto pointer = line.find("pointer"); pointer != line.end()) {
        std::string phase = pointer->is_string() ? pointer->get<std::string>() : "";
        if (phase == "down") {
            e.type = InputEvent::Type::PointerDown;
        } else if (phase == "move") {
            e.type = InputEvent::Type::PointerMove;
        } else if (phase == "up") {
            e.type = InputEvent::Type::PointerUp;
        } else {
            return "\"pointer\" must be \"down\", \"move\" or \"up\"";
        }
        if (!ReadNumber(line, "x", e.position.x) || !ReadNumber(line, "y", e.position.y))
            return "a pointer event needs finite numbers \"x\" and \"y\"";
        // The default covers a missing field only; a value of another type makes the library
        // throw, which Parse catches.
        std::string space = line.value("space", std::string("screen"));
        if (space == "world") {
            e.space = ScriptedEvent::Space::World;
        } else if (space == "screen") {
            e.space = ScriptedEvent::Space::Screen;
        } else {
            return "\"space\" must be \"world\" or \"screen\"";
        }
        return {};
    }
    if (auto key = line.find("key"); key != line.end()) {
        // The lookup result is stored and compared in one step, and a None here always ends in an
        // error.
        if (!key->is_string() || (e.key = KeyFromName(key->get<std::string>())) == KeyCode::None)
            return "unknown key " + key->dump();
        std::string state = line.value("state", std::string("down"));
        if (state == "down") {
            e.type = InputEvent::Type::KeyDown;
        } else if (state == "up") {
            e.type = InputEvent::Type::KeyUp;
        } else {
            return "\"state\" must be \"down\" or \"up\"";
        }
        return {};
    }
    return "needs \"pointer\" or \"key\"";
}

}  // namespace

InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("input script " + path + " cannot be read; going on without it");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

InputScript InputScript::Parse(const std::string& text, const std::string& sourceName) {
    InputScript script;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        // Blank lines are counted but not reported. The \r lets files with Windows line ends have
        // blank lines too.
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        ScriptedEvent e;
        std::string problem;
        if (std::optional<JsonFault> fault =
                OutsideJsonFault([&] { problem = ReadEvent(json::parse(raw), e); })) {
            // A fault with a byte position means that the text itself is malformed; others keep
            // the library's own message.
            problem = fault->byte ? "not JSON" : fault->message;
        }
        if (!problem.empty()) {
            Log::Warning("input script " + sourceName + " line " + std::to_string(number) +
                         " skipped: " + problem);
            continue;
        }
        script.byFrame_[e.frame].push_back(e);
        ++script.count_;
    }
    return script;
}

const std::vector<ScriptedEvent>& InputScript::EventsOf(int frame) const {
    // Shared by all frames without events, so that the returned reference stays valid.
    static const std::vector<ScriptedEvent> none;
    auto it = byFrame_.find(frame);
    return it == byFrame_.end() ? none : it->second;
}

}  // namespace engine
