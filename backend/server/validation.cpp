/*
 * Checks text, JSON bodies, stage layouts and recorded cuts, stopping at the first problem and
 * returning it as a sentence; an empty string means none was found. ParseBody turns raw bytes into
 * JSON, and LayoutProblem and SolutionProblem then walk such parsed values, both leaning on
 * InRange for every number. TextProblem rests on Utf8Length, which decodes the bytes itself. The
 * functions share only constants, so no call leaves state behind for the next.
 */
#include "backend/server/validation.hpp"

#include <array>
#include <cmath>

namespace backend::server {
namespace {

constexpr size_t kMaxRecords = 101;
constexpr size_t kMaxCuts = 99;
constexpr int kMaxFrame = 36000;
constexpr int kMaxDepth = 8;

// Both bounds are inclusive, and the name is what the author reads in the error message.
struct FieldRange {
    std::string_view name;
    double lowest;
    double highest;
    bool whole;
};

// The order is the format: entry f describes position f of a record. LayoutProblem indexes this
// table without a bounds check, so its upper record size of 10 must stay equal to the number of
// entries.
constexpr std::array<FieldRange, 10> kFields = {{
    {"shape index", -2, 49, true},
    {"position x", -1000, 1000, false},
    {"position y", -1000, 1000, false},
    {"rotation", -360, 360, false},
    {"draw order", -100000, 100000, true},
    {"rotation speed", -100000, 100000, false},
    {"weight", 1, 1000, true},
    {"layer index", 1, 2, true},
    {"scale x", 0.01, 100, false},
    {"scale y", 0.01, 100, false},
}};

std::string Describe(const nlohmann::json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// A finite number within [lowest, highest]; numbers arrive as integers or doubles.
bool InRange(const nlohmann::json& value, double lowest, double highest, bool whole, double* out = nullptr) {
    // Strings, booleans and null stop here, because get<double>() would throw on them.
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    // NaN needs the isfinite test: it compares false with both bounds and would otherwise pass.
    if (!std::isfinite(v) || v < lowest || v > highest) return false;
    // The value decides, not its JSON type: 5.0 counts as whole, 5.5 does not.
    if (whole && v != std::trunc(v)) return false;
    if (out) *out = v;
    return true;
}

}  // namespace

// The lead byte tells how many continuation bytes follow and gives the top bits; each continuation
// byte adds six more. For E2 82 AC, extra is 2 and point goes 0x2, 0x82, 0x20AC, which counts as
// one character. Empty text gives 0, not nullopt.
std::optional<size_t> Utf8Length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t point = 0;
        if (c < 0x80)
            point = c;
        else if ((c & 0xE0) == 0xC0)
            extra = 1, point = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, point = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, point = c & 0x07;
        else
            return std::nullopt;
        // A sequence cut off by the end of the text is refused before the loop below could read
        // past it.
        if (i + extra >= text.size()) return std::nullopt;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // C0 80, for example, decodes to 0 with one extra byte, below the 0x80 that a two-byte
        // form must reach.
        if (point < kSmallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return std::nullopt;
        i += extra + 1;
        ++count;
    }
    return count;
}

std::string TextProblem(std::string_view field, std::string_view text, size_t maxCharacters) {
    const std::optional<size_t> length = Utf8Length(text);
    const std::string name = "\"" + std::string(field) + "\"";
    if (!length) return name + " is not valid UTF-8";
    if (*length > maxCharacters)
        return name + " is longer than " + std::to_string(maxCharacters) + " characters";
    // Going byte by byte is enough, since all bytes of a multi-byte character are 0x80 or above.
    // Tabs and line breaks are refused too.
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return name + " holds a control character";
    }
    return {};
}

// A first pass only counts open brackets, skipping those inside strings; whether they match is
// left to the parser. On a depth problem out stays untouched, while the later failures have
// already overwritten it.
std::string ParseBody(std::string_view body, nlohmann::json& out) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            // Skipping the escaped character keeps \" from ending the string early.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Eight open levels pass; the ninth is refused.
            if (++depth > kMaxDepth) return "the body is nested too deeply";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    out = nlohmann::json::parse(body, nullptr, false);
    if (out.is_discarded()) return "the body is not JSON";
    if (!out.is_object()) return "the body is not a JSON object";
    return {};
}

// An empty list passes, and an empty known function skips the shape check.
std::string LayoutProblem(const nlohmann::json& layout, const KnownShape& known) {
    if (!layout.is_array()) return "\"StageInfoList\" is not a list of records";
    if (layout.size() > kMaxRecords)
        return "\"StageInfoList\" has " + std::to_string(layout.size()) + " records, more than " +
               std::to_string(kMaxRecords);
    for (size_t r = 0; r < layout.size(); ++r) {
        const nlohmann::json& record = layout[r];
        const std::string where = "\"StageInfoList\" record " + std::to_string(r);
        // Only the last two fields, the scales, may be left out.
        if (!record.is_array() || record.size() < 8 || record.size() > 10)
            return where + " is not a list of 8 to 10 numbers";
        for (size_t f = 0; f < record.size(); ++f) {
            const FieldRange& range = kFields[f];
            double value = 0;
            if (!InRange(record[f], range.lowest, range.highest, range.whole, &value))
                return where + ", field \"" + std::string(range.name) + "\": " + Describe(record[f]) +
                       " is not " + (range.whole ? "a whole number" : "a number") + " from " +
                       Describe(range.lowest) + " to " + Describe(range.highest);
            // The range check has already run, so value is whole and from -2 to 49 and the cast
            // loses nothing.
            if (f == 0 && known && !known(static_cast<int>(value)))
                return where + ", field \"shape index\": " + Describe(record[f]) + " is not a known shape";
        }
    }
    return {};
}

std::string SolutionProblem(const nlohmann::json& solution) {
    if (!solution.is_array()) return "\"solution\" is not a list of cuts";
    if (solution.empty()) return "\"solution\" has no cut";
    if (solution.size() > kMaxCuts) return "\"solution\" has more than " + std::to_string(kMaxCuts) + " cuts";
    int lastRelease = -1;
    for (size_t i = 0; i < solution.size(); ++i) {
        const nlohmann::json& cut = solution[i];
        const std::string where = "\"solution\" cut " + std::to_string(i);
        if (!cut.is_object()) return where + " is not a cut";
        for (const auto& [key, value] : cut.items()) {
            if (key != "press" && key != "release" && key != "from" && key != "to")
                return where + " has an unknown field \"" + key + "\"";
        }
        double press = 0, release = 0;
        // Frames count from 1; a cut is held for at least one frame.
        if (!cut.contains("press") || !InRange(cut["press"], 1, kMaxFrame, true, &press))
            return where + ", field \"press\" is not a frame from 1 to " + std::to_string(kMaxFrame);
        // The lower bound depends on press: a press at 36000 leaves no valid release.
        if (!cut.contains("release") || !InRange(cut["release"], press + 1, kMaxFrame, true, &release))
            return where + ", field \"release\" is not a frame after \"press\" up to " +
                   std::to_string(kMaxFrame);
        // Cuts may not share a frame: after a release at 20, a press at 20 is refused and 21 is
        // accepted.
        if (press <= lastRelease) return where + " starts before the cut before it ends";
        lastRelease = static_cast<int>(release);
        for (const char* point : {"from", "to"}) {
            const auto found = cut.find(point);
            if (found == cut.end() || !found->is_array() || found->size() != 2 ||
                !InRange((*found)[0], -1000, 1000, false) || !InRange((*found)[1], -1000, 1000, false))
                return where + ", field \"" + point + "\" is not a point of two numbers from -1000 to 1000";
        }
    }
    return {};
}

// Tolerates input that SolutionProblem would refuse: entries without a numeric release are
// skipped, and 0 is returned when none has one.
int LastReleaseFrame(const nlohmann::json& solution) {
    int last = 0;
    if (!solution.is_array()) return 0;
    for (const nlohmann::json& cut : solution)
        if (cut.is_object() && cut.contains("release") && cut["release"].is_number())
            last = std::max(last, cut["release"].get<int>());
    return last;
}

}  // namespace backend::server
