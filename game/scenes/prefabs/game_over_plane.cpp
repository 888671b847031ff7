/*
 * Builds the panel shown after a cleared stage: three star slots, the hearts earned, a video
 * offer, the ways on and two ways to share. Build hangs the controller on the root and hands it
 * the parts it changes later, namely the star row, the coloured star, the reward text and the
 * video button. An opening clip on the same root grows the panel and fires one timed sound event
 * per slot. Button listeners test their Ref to the controller before they call it.
 */
#include "game/scenes/prefabs/game_over_plane.hpp"

#include <memory>

#include "engine/animation/animation.hpp"
#include "engine/animation/animation_clip.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/particles/particle_burst.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/play/button_script.hpp"
#include "game/play/cleared.hpp"
#include "game/play/game_over_controller.hpp"
#include "game/play/star_sound.hpp"
#include "game/scenes/prefabs/panel_parts.hpp"
#include "game/share/clear_picture.hpp"
#include "game/share/share_controller.hpp"
#include "game/share/shared_code.hpp"

namespace game {
namespace {

using panel_parts::IconButton;
using panel_parts::Label;
using panel_parts::Picture;
using panel_parts::VideoOffer;

constexpr int kSlots = 3;
constexpr float kSlotSpacing = 230.0f;
constexpr float kFirstStarSound = 0.5f;
constexpr float kStarSoundGap = 0.25f;

std::shared_ptr<engine::AnimationClip> OpeningClip() {
    auto clip = std::make_shared<engine::AnimationClip>("GameOverPlaneOpen");
    clip->AddScaleKey(0.0f, {0.6f, 0.6f, 1.0f}, "Panel");
    clip->AddScaleKey(0.3f, {1.0f, 1.0f, 1.0f}, "Panel");
    for (int i = 0; i < kSlots; ++i) {
        engine::AnimationEvent event;
        event.time = kFirstStarSound + kStarSoundGap * static_cast<float>(i);
        event.functionName = "PlaySound";
        event.intParameter = i;
        clip->AddEvent(event);
    }
    return clip;
}

// Slots 0, 1 and 2 land at x -230, 0 and 230; at 200 wide they leave gaps of 30. They start with
// the empty star.
void AddStarSlot(engine::Transform& row, int index) {
    const float x = kSlotSpacing * static_cast<float>(index - 1);
    engine::Image* image =
        Picture("Star" + std::to_string(index), row, "art/star_empty.svg", {x, 0}, {200, 200});
    engine::GameObject& slot = image->gameObject();
    auto* sparkle = slot.AddComponent<engine::ParticleBurst>(static_cast<uint32_t>(index + 1));
    // Without this the sparkle would go off as soon as the slot appears; StarSound gets hold of it
    // below instead.
    sparkle->settings().playOnAwake = false;
    sparkle->settings().startColor = engine::Color::FromBytes(0xFD, 0xCD, 0x43);
    slot.AddComponent<StarSound>()->pars = sparkle;
}

engine::GameObject* Build(engine::Transform* parent) {
    engine::GameObject* root = panel_parts::Backdrop("GameOverPlane", parent);
    auto* controller = root->AddComponent<GameOverController>();
    root->AddComponent<Cleared>();
    engine::Ref<GameOverController> panel = controller;

    engine::Image* board = Picture("Panel", root->transform(), "art/panel.svg", {0, 80}, {880, 1100});
    engine::Transform& inside = board->transform();

    engine::GameObject* stars = engine::GameObject::Create("StarContent", &inside);
    engine::RectTransform::Of(*stars).setAnchoredPosition({0, 330});
    // The slots are made first so that their child indices equal their star indices, 0 to 2.
    // Anything else in the row has to come after them.
    for (int i = 0; i < kSlots; ++i) AddStarSlot(stars->transform(), i);
    // The row's last child is not a slot.
    engine::RectTransform::Of(*engine::GameObject::Create("Shine", &stars->transform()));
    controller->starContent = stars;
    controller->colorfulStar = engine::Sprite::Load("art/star.svg");

    Label("Title", inside, "Stage clear!", "ステージクリア！", {0, 280}, {800, 110}, 84);

    Picture("Heart", inside, "art/heart.svg", {-80, 110}, {120, 120});
    // "+0" only holds the place until the controller writes the real reward.
    controller->rewardText = Label("RewardText", inside, "+0", {70, 110}, {200, 120}, 80);

    // The video doubles the hearts just paid and goes on to the next stage.
    controller->adbutton = VideoOffer("AdButton", inside, {0, -110}, {640, 150},
                                      "Video: hearts x2, then next", "動画を見てハート2倍・次へ", [panel] {
                                          if (panel) panel->DoubleAdVideo();
                                      });

    IconButton("Home", inside, "art/icon_home.svg", {-260, -380}, [panel] {
        if (panel) panel->Home();
    });
    IconButton("Replay", inside, "art/icon_retry.svg", {0, -380}, [panel] {
        if (panel) panel->Restart();
    });
    // The review request judges the stage just played, which only holds until the next one opens.
    IconButton("Next", inside, "art/icon_next.svg", {260, -380}, [panel] {
        // The next level opens from the continuation given to ReviewThen. That may run after the
        // panel has gone, so the Ref is tested inside it and not at the tap.
        ReviewThen([panel] {
            if (panel) panel->NextLevel();
        });
    });

    // Below the panel: pass the clear on, as a picture with words or as a replay a friend can watch.
    engine::Button* share = IconButton("Share", inside, "art/icon_share.svg", {-150, -600}, [] {
        // The controller is looked up at the tap, not when the panel is built, and a missing one
        // makes the button do nothing.
        if (ShareController* controller = ShareController::Instance.get()) controller->_shareForCleared();
    });
    // The words are a child of the button, so they move with it. Both share buttons belong to the
    // panel and grow with it in the opening clip, though they sit 50 below its bottom edge: 600
    // against half of 1100.
    Label("Words", share->transform(), "Share", "シェア", {0, -105}, {300, 60}, 38);
    engine::Button* replay =
        IconButton("CopyReplay", inside, "art/icon_play.svg", {150, -600}, [] { CopyReplayOfClear(); });
    Label("Words", replay->transform(), "Copy replay", "リプレイをコピー", {0, -105}, {300, 60}, 38);
    root->AddComponent<ClearPicture>();

    // The clip's paths start at the root, so the Animation belongs here and not on the panel.
    root->AddComponent<engine::Animation>()->AddClip(OpeningClip());
    return root;
}

}  // namespace

void RegisterGameOverPlane() {
    engine::Resources::Register("Prefabs/GameOverPlane", Build);
}

}  // namespace game
