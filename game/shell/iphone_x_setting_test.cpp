/*
 * Builds a small title screen at several screen sizes, runs one frame so that the setting starts,
 * and checks the logo's scale and the position of the sliding element.
 */
#include "game/shell/iphone_x_setting.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

class IPhoneXSetting : public engine::RuntimeTest {};

TEST_F(IPhoneXSetting, OnlyTallScreensGrowTheLogoAndSlideTheElementsLeft) {
    struct Case {
        const char* label;
        int width, height;
        float logoScale;
        float slideX;
    };
    // Height over width is about 1.78, 1.8, 2 and 2.17. The second case sits on the limit and must
    // still count as not tall.
    const Case cases[] = {
        {"9:16", 540, 960, 1.0f, 100.0f},
        {"exactly 1.8", 500, 900, 1.0f, 100.0f},
        {"9:18", 540, 1080, 1.5f, 70.0f},
        {"9:19.5", 540, 1170, 1.5f, 70.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Hides the fixture's runtime, so every case starts without the objects of the one before.
        engine::Runtime runtime;
        engine::Screen::SetSize(c.width, c.height);
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        engine::GameObject* logo = engine::GameObject::Create("Logo", &canvas->transform());
        engine::GameObject* slide = engine::GameObject::Create("Play", &canvas->transform());
        // Placed by anchored position, while the setting moves the local position; the checks show
        // that both shift by the same 30 units, 100 to 70.
        engine::RectTransform::Of(*slide).setAnchoredPosition({100.0f, -40.0f});
        auto* setting = canvas->AddComponent<iPhoneXSetting>();
        setting->logo = logo;
        // The empty entry checks that the loop passes over it.
        setting->SlideObjs = {slide, nullptr};
        runtime.Frame(engine::kTestFrame);
        EXPECT_FLOAT_EQ(logo->transform().localScale().x, c.logoScale);
        EXPECT_FLOAT_EQ(logo->transform().localScale().y, c.logoScale);
        EXPECT_FLOAT_EQ(logo->transform().localScale().z, 1.0f);
        EXPECT_FLOAT_EQ(engine::RectTransform::Of(*slide).anchoredPosition().x, c.slideX);
        EXPECT_FLOAT_EQ(engine::RectTransform::Of(*slide).anchoredPosition().y, -40.0f);
    }
    // Puts the usual test size back after the last case.
    engine::Screen::SetSize(540, 960);
}

TEST_F(IPhoneXSetting, WithoutALogoTheElementsStillSlide) {
    engine::Screen::SetSize(540, 1170);
    engine::GameObject* slide = engine::GameObject::Create("Play");
    // This object has a plain transform and no canvas above it, so the slide is checked on the
    // local position itself: 10 - 30 = -20.
    slide->transform().setLocalPosition({10.0f, 5.0f, 0.0f});
    engine::GameObject::Create("Setting")->AddComponent<iPhoneXSetting>()->SlideObjs = {slide};
    runtime.Frame(engine::kTestFrame);
    EXPECT_FLOAT_EQ(slide->transform().localPosition().x, -20.0f);
    engine::Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace game
