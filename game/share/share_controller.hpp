#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/per_runtime.hpp"
#include "engine/core/routine.hpp"
#include "game/share/share_texts.hpp"

namespace engine {
class Texture;
}

namespace game {

// Shares the game, a cleared stage or an editor's stage through the share sheet: a picture, a
// short text with the hashtag and the store links, and URL. One per scene that offers sharing.
class ShareController : public engine::Behaviour {
public:
    static inline engine::PerRuntimeRef<ShareController> Instance;
    static constexpr float kShareDelaySeconds = 1.0f;
    // From the title share to the "shared" flag.
    static constexpr float kFlagDelaySeconds = 2.0f;

    // The title's picture; without one the screen is shared.
    std::shared_ptr<engine::Texture> toplast;
    std::string text;
    std::string URL;
    ShareLinks links;

    // The data folder's "image.png": every share sends what it holds.
    static std::filesystem::path imagePath();

    void _share();
    void _shareForTitle();
    void _shareForCleared();
    void _shareForEdit(bool isCleared);

    // The store links and URL as content/links.json gives them.
    void UseStoreLinks();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Share();
    engine::Routine ShareForTitle();
    engine::Routine ShareForCleared();
    engine::Routine ShareForEdit(bool isCleared);
    engine::Routine SharedFlag();
    // The one platform call: text, URL and the picture file to the share sheet.
    void Send();
};

// The screen as the player sees it, written to the image path whole or not at all; the picture
// for showing it again, or null when there was nothing to capture.
std::shared_ptr<engine::Texture> CaptureScreenToImage();
// Writes a picture to the image path whole or not at all; false, logged, when it cannot.
bool WriteImage(const engine::Texture& picture);

}  // namespace game
