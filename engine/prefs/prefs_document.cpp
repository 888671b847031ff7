/*
 * Turns preferences text into three typed maps and back, with a JSON tree as the step in between.
 * Parsing has two levels of failure: a fault in the document as a whole sets problem and returns
 * early with values unset, while a single unsuitable entry only adds a line to skipped and the
 * others are kept. Serializing builds the same three-member object that parsing expects. Both
 * directions work on text alone and keep no state between calls.
 */
#include "engine/prefs/prefs_document.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/outside_json.hpp"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kShownValueLength = 40;

// The replace handler keeps dump from throwing on text that is not UTF-8. The limit counts bytes,
// so a message holds at most 40 of them plus the dots.
std::string Shown(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kShownValueLength) text = text.substr(0, kShownValueLength) + "...";
    return text;
}

// The parser stores a non-negative whole number as unsigned, and is_number_integer is true for
// that kind too, so the unsigned test must come first: read as int64, 18446744073709551615 would
// turn into -1 and pass the range check. 2147483647 is accepted, 2147483648 is not, and neither is
// 3.0, which is a floating-point number.
std::optional<int> AsInt(const Json& value) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(number);
    }
    return std::nullopt;
}

// Whole numbers are accepted as well. The range is checked while the value is still a double,
// because narrowing one beyond the float range is undefined: 1e39 is refused here.
std::optional<float> AsFloat(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(number);
}

std::optional<std::string> AsString(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

template <typename T, typename Convert>
void Collect(const Json& member, const char* kind, const char* expected, Convert convert, PrefsMap<T>& into,
             std::vector<std::string>& skipped) {
    for (const auto& [key, value] : member.items()) {
        if (std::optional<T> converted = convert(value)) {
            // A JSON object holds each key once and the map starts out empty, so emplace never
            // meets a key that is already there.
            into.emplace(key, std::move(*converted));
        } else {
            skipped.push_back(std::string(kind) + " \"" + key + "\" holds " + Shown(value) + ", not " +
                              expected);
        }
    }
}

}  // namespace

ParsedPrefs ParsePrefsDocument(std::string_view text) {
    ParsedPrefs parsed;
    if (text.empty()) {
        parsed.problem = "is empty";
        return parsed;
    }
    Json document;
    if (std::optional<JsonFault> fault = OutsideJsonFault([&] { document = Json::parse(text); })) {
        parsed.problem =
            "is not valid JSON (" +
            (fault->byte ? "parse error at byte " + std::to_string(*fault->byte) : fault->message) + ")";
        return parsed;
    }
    if (!document.is_object()) {
        parsed.problem = "is not a JSON object";
        return parsed;
    }
    // All three members are checked before any is collected, so {"int": []} rejects the whole
    // document instead of leaving it half read. Members with other names are passed over without a
    // message.
    for (const char* member : {"int", "float", "string"}) {
        if (document.contains(member) && !document.at(member).is_object()) {
            parsed.problem = std::string("has a member \"") + member + "\" that is not an object";
            return parsed;
        }
    }
    PrefsValues values;
    // The lambda returns a reference, so the object it gives for a missing member has to outlive
    // the Collect calls.
    const Json empty = Json::object();
    auto member = [&](const char* name) -> const Json& {
        return document.contains(name) ? document.at(name) : empty;
    };
    Collect(member("int"), "int", "a whole number in the int range", AsInt, values.ints, parsed.skipped);
    Collect(member("float"), "float", "a number in the float range", AsFloat, values.floats, parsed.skipped);
    Collect(member("string"), "string", "a string", AsString, values.strings, parsed.skipped);
    // Set last, so values is filled only when every check on the whole document has passed.
    parsed.values = std::move(values);
    return parsed;
}

std::string SerializePrefsDocument(const PrefsValues& values) {
    // Each inner list is a pair that starts with a string, which makes the library build an
    // object, not an array. Creating the members up front means an empty map is still written as
    // {}.
    Json document = {{"int", Json::object()}, {"float", Json::object()}, {"string", Json::object()}};
    Json& ints = document["int"];
    for (const auto& [key, value] : values.ints) ints[key] = value;
    Json& floats = document["float"];
    for (const auto& [key, value] : values.floats) floats[key] = value;
    Json& strings = document["string"];
    for (const auto& [key, value] : values.strings) strings[key] = value;
    // Text that is not UTF-8 cannot be written as JSON; replacing the bad bytes beats losing the save.
    return document.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace engine
