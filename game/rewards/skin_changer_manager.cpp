/*
 * Runs the ball skin list. Awake adds a button for each numbered art file, Start highlights the
 * saved skin and marks which are unlocked, and while the menu is active every frame turns the
 * scroll offset into the skin in the frame. currentIndex_ball is the shared state: scrolling and
 * tapping set it, ContentMove and ChangeSkin_Ball act on it. Taking a skin goes through a video
 * request whose grant stores the choice and reloads the scene. ApplyBallSkin reads that stored
 * choice to dress the balls.
 */
#include "game/rewards/skin_changer_manager.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/rewards/ads_show_manager.hpp"
#include "game/rewards/log_util.hpp"
#include "game/rewards/page_scroll_rect_item.hpp"
#include "game/rewards/skin_unlocker.hpp"
#include "game/save/pref_keys.hpp"

namespace game {
namespace {

// Values of a skin's status pref: 2 is taken, 1 is unlocked but not taken, and the default 0 means
// nothing has been recorded.
constexpr int kTaken = 2;
constexpr int kUnlockedNotTaken = 1;

std::string StatusKey(int index) {
    return "status_ball" + std::to_string(index);
}

int Stored(int index) {
    return engine::PlayerPrefs::GetInt(StatusKey(index), 0);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Null for an index out of range, so callers can skip a part a button lacks. In a skin button
// child 0 is the selection frame and child 1 the badge.
engine::GameObject* ChildOf(engine::GameObject& parent, int index) {
    if (index < 0 || index >= parent.transform().childCount()) return nullptr;
    return &parent.transform().GetChild(index)->gameObject();
}

}  // namespace

// Searches only while no live manager is held; a failed search is logged and tried again on the
// next call.
SkinChangerManager* SkinChangerManager::Instance() {
    if (!instance_) {
        instance_ = engine::FindObjectOfType<SkinChangerManager>(true);
        if (!instance_) LogUtil::Debug("SkinChangerManager not found");
    }
    return instance_.get();
}

// Null means no usable art. A missing file is silent, because Awake probes one number past the
// last skin; a file that exists but cannot be read is logged.
std::shared_ptr<engine::Sprite> SkinChangerManager::GetSprite_Ball(int index, float pixelsPerUnit) const {
    if (index < 1) return nullptr;
    const std::string name = Atlas_Ball + std::to_string(index) + ".svg";
    std::error_code error;
    // With the error code passed in, a file system error reads as a missing file instead of
    // throwing.
    if (!std::filesystem::exists(engine::Resources::ContentPath(name), error)) return nullptr;
    std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Load(name, pixelsPerUnit);
    if (!sprite || !sprite->texture() || sprite->texture()->isPlaceholder()) {
        LogUtil::Debug("ball skin " + std::to_string(index) + ": the art " + name + " cannot be read");
        return nullptr;
    }
    return sprite;
}

void SkinChangerManager::Awake() {
    // This scene's: an older stage's manager (and the bar it points into) is not this one.
    instance_ = this;
    if (!content_ball_tra || !makeButton) return;
    // Stops at the first gap: with art 1, 2 and 4 only 1 and 2 get buttons. Buttons are later
    // found by child position, so the content must already hold skin 0 as its first child and
    // makeButton must append.
    for (int k = 1;; ++k) {
        std::shared_ptr<engine::Sprite> sprite = GetSprite_Ball(k);
        if (!sprite) break;
        makeButton(content_ball_tra->transform(), k, std::move(sprite));
    }
}

void SkinChangerManager::OnDestroy() {
    // A newer scene's manager may already have taken the place, and must not be cleared by the
    // older one.
    if (instance_.get() == this) instance_.reset();
    TweenKill();
}

int SkinChangerManager::SkinCount() const {
    return content_ball_tra ? content_ball_tra->transform().childCount() : 1;
}

engine::GameObject* SkinChangerManager::Button(int index) const {
    return content_ball_tra ? ChildOf(*content_ball_tra, index) : nullptr;
}

void SkinChangerManager::Start() {
    // Skin 0 counts as taken from the start, so the check below never announces it as new.
    engine::PlayerPrefs::SetInt(StatusKey(0), kTaken);
    // Comes before the unlock check, which may move the selection on to a newly unlocked skin.
    SelectSkin_Ball(ReadPref(pref_keys::kIndexSelectedBall), true);
    CheckUnlockedAll_Ball();
}

void SkinChangerManager::Update() {
    if (!skinMenu || !skinMenu->activeInHierarchy()) return;
    SelectSkin_Ball();
}

void SkinChangerManager::SelectSkin_Ball(int index, bool isContentMove) {
    // A saved index can exceed the list: 9 with five skins becomes 4. An empty list gives 0.
    index = std::clamp(index, 0, std::max(0, SkinCount() - 1));
    currentIndex_ball = index;
    if (content_ball_tra) {
        for (engine::Transform* button : content_ball_tra->transform().children()) {
            button->setLocalScale({1, 1, 1});
            if (engine::GameObject* frame = ChildOf(button->gameObject(), 0)) frame->SetActive(false);
        }
    }
    if (engine::GameObject* selected = Button(index)) {
        selectedBall = selected;
        if (engine::GameObject* frame = ChildOf(*selected, 0)) frame->SetActive(true);
        selected->transform().setLocalScale({kSelectedScale, kSelectedScale, 1});
    }
    const std::string needs = skinUnlocker ? skinUnlocker->UnlockText(index) : "";
    if (!needs.empty()) {
        if (unlockText) unlockText->setText(needs);
        Show(lockedObj, true);
    } else {
        Show(lockedObj, false);
    }
    // Scrolling passes false here, since a tween to the skin would pull against the player's drag.
    if (isContentMove) MoveTo(index);
}

void SkinChangerManager::SelectSkin_Ball(engine::Transform* button) {
    if (!button) return;
    SelectSkin_Ball(button->GetSiblingIndex(), true);
}

void SkinChangerManager::SelectSkin_Ball() {
    if (!psr_ball || !psr_ball->content()) return;
    if (psr_ball->pageHeight <= 0.0f) psr_ball->Measure();
    if (psr_ball->pageHeight <= 0.0f) return;
    // Refreshed even when the selection has not changed, so a requirement whose text changes stays
    // current while the menu is open.
    if (skinUnlocker && unlockText) {
        const std::string needs = skinUnlocker->UnlockText(currentIndex_ball);
        if (!needs.empty()) unlockText->setText(needs);
    }
    const float y = psr_ball->content()->anchoredPosition().y;
    // Reverses PageY. With a step of 120 and cells of 100, skin 2 rests at 190, and 190 / 120 +
    // 0.25 is about 1.83, which rounds to 2. Overscroll can give -1 or a number past the end,
    // which the call below clamps.
    const int k = static_cast<int>(std::lround(y / psr_ball->pageHeight + 0.25f));
    if (k != currentIndex_ball) SelectSkin_Ball(k, false);
}

void SkinChangerManager::ContentMove() {
    MoveTo(currentIndex_ball);
}

void SkinChangerManager::MoveTo(int index) {
    if (!psr_ball || !psr_ball->content()) return;
    // The scroll's own motion and any earlier tween stop first, or they would also be writing the
    // content's position. The callbacks hold refs and test them, as the list may be destroyed
    // before the tween ends.
    psr_ball->StopMovement();
    TweenKill();
    engine::Ref<engine::RectTransform> content = psr_ball->content();
    engine::Ref<PageScrollRect_Item> list = psr_ball;
    const float to = psr_ball->PageY(index);
    tween = engine::Tween::Float(
                *content, [content] { return content ? content->anchoredPosition().y : 0.0f; },
                [content](float y) {
                    if (content) content->setAnchoredPosition({content->anchoredPosition().x, y});
                },
                to, kMoveSeconds)
                .SetUpdate(true)
                .OnComplete([list] {
                    if (list) list->StopMovement();
                });
    psr_ball->prevPageIndex = index;
}

void SkinChangerManager::TweenKill() {
    if (tween.IsActive()) tween.Kill();
    tween = {};
}

bool SkinChangerManager::ChangeSkin_Ball() {
    // Copied now, so scrolling on before the grant runs does not change which skin is given.
    const int index = currentIndex_ball;
    if (skinUnlocker && !skinUnlocker->CheckIsUnlocked_Ball(index)) {
        LogUtil::Debug("ball skin " + std::to_string(index) + " is locked: not taken");
        return false;
    }
    return AdsShowManager::RequestVideo(
        AdsShowManager::Grant(*this, "ball skin " + std::to_string(index), [index] {
            // Marked as taken before the reload, or the new scene's unlock check would announce
            // this skin again.
            engine::PlayerPrefs::SetInt(StatusKey(index), kTaken);
            WritePref(pref_keys::kIndexSelectedBall, index);
            engine::PlayerPrefs::Save();
            // A copy: the load frees the active scene, and its name with it.
            const std::string scene = engine::SceneManager::GetActiveScene().name();
            engine::SceneManager::LoadScene(scene);
        }));
}

// Paints locked skins black and the rest white; without an unlocker all count as unlocked. An
// unlocked skin keeps its badge and is announced at each start until taken. Each one is selected
// in turn, so with 2 and 4 waiting the list ends on 4.
void SkinChangerManager::CheckUnlockedAll_Ball() {
    bool announced = false;
    for (int k = 0; k < SkinCount(); ++k) {
        engine::GameObject* button = Button(k);
        if (!button) continue;
        auto* image = button->GetComponent<engine::Image>();
        if (skinUnlocker && !skinUnlocker->CheckIsUnlocked_Ball(k)) {
            if (image) image->setColor(engine::Color::black());
            continue;
        }
        if (image) image->setColor(engine::Color::white());
        engine::GameObject* badge = ChildOf(*button, 1);
        if (Stored(k) != kTaken) {
            engine::PlayerPrefs::SetInt(StatusKey(k), kUnlockedNotTaken);
            SelectSkin_Ball(k, true);
            announced = true;
            if (badge) badge->SetActive(true);
        } else if (badge) {
            badge->SetActive(false);
        }
    }
    if (announced) Show(alert, true);
}

// Skin 0 keeps the stage's own balls, as does a missing manager or missing art. The second ball is
// optional.
void ApplyBallSkin(engine::GameObject& ballA, engine::GameObject* ballB) {
    const int index = ReadPref(pref_keys::kIndexSelectedBall);
    if (index == 0) return;
    SkinChangerManager* skins = SkinChangerManager::Instance();
    if (!skins) return;
    auto* rendererA = ballA.GetComponent<engine::SpriteRenderer>();
    if (!rendererA || !rendererA->sprite()) return;
    // Loaded at the pixels per unit of the first ball's present sprite, and the same sprite then
    // serves both balls.
    std::shared_ptr<engine::Sprite> skin = skins->GetSprite_Ball(index, rendererA->sprite()->pixelsPerUnit());
    if (!skin) {
        LogUtil::Debug("ball skin " + std::to_string(index) + " has no art: the stage's own balls stay");
        return;
    }
    rendererA->setSprite(skin);
    if (!ballB) return;
    auto* rendererB = ballB->GetComponent<engine::SpriteRenderer>();
    if (rendererB && rendererB->sprite()) rendererB->setSprite(skin);
}

}  // namespace game
