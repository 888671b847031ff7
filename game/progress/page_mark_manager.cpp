/*
 * Turns a page number into a mark and recolours the row, checking the mark before dimming the
 * others.
 */
#include "game/progress/page_mark_manager.hpp"

namespace game {

void PageMarkManager::ChangeMark(int pageIndex) {
    // Pages run downwards from 0, so page -2 gives mark 2.
    const int mark = -pageIndex;
    if (mark < 0 || mark >= static_cast<int>(Marks.size()) || !Marks[static_cast<size_t>(mark)]) return;
    for (const engine::Ref<engine::Image>& image : Marks) {
        if (image) image->setColor({0.0f, 0.0f, 0.0f, 0.5f});
    }
    Marks[static_cast<size_t>(mark)]->setColor(engine::Color::white());
}

}  // namespace game
