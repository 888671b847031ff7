/*
 * Slides a card holding a picture into view and back out, through one instance that survives scene
 * changes. ChangeScSho starts a delayed routine that sets the picture and moves the card to
 * opendTra, and Close sends it back to closedTra; both use MoveTo, which replaces a move still
 * running. A scene load puts the card away at once, without animation.
 */
#include "game/share/canvas_screen_shot.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"

namespace game {

void CanvasScreenShot::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    engine::DontDestroyOnLoad(&gameObject());
    Instance = this;
    // A card left open over the next scene would share that scene's stage with this one's picture.
    sceneListener_ = engine::SceneManager::AddSceneLoadedListener(
        [self = engine::Ref<CanvasScreenShot>(this)](engine::Scene&) {
            if (self) self->PutAway();
        });
    PutAway();
}

// A duplicate destroyed in Awake registered no listener and must leave the surviving Instance
// alone.
void CanvasScreenShot::OnDestroy() {
    if (Instance.get() != this) return;
    engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
    Instance = nullptr;
}

void CanvasScreenShot::ChangeScSho(std::shared_ptr<engine::Sprite> sp2) {
    // A second call during the delay drops the first picture and starts the full delay again.
    if (opening_.IsRunning()) StopCoroutine(opening_);
    opening_ = StartCoroutine(ChangeScShoRoutine(std::move(sp2)));
}

engine::Routine CanvasScreenShot::ChangeScShoRoutine(std::shared_ptr<engine::Sprite> picture) {
    co_await engine::WaitForSecondsRealtime{kOpenDelaySeconds};
    if (buttonClose) buttonClose->SetActive(true);
    if (scShoImage) scShoImage->setSprite(std::move(picture));
    IsClosing = false;
    open_ = true;
    if (opendTra) MoveTo(opendTra->transform(), nullptr);
}

void CanvasScreenShot::Close() {
    IsClosing = true;
    open_ = false;
    // Otherwise a Close during the delay would be undone when the routine wakes and opens the
    // card.
    if (opening_.IsRunning()) StopCoroutine(opening_);
    if (buttonClose) buttonClose->SetActive(false);
    if (!closedTra) {
        IsClosing = false;
        return;
    }
    MoveTo(closedTra->transform(), [self = engine::Ref<CanvasScreenShot>(this)] {
        if (self) self->IsClosing = false;
    });
}

void CanvasScreenShot::MoveTo(const engine::Transform& place, std::function<void()> done) {
    if (!scshoBackTra) return;
    engine::Transform& card = scshoBackTra->transform();
    engine::Tween::Kill(card);
    // On real time: the clear may leave the game slowed, and the card is not part of the stage.
    engine::Tween::Move(card, place.position(), kMoveSeconds).SetUpdate(true);
    engine::Tween move = engine::Tween::Rotate(card, place.rotation(), kMoveSeconds).SetUpdate(true);
    // Both tweens last kMoveSeconds, so the end of the rotation stands for the end of the whole
    // move.
    if (done) move.OnComplete(std::move(done));
}

void CanvasScreenShot::PutAway() {
    if (opening_.IsRunning()) StopCoroutine(opening_);
    open_ = false;
    IsClosing = false;
    if (buttonClose) buttonClose->SetActive(false);
    if (scShoImage) scShoImage->setSprite(nullptr);
    if (scshoBackTra && closedTra) {
        engine::Transform& card = scshoBackTra->transform();
        // A tween left running would pull the card away from the closed place set next.
        engine::Tween::Kill(card);
        card.setPosition(closedTra->transform().position());
        card.setRotation(closedTra->transform().rotation());
    }
}

void CanvasScreenShot::Describe(nlohmann::json& fields) const {
    fields["IsClosing"] = IsClosing;
    fields["open"] = open_;
}

}  // namespace game
