#pragma once

#include <functional>
#include <string>

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game::screen_parts {

// The pieces of the online screens, on a 720 x 1280 canvas, in the home screen's paper and ink.

inline const engine::Color kInk = engine::Color::FromBytes(0x5A, 0x3E, 0x2B);
inline const engine::Color kPaper = engine::Color::FromBytes(0xF4, 0xEC, 0xDC);

// An element placed from an anchor point of its parent.
engine::GameObject* Element(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                            engine::Vector2 position, engine::Vector2 size);
// A centred label in ink that lets touches through.
engine::Text* Label(const std::string& name, engine::Transform& parent, const std::string& text,
                    engine::Vector2 position, engine::Vector2 size, int fontSize,
                    engine::Vector2 anchor = {0.5f, 0.5f});
// A label made in English that shows its Japanese words on a Japanese system.
engine::Text* Words(const std::string& name, engine::Transform& parent, const std::string& english,
                    const std::string& japanese, engine::Vector2 position, engine::Vector2 size, int fontSize,
                    engine::Vector2 anchor = {0.5f, 0.5f});
void PlayClick();
// A button of the art with white words on it; onClick, when given, runs after the click sound.
// Without Japanese words the label is set by the screen's manager and left untranslated.
engine::Button* MakeButton(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, const std::string& english,
                           const std::string& japanese, std::function<void()> onClick,
                           const char* art = "art/button_wide.svg");
void MakeCamera();
// The canvas with the paper background.
engine::Transform& MakeCanvas();
// A panel over the whole screen that dims what is behind it and catches its touches, with a
// card of the size in the middle.
engine::GameObject* Cover(const std::string& name, engine::Transform& canvas,
                          engine::Vector2 cardSize = {600, 360});
// The words for the system's language, as the labels choose theirs.
std::string Localized(const std::string& english, const std::string& japanese);
// Fades to the scene as the back key would.
void FadeTo(const std::string& scene);
// Music, effects and the fade, for a screen that can be the first of a run.
void MakeSharedHelpers();

}  // namespace game::screen_parts
