#pragma once

#include <optional>
#include <string_view>

namespace engine {

// How the desktop stands in for an advertising network (the --ads flag).
enum class AdMode {
    Card,  // ads load after a second and show as a card over the game
    Test,  // ads load at once and a show pays on the next frame, nothing drawn
    None,  // nothing ever loads and no callback comes, as without an ad kit
    Fail,  // every load fails with a reason
};

std::optional<AdMode> AdModeFromName(std::string_view name);
std::string_view AdModeName(AdMode mode);

}  // namespace engine
