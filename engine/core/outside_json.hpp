#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// Why JSON from outside the game (a file, a script line) could not be used.
struct JsonFault {
    std::string message;
    // Where a syntax error lies; nothing for the library's other complaints.
    std::optional<std::size_t> byte;
};

// Runs work, which parses or reads JSON that came from outside the game. Any error the JSON library
// raises on the way (a syntax error, a number beyond a double such as 1e400, a value of another type
// than the reader checked for) is the input's fault, never a reason to stop the game: it comes back
// as a fault for the reader's usual handling of broken input. Nothing when work ran through.
template <typename Work>
std::optional<JsonFault> OutsideJsonFault(Work&& work) {
    try {
        std::forward<Work>(work)();
    } catch (const nlohmann::json::parse_error& error) {
        return JsonFault{error.what(), error.byte};
    } catch (const nlohmann::json::exception& error) {
        return JsonFault{error.what(), std::nullopt};
    }
    return std::nullopt;
}

}  // namespace engine
