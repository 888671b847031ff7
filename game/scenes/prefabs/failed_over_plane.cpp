/*
 * Builds the panel shown after a failed stage and registers the builder under its prefab name. The
 * controller sits on the backdrop root, and the buttons only pass taps on to it: skip for hearts,
 * skip for a video, go home or restart. Each listener holds a Ref to the controller and tests it
 * first, so a tap does nothing once the controller is gone.
 */
#include "game/scenes/prefabs/failed_over_plane.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/play/failed_over_controller.hpp"
#include "game/scenes/prefabs/panel_parts.hpp"

namespace game {
namespace {

using panel_parts::IconButton;
using panel_parts::Label;
using panel_parts::OfferButton;
using panel_parts::Picture;
using panel_parts::VideoOffer;

engine::GameObject* Build(engine::Transform* parent) {
    engine::GameObject* root = panel_parts::Backdrop("FailedOverPlane", parent);
    auto* controller = root->AddComponent<FailedOverController>();
    engine::Ref<FailedOverController> panel = controller;

    // The panel is 1000 high, so its top edge is 500 above its centre. The ball at 430 covers 300
    // to 560, and the title at 235 reaches up to 290, just below it.
    engine::Transform& inside =
        Picture("Panel", root->transform(), "art/panel.svg", {0, 80}, {880, 1000})->transform();
    // The ball sits on the panel's top edge, as the stars do on the clear panel, leaving the
    // panel's head for the words.
    Picture("Ball", inside, "art/ball_a.svg", {0, 430}, {260, 260});
    Label("Title", inside, "Stage failed", "ステージ失敗", {0, 235}, {800, 110}, 84);

    // Each way on says what it costs: five hearts, or a video.
    Label("SkipRow", inside, "Skip to the next stage", "次のステージへスキップ", {0, 120}, {800, 80}, 48);
    // Both languages take the price from kSkipPrice, so the words follow when the constant
    // changes.
    OfferButton("HeartSkip", inside, "art/button_wide.svg", "art/heart.svg", {0, 0}, {620, 150},
                std::to_string(FailedOverController::kSkipPrice) + " hearts: skip",
                "ハート" + std::to_string(FailedOverController::kSkipPrice) + "個でスキップ", [panel] {
                    if (panel) panel->ConsumeHeartSkip();
                });
    controller->adbutton =
        VideoOffer("AdSkip", inside, {0, -170}, {620, 150}, "Video: skip", "動画を見てスキップ", [panel] {
            if (panel) panel->AdSkip();
        });

    IconButton("Home", inside, "art/icon_home.svg", {-170, -360}, [panel] {
        if (panel) panel->Home();
    });
    // Restart wants the button's own object, which does not exist until IconButton returns. The
    // button is therefore made with an empty action and gets its listener afterwards.
    engine::Button* retry = IconButton("Restart", inside, "art/icon_retry.svg", {170, -360}, {});
    engine::Ref<engine::GameObject> retryObject = &retry->gameObject();
    retry->onClick.AddListener([panel, retryObject] {
        if (panel) panel->Restart(retryObject.get());
    });
    return root;
}

}  // namespace

void RegisterFailedOverPlane() {
    engine::Resources::Register("Prefabs/FailedOverPlane", Build);
}

}  // namespace game
