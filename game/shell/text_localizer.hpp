#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

namespace engine {
class Text;
}

namespace game {

// A label that carries its own translations and picks one from the system language when it
// starts. An empty translation keeps the text the label was made with.
class TextLocalizer : public engine::Behaviour {
public:
    std::string English;
    std::string Japanese;
    std::string Arabic;
    std::string Spanish;
    std::string German;
    std::string Korean;
    std::string French;
    std::string Russian;
    std::string ChineseSimplified;
    std::string ChineseTraditional;

protected:
    void Start() override;
};

// Gives a label made in English its Japanese words; other languages keep the English.
engine::Text& Localize(engine::Text& label, std::string english, std::string japanese);

}  // namespace game
