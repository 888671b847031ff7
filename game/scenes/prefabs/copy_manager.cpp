/*
 * Draws a small picture of a stage layout out of UI images. UseObjectArt loads one template per
 * kind of shape, and FitPreviewArea sizes and flips the area that holds the picture. SetUICopy
 * then empties the area, checks each JSON record, looks up its template and places a copy by the
 * record's position, rotation and scale. A record that can't be drawn is skipped and counted, and
 * one warning at the end sums them up.
 */
#include "game/scenes/prefabs/copy_manager.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/editor/object_templates.hpp"
#include "game/editor/stage_layout.hpp"

namespace game {

namespace {

using engine::Vector2;

// A copy is drawn at this share of its template's size.
constexpr float kCopyShrink = 0.64f;
// The stage view every layout is made for: the camera's orthographic size 35 at 9:16.
constexpr Vector2 kStageView{39.375f, 70.0f};
// No stage holds anything this far out; a record that does was damaged on its way.
constexpr float kFarthestPosition = 1000.0f;

// The scale a record of 8 or 9 numbers is drawn at: the template's own.
Vector2 DefaultScale(int shapeIndex) {
    // Both ball indices share one size. The block shapes count from 30, so 34 takes case 4 and is
    // 3.0 by 3.6; every index without a case, such as a rod's, is drawn at 1 by 1.
    if (shapeIndex == -2 || shapeIndex == -1) return {2.0f, 2.0f};
    switch (shapeIndex - 30) {
        case 1:
            return {3.0f, 0.7f};
        case 2:
            return {5.2f, 0.7f};
        case 3:
            return {2.0f, 2.0f};
        case 4:
            return {3.0f, 3.6f};
        case 5:
            return {5.2f, 2.5f};
        case 6:
            return {20.0f, 2.5f};
        case 7:
            return {3.0f, 3.0f};
        default:
            return {1.0f, 1.0f};
    }
}

// The record's values when they make sense to draw, or why they do not.
std::optional<ObjRecordValues> ReadRecord(const nlohmann::json& record, std::string& problem) {
    // The record is wrapped in a list of its own so that it is judged alone and a bad one can't
    // spoil its neighbours.
    LayoutReadResult read = ReadLayout(nlohmann::json::array({record}));
    if (!read.problems.empty()) {
        problem = DescribeProblem(read.problems.front());
        return std::nullopt;
    }
    const ObjRecordValues& values = read.records.front();
    // The limit itself still passes: 1000 is drawn, 1000.5 is not, and the same holds on the
    // negative side.
    if (std::fabs(values.x) > kFarthestPosition || std::fabs(values.y) > kFarthestPosition) {
        problem = "its position is farther than " + std::to_string(static_cast<int>(kFarthestPosition)) +
                  " from the centre";
        return std::nullopt;
    }
    return values;
}

// The size is divided by kCopyShrink here and SetUICopy multiplies the scale by it, so the two
// cancel. Art 1 unit wide is stored as 1.5625, and at a record scale of 2 it is drawn 1.5625 x 2 x
// 0.64 = 2 units wide. Change one side and the other has to follow.
PreviewTemplate FromArt(int shapeIndex, bool mirrored = false) {
    auto sprite = engine::Sprite::Load(TemplateArt(shapeIndex));
    const engine::Rect bounds = sprite->bounds();
    return {sprite, Vector2{bounds.width, bounds.height} / kCopyShrink, mirrored};
}

// Takes the old picture out of the area at once, so a count or a second picture in the same
// frame never meets it.
void ClearArea(engine::Transform& area) {
    // Unparenting is what lowers childCount and ends the loop; Destroy alone is not relied on for
    // that.
    while (area.childCount() > 0) {
        engine::Transform* child = area.GetChild(area.childCount() - 1);
        child->gameObject().SetActive(false);
        child->SetParent(nullptr);
        engine::Destroy(&child->gameObject());
    }
}

}  // namespace

// Loads every template that TemplateFor can hand out, so it has to run before the first SetUICopy.
void CopyManager::UseObjectArt() {
    Originals_Rod = {FromArt(10), FromArt(11), FromArt(12), FromArt(13, true)};
    original_Ball = FromArt(-1);
    original_Ball_Cant = FromArt(24);
    original_Cube_Cant = FromArt(25);
    original_Axis = FromArt(0);
    original_Rotate = FromArt(1);
    original_Cubes.clear();
    // The order matters: entry n must be shape 30 + n, as TemplateFor indexes the list that way.
    // Clearing first keeps a second call from appending duplicates.
    for (int index = 30; index <= 39; ++index) original_Cubes.push_back(FromArt(index, index == 38));
    original_Tire = FromArt(2);
    original_Walk = FromArt(3);
}

// Several indices share one picture: 12, 22, 40 and 42 all use the third rod. An unknown index, or
// one past the end of its list, gives null. The pointer leads into this object's own members, so
// it must not be kept across another UseObjectArt.
const PreviewTemplate* CopyManager::TemplateFor(int shapeIndex) const {
    const auto element = [](const std::vector<PreviewTemplate>& list, int index) -> const PreviewTemplate* {
        return index < static_cast<int>(list.size()) ? &list[index] : nullptr;
    };
    switch (shapeIndex) {
        case -2:
        case -1:
            return &original_Ball;
        case 0:
            return &original_Axis;
        case 1:
            return &original_Rotate;
        case 2:
            return &original_Tire;
        case 3:
            return &original_Walk;
        case 10:
        case 20:
            return element(Originals_Rod, 0);
        case 11:
        case 21:
            return element(Originals_Rod, 1);
        case 12:
        case 22:
        case 40:
        case 42:
            return element(Originals_Rod, 2);
        case 13:
        case 23:
            return element(Originals_Rod, 3);
        case 24:
        case 41:
        case 43:
            return &original_Ball_Cant;
        case 25:
            return &original_Cube_Cant;
        default:
            if (shapeIndex >= 30 && shapeIndex <= 39) return element(original_Cubes, shapeIndex - 30);
            return nullptr;
    }
}

engine::GameObject* CopyManager::MakeCopy(const PreviewTemplate& original, engine::Transform& area) const {
    engine::GameObject* copy = engine::GameObject::Create("PreviewCopy", &area);
    engine::GameObject* picture = copy;
    // The flip sits on a child because SetUICopy overwrites the scale of the copy itself, which
    // would wipe out the -1.
    if (original.mirrored) {
        picture = engine::GameObject::Create("Mirrored", &copy->transform());
        picture->transform().setLocalScale({-1.0f, 1.0f, 1.0f});
    }
    auto* image = picture->AddComponent<engine::Image>();
    image->setSprite(original.sprite);
    image->setRaycastTarget(false);
    engine::RectTransform& rect = engine::RectTransform::Of(*picture);
    rect.setSizeDelta(original.size);
    // With the sprite's own pivot, the copy is placed and turned about the point the art defines,
    // not the middle of its rectangle.
    rect.setPivot(original.sprite->pivot());
    return copy;
}

// The old picture goes first, so a null or malformed layout leaves the area empty.
void CopyManager::SetUICopy(const nlohmann::json& layout, engine::Transform& area) {
    ClearArea(area);
    // A record stored without a layout: nothing to show, and nothing wrong with it.
    if (layout.is_null()) return;
    if (!layout.is_array()) {
        engine::Log::Warning("preview: the layout is " + std::string(layout.type_name()) +
                             ", not a list; nothing drawn");
        return;
    }

    const engine::Vector3 scale = area.localScale();
    const engine::Vector3 origin = area.position();
    int skipped = 0;
    std::string firstProblem;
    for (size_t index = 0; index < layout.size(); ++index) {
        std::string problem;
        const std::optional<ObjRecordValues> record = ReadRecord(layout[index], problem);
        const PreviewTemplate* original = record ? TemplateFor(record->shapeIndex) : nullptr;
        // A record that failed to read already has its problem set; this adds one only for a
        // readable record whose shape has no usable template.
        if (record && !(original && *original)) {
            problem = "shape " + std::to_string(record->shapeIndex) + " has no preview";
        }
        if (!problem.empty()) {
            // Only the first problem is kept for the warning, with its index counted from 0.
            if (skipped++ == 0) firstProblem = "record " + std::to_string(index) + ": " + problem;
            continue;
        }
        engine::Transform& copy = MakeCopy(*original, area)->transform();
        // y is subtracted because a fitted area has a negative y scale: at scale (0.5, -0.5), a
        // record at y 10 lands 5 above the origin.
        copy.setPosition({origin.x + scale.x * record->x, origin.y - scale.y * record->y, origin.z});
        // The half turn is about the axis out of the screen, toward the player: the engine's z
        // points into it.
        copy.setLocalRotation(-(record->rotation + 180.0f));
        const Vector2 size = record->scale ? Vector2{(*record->scale)[0], (*record->scale)[1]}
                                           : DefaultScale(record->shapeIndex);
        copy.setLocalScale({size.x * kCopyShrink, size.y * kCopyShrink, 1.0f});
    }
    if (skipped > 0) {
        engine::Log::Warning("preview: " + std::to_string(skipped) + " of " + std::to_string(layout.size()) +
                             " records not drawn (" + firstProblem + ")");
    }
}

// Scales the area so that the 70-unit stage view fills the given height: 350 gives a scale of 5
// and a width of 39.375 x 5 = 196.875.
void CopyManager::FitPreviewArea(engine::Transform& area, float height) {
    const float scale = height / kStageView.y;
    area.setLocalScale({scale, -scale, 1.0f});
    engine::RectTransform::Of(area.gameObject()).setSizeDelta(kStageView);
}

}  // namespace game
