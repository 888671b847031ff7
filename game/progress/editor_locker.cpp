/*
 * Writes the progress text, then hides the lock once the count reaches the requirement; nothing
 * here shows it again.
 */
#include "game/progress/editor_locker.hpp"

#include <string>

namespace game {

void EditorLocker::CheckUnlocked(int clearedCount) {
    if (requiredText)
        requiredText->setText(std::to_string(clearedCount) + "/" + std::to_string(requiredCount));
    if (clearedCount >= requiredCount) gameObject().SetActive(false);
}

}  // namespace game
