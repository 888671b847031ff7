/*
 * Treats an empty KERFWELL_CONTENT like an unset one and returns the built-in folder.
 */
#include "game/scenes/content_folder.hpp"

#include <cstdlib>

namespace game {

std::string ContentFolder() {
    const char* fromEnvironment = std::getenv("KERFWELL_CONTENT");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : KERFWELL_CONTENT_DIR;
}

}  // namespace game
