/*
 * Saves the x of a scroll view's content when a drag ends and puts it back when the view is next
 * created. Awake applies the stored value without checking it against the content's range; Start
 * then launches a coroutine that does so at the end of the frame and moves the content to the
 * nearest end if needed. The store is the only state carried between these steps.
 */
#include "game/progress/scroll_rect_home.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/save/pref_keys.hpp"

namespace game {
namespace {

// Normalised positions this close to the ends are rounding, not a position out of range.
constexpr float kRangeSlack = 0.001f;

}  // namespace

engine::ScrollRect* ScrollRect_Home::Scroll() const {
    return gameObject().GetComponent<engine::ScrollRect>();
}

// Two scroll views whose objects share a name share one stored position, and renaming an object
// makes it start afresh.
std::string ScrollRect_Home::Key() const {
    return pref_keys::ScrollRectXKey(gameObject().name());
}

void ScrollRect_Home::Awake() {
    engine::ScrollRect* scroll = Scroll();
    if (!scroll || !scroll->content()) return;
    float x = engine::PlayerPrefs::GetFloat(Key(), 0.0f);
    // This has to be caught before the range check, because std::clamp cannot bring a NaN into
    // range.
    if (!std::isfinite(x)) {
        engine::Log::Warning(Key() + " holds no usable position; the scroll view opens at its start");
        x = 0.0f;
    }
    engine::RectTransform& content = *scroll->content();
    content.setAnchoredPosition({x, content.anchoredPosition().y});
}

void ScrollRect_Home::Start() {
    StartCoroutine(ClampAtEndOfFrame());
}

engine::Routine ScrollRect_Home::ClampAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    engine::ScrollRect* scroll = Scroll();
    // Start launches this even when Awake found no scroll view or content, so both are checked
    // again.
    if (!scroll || !scroll->content()) co_return;
    const float position = scroll->horizontalNormalizedPosition();
    // A position of 1.0005 is left alone without a warning, while 6.25 is logged and becomes 1.
    if (position >= -kRangeSlack && position <= 1.0f + kRangeSlack) co_return;
    std::ostringstream line;
    line << Key() << " = " << engine::PlayerPrefs::GetFloat(Key(), 0.0f)
         << " lies outside the scroll view; it opens at the nearest end";
    engine::Log::Warning(line.str());
    // The stored value stays until the player's next drag replaces it.
    scroll->setHorizontalNormalizedPosition(std::clamp(position, 0.0f, 1.0f));
}

void ScrollRect_Home::OnEndDrag(engine::PointerEventData&) {
    engine::ScrollRect* scroll = Scroll();
    if (!scroll || !scroll->content()) return;
    // This also replaces a stored value that ClampAtEndOfFrame had found out of range.
    engine::PlayerPrefs::SetFloat(Key(), scroll->content()->anchoredPosition().x);
}

}  // namespace game
