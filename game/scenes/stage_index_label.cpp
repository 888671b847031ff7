#include "game/scenes/stage_index_label.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/play/stage_index.hpp"
#include "game/shell/text_localizer.hpp"

namespace game {
namespace {

// The button bar's bottom row, in canvas units above the bottom edge of the 1280-high canvas (its
// 1080-wide design at 2/3), held there as the bar's row is on taller screens.
constexpr float kBottomRow = 640.0f - 820.0f * 2.0f / 3.0f;
constexpr engine::Vector2 kGroupSize{260.0f, 110.0f};
constexpr engine::Vector2 kCaptionPosition{0.0f, 30.0f};
constexpr engine::Vector2 kCaptionSize{260.0f, 34.0f};
constexpr int kCaptionFontSize = 22;
constexpr engine::Vector2 kNumberPosition{0.0f, -12.0f};
constexpr engine::Vector2 kNumberSize{260.0f, 66.0f};
constexpr int kNumberFontSize = 54;

// The bar's ink, a little lighter, so the number reads without competing with the counts.
const engine::Color kInk = engine::Color::FromBytes(0x5A, 0x3E, 0x2B, 0xD8);

engine::Text* Line(const char* name, engine::Transform& parent, engine::Vector2 position,
                   engine::Vector2 size, int fontSize) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    engine::RectTransform& rect = engine::RectTransform::Of(*object);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    auto* text = object->AddComponent<engine::Text>();
    text->setFontSize(fontSize);
    text->setColor(kInk);
    text->setAlignment(engine::TextAnchor::MiddleCenter);
    text->setWrap(false);
    text->setRaycastTarget(false);
    return text;
}

}  // namespace

engine::GameObject* MakeStageIndexLabel(engine::Transform& canvas) {
    engine::GameObject* group = engine::GameObject::Create("StageIndex", &canvas);
    engine::RectTransform& rect = engine::RectTransform::Of(*group);
    rect.setSizeDelta(kGroupSize);
    rect.setAnchorMin({0.5f, 0.0f});
    rect.setAnchorMax({0.5f, 0.0f});
    rect.setAnchoredPosition({0.0f, kBottomRow});

    engine::Text* caption =
        Line("Caption", group->transform(), kCaptionPosition, kCaptionSize, kCaptionFontSize);
    caption->setText("STAGE");
    auto* words = caption->gameObject().AddComponent<TextLocalizer>();
    words->English = "STAGE";
    words->Japanese = "ステージ";

    engine::Text* number = Line("Number", group->transform(), kNumberPosition, kNumberSize, kNumberFontSize);
    number->gameObject().AddComponent<StageIndex>();
    return group;
}

}  // namespace game
