#include "game/share/clear_picture.hpp"

#include "engine/math/rect.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "game/share/canvas_screen_shot.hpp"
#include "game/share/share_controller.hpp"

namespace game {

void ClearPicture::Start() {
    StartCoroutine(CaptureWhenOpened());
}

engine::Routine ClearPicture::CaptureWhenOpened() {
    co_await engine::WaitForSecondsRealtime{kOpenedSeconds};
    std::shared_ptr<engine::Texture> picture = CaptureScreenToImage();
    CanvasScreenShot* card = CanvasScreenShot::Instance.get();
    if (!picture || !card) co_return;
    const engine::Rect whole(0, 0, static_cast<float>(picture->width()),
                             static_cast<float>(picture->height()));
    card->ChangeScSho(engine::Sprite::Create(std::move(picture), whole));
}

}  // namespace game
