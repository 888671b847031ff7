#pragma once

#include <string>

namespace engine {

// What the engine cannot know about the program it runs: the window's title and the name of the
// program's folder inside the user's data folder.
struct AppIdentity {
    std::string title;
    std::string dataFolderName;
};

}  // namespace engine
