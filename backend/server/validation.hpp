#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace backend::server {

// Characters (code points) of valid UTF-8 text, or none when it is not valid UTF-8.
std::optional<size_t> Utf8Length(std::string_view text);

// The problem with a text field, empty when it is fine: valid UTF-8, at most maxCharacters, no
// control characters.
std::string TextProblem(std::string_view field, std::string_view text, size_t maxCharacters);

// Parses a request body. Empty problem on success; JSON nested deeper than a body of ours needs is
// refused before the parser sees it.
std::string ParseBody(std::string_view body, nlohmann::json& out);

// The shape indices the server accepts; the game hands in its own templates, the default takes
// every index the layout format knows (-2 to 49).
using KnownShape = std::function<bool(int)>;

// The problem with a stage layout, or empty: at most 101 records of 8 to 10 finite numbers, in
// range, with known shape indices. Names the record and the field.
std::string LayoutProblem(const nlohmann::json& layout, const KnownShape& known);

// The problem with a recorded solution, or empty: at most 99 cuts of whole frames in order and
// finite points.
std::string SolutionProblem(const nlohmann::json& solution);

// Frames the replay of a solution needs to reach its last release.
int LastReleaseFrame(const nlohmann::json& solution);

}  // namespace backend::server
