#pragma once

#include <functional>
#include <string>

#include "engine/math/vector.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game::panel_parts {

// The pieces the end-of-stage panels are made of. Positions, sizes and font sizes are given on a
// 1080 x 1920 design and placed on the 720 x 1280 stage canvas.

// A panel root covering its parent, dimming the stage behind it and catching its touches.
engine::GameObject* Backdrop(const std::string& name, engine::Transform* parent);
// An image of an art file, centred at position.
engine::Image* Picture(const std::string& name, engine::Transform& parent, const std::string& art,
                       engine::Vector2 position, engine::Vector2 size);
engine::Text* Label(const std::string& name, engine::Transform& parent, const std::string& text,
                    engine::Vector2 position, engine::Vector2 size, int fontSize);
// A label in words: made with the English text, it shows the Japanese one on a Japanese system.
engine::Text* Label(const std::string& name, engine::Transform& parent, const std::string& english,
                    const std::string& japanese, engine::Vector2 position, engine::Vector2 size,
                    int fontSize);
// A round button with an icon on it that calls onClick, when given one; it swells under the pointer.
engine::Button* IconButton(const std::string& name, engine::Transform& parent, const std::string& icon,
                           engine::Vector2 position, std::function<void()> onClick);

// A wide button saying what it costs and what it gives: its art, an icon on the left and the
// words (English and Japanese) beside it.
engine::Button* OfferButton(const std::string& name, engine::Transform& parent, const std::string& art,
                            const std::string& icon, engine::Vector2 position, engine::Vector2 size,
                            const std::string& english, const std::string& japanese,
                            std::function<void()> onClick);
// A rewarded-video offer: a grey button whose coloured face (the child "Face") shows while a
// video is ready; icon and words stay readable either way.
engine::Button* VideoOffer(const std::string& name, engine::Transform& parent, engine::Vector2 position,
                           engine::Vector2 size, const std::string& english, const std::string& japanese,
                           std::function<void()> onClick);

}  // namespace game::panel_parts
