#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Where the game keeps what outlives a run: preferences, their key, analytics, the local backend.
class DataFolder {
public:
    // overrideDir when not empty (the --data-dir flag), else $XDG_DATA_HOME/folderName, else
    // $HOME/.local/share/folderName. A relative $XDG_DATA_HOME is ignored, as the XDG rules ask.
    static std::filesystem::path Resolve(std::string_view folderName, std::string_view overrideDir);
};

}  // namespace engine
