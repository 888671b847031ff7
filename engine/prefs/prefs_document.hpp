#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Lets a map keyed by std::string be searched with a string_view or a literal without building a string.
struct PrefsKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

template <typename T>
using PrefsMap = std::unordered_map<std::string, T, PrefsKeyHash, std::equal_to<>>;

// The three separate sets of keys of the preferences file.
struct PrefsValues {
    PrefsMap<int> ints;
    PrefsMap<float> floats;
    PrefsMap<std::string> strings;
};

struct ParsedPrefs {
    std::optional<PrefsValues> values;  // nothing when the document as a whole is unusable
    std::string problem;                // why, phrased to follow the file's name
    std::vector<std::string> skipped;   // entries of the wrong type, left out of values
};

// One JSON object with the members "int", "float" and "string", each an object from key to value. A
// member that is missing counts as empty.
ParsedPrefs ParsePrefsDocument(std::string_view text);
std::string SerializePrefsDocument(const PrefsValues& values);

}  // namespace engine
