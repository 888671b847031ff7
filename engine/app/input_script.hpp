#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// One line of an --input file: a pointer or key event in a given frame.
struct ScriptedEvent {
    enum class Space { Screen, World };
    int frame = 1;
    InputEvent::Type type = InputEvent::Type::PointerMove;
    Vector2 position;  // window pixels (origin top-left) or world units, as `space` says
    Space space = Space::Screen;
    KeyCode key = KeyCode::None;
};

// Scripted events by frame. Lines that cannot be used are logged with their line number and
// skipped, so one typo does not lose the rest of the script.
class InputScript {
public:
    static InputScript Load(const std::string& path);
    static InputScript Parse(const std::string& text, const std::string& sourceName);

    const std::vector<ScriptedEvent>& EventsOf(int frame) const;
    size_t size() const { return count_; }
    int lastFrame() const { return byFrame_.empty() ? 0 : byFrame_.rbegin()->first; }

private:
    std::map<int, std::vector<ScriptedEvent>> byFrame_;
    size_t count_ = 0;
};

}  // namespace engine
