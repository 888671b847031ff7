/*
 * Takes the picture of a clear and gives it to the screenshot card. Start launches one coroutine,
 * which waits for the panel and then for any advertisement to go; without a picture or a card it
 * ends quietly.
 */
#include "game/share/clear_picture.hpp"

#include "engine/host/ad_host.hpp"
#include "engine/math/rect.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "game/rewards/ads_show_manager.hpp"
#include "game/share/canvas_screen_shot.hpp"
#include "game/share/share_controller.hpp"

namespace game {

void ClearPicture::Start() {
    StartCoroutine(CaptureWhenOpened());
}

engine::Routine ClearPicture::CaptureWhenOpened() {
    co_await engine::WaitForSecondsRealtime{kOpenedSeconds};
    // The advertisement a clear may bring covers the panel: the picture is of the clear, after it.
    co_await engine::WaitUntil{[] {
        const engine::AdHost* host = AdsShowManager::Host();
        return !host || !host->Showing();
    }};
    std::shared_ptr<engine::Texture> picture = CaptureScreenToImage();
    CanvasScreenShot* card = CanvasScreenShot::Instance.get();
    if (!picture || !card) co_return;
    // Measured before the sprite is made, because the call below moves picture away.
    const engine::Rect whole(0, 0, static_cast<float>(picture->width()),
                             static_cast<float>(picture->height()));
    card->ChangeScSho(engine::Sprite::Create(std::move(picture), whole));
}

}  // namespace game
