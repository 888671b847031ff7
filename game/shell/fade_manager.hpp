#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.hpp"
#include "engine/render/texture.hpp"
#include "game/shell/singleton_behaviour.hpp"

namespace game {

// The white fade between scenes. It lives across scene loads so that one fade can cover the
// load it makes; only one fade runs at a time and later requests are dropped.
class FadeManager : public SingletonBehaviour<FadeManager> {
public:
    static constexpr float kDefaultInterval = 0.5f;

    // Painted white, whatever the name says: the fade goes to white.
    std::shared_ptr<engine::Texture> blackTexture;
    float fadeAlpha = 0.0f;
    bool isFading = false;

    void LoadLevel(const std::string& scene, float interval = kDefaultInterval);
    void LoadLevel(int scene, float interval = kDefaultInterval);

    void OnDrawOverlay(engine::RenderContext& context) override;
    bool DrawsOverlay() const override { return true; }
    // Above the stage's canvases and its opening iris.
    int OverlayOrder() const override { return 4000; }

protected:
    void Awake() override;

private:
    void StartFade(std::function<void()> load, float interval);
    engine::Routine MakeTextureAtEndOfFrame();
    engine::Routine Fade(std::function<void()> load, float interval);
};

// "Prefabs/FadeManager".
void RegisterFadeManager();

}  // namespace game
