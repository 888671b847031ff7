#pragma once

#include <string>

#include "engine/ui/graphic.hpp"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A UTF-8 string laid out in the element's rectangle in the element's colour. The font size is
// in UI units, so text grows and shrinks with the canvas.
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    // A font file under the content folder; empty for the default family.
    const std::string& font() const { return font_; }
    void setFont(std::string font) { font_ = std::move(font); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor alignment) { alignment_ = alignment; }
    // Break lines to fit the rectangle's width; otherwise lines break only at '\n'.
    bool wrap() const { return wrap_; }
    void setWrap(bool wrap) { wrap_ = wrap; }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing) { lineSpacing_ = spacing; }

    void Draw(RenderContext& context, const ScreenQuad& quad) override;

    void Describe(nlohmann::json& fields) const override;

private:
    std::string text_;
    std::string font_;
    int fontSize_ = 24;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
};

}  // namespace engine
