/*
 * Switches a day's two overlays independently, skipping one that is not set.
 */
#include "game/progress/sign_item.hpp"

namespace game {

void SignItem::SetState(bool lockB, bool signB) {
    if (lockObj) lockObj->SetActive(lockB);
    if (signedObj) signedObj->SetActive(signB);
}

}  // namespace game
