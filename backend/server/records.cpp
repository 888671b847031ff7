/*
 * Turns store records into the JSON text of the server's answers. Stages are appended field by
 * field to one growing string, so a list is built without a JSON tree, while a user goes through
 * nlohmann::json. The stage path relies on its input: layout and solution must already be valid
 * JSON, because they are copied in unescaped. The date arithmetic runs both ways, from
 * milliseconds to a printed UTC date and from a civil date to a day count, and both directions
 * start the year in March.
 */
#include "backend/server/records.hpp"

#include <charconv>
#include <ctime>
#include <nlohmann/json.hpp>

namespace backend::server {
namespace {

// Texts reach the store as valid UTF-8 (checked where they enter), so escaping is all they need.
void AppendString(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up pass here too, so multi-byte UTF-8 characters are copied whole with
        // the plain run around them.
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, plain, i - plain);
        plain = i + 1;
        if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    // Copies the run after the last escape; with nothing left, plain equals the size and the
    // append adds nothing.
    out.append(text, plain, std::string::npos);
    out += '"';
}

// Fills from the right, so short values get leading zeros: 7 at width 3 gives 007. The value must
// not be negative, and width must stay within the 20-character buffer.
void AppendDigits(std::string& out, int64_t value, int width) {
    char digits[20];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, width);
}

void AppendInt(std::string& out, int64_t v) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, end);
}

// The shortest text that reads back as the same double.
void AppendDouble(std::string& out, double v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string_view text(buffer, end - buffer);
    out += text;
    // A JSON reader must see a double, not an integer, for a rate of 1 or 0.
    if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, which puts the leap day last,
    // where it shifts no later month.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. For m above 2 the -3 wraps in unsigned arithmetic and still gives m - 3.
    // For 1 January 2017 the month term is 10 and doy is 306, which leads to day 17167.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

// Built by hand: a list answer carries 160 of them, and gmtime and printf showed in its profile.
std::string IsoDate(int64_t ms) {
    // Earlier moments are shown as the start of 1970, which also keeps the divisions and
    // AppendDigits below on non-negative numbers.
    if (ms < 0) ms = 0;
    const int64_t days = ms / 86'400'000;
    const int64_t inDay = ms % 86'400'000;
    // Civil date from days since 1970 (proleptic Gregorian).
    const int64_t z = days + 719468;
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. Day 0 has doe 135080, so yoe is 369 and,
    // with January moved to the next year, the year comes out as 1970.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    std::string out;
    out.reserve(24);
    AppendDigits(out, year, 4);
    out += '-';
    AppendDigits(out, month, 2);
    out += '-';
    AppendDigits(out, day, 2);
    out += 'T';
    AppendDigits(out, inDay / 3'600'000, 2);
    out += ':';
    AppendDigits(out, inDay / 60'000 % 60, 2);
    out += ':';
    AppendDigits(out, inDay / 1000 % 60, 2);
    out += '.';
    AppendDigits(out, inDay % 1000, 3);
    out += 'Z';
    return out;
}

int64_t DaysFromBase(int year, int month, int day) {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
           DaysFromCivil(2017, 1, 1);
}

// Uses the machine's time zone, so the count changes at local midnight. localtime_r fills the
// caller's own struct, which keeps concurrent calls apart.
int64_t DaysFromBase(int64_t unixSeconds) {
    const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&seconds, &local);
    return DaysFromBase(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void AppendStage(std::string& out, const store::Stage& s) {
    out += "{\"objectId\":";
    AppendString(out, s.objectId);
    out += ",\"createDate\":\"";
    out += IsoDate(s.createMs);
    out += "\",\"updateDate\":\"";
    out += IsoDate(s.updateMs);
    out += "\",\"userObjectID\":";
    AppendString(out, s.userObjectId);
    out += ",\"shareName\":";
    AppendString(out, s.shareName);
    out += ",\"title\":";
    AppendString(out, s.title);
    out += s.isReleased ? ",\"isReleased\":true" : ",\"isReleased\":false";
    out += ",\"count_Played\":";
    AppendInt(out, s.countPlayed);
    out += ",\"count_Completed\":";
    AppendInt(out, s.countCompleted);
    out += ",\"count_Fovorite\":";
    AppendInt(out, s.countFavorite);
    // An optional value that is not set leaves its key out altogether instead of writing null;
    // readers test for the key.
    if (s.percentCompleted) {
        out += ",\"percent_Completed\":";
        AppendDouble(out, *s.percentCompleted);
    }
    out += ",\"StageInfoList\":";
    out += s.layout;
    if (s.possibleCut) {
        out += ",\"possibleCut\":";
        AppendInt(out, *s.possibleCut);
    }
    if (s.dayUploaded) {
        out += ",\"day_Uploaded\":";
        AppendInt(out, *s.dayUploaded);
    }
    if (s.solution) {
        out += ",\"solution\":";
        out += *s.solution;
    }
    out += ",\"players\":";
    AppendInt(out, s.players);
    out += ",\"clearers\":";
    AppendInt(out, s.clearers);
    // Only its author is ever shown a hidden stage, and is told why.
    if (s.hidden) {
        out += ",\"hidden\":true,\"hiddenReason\":";
        AppendString(out, s.hiddenReason.value_or(""));
    }
    out += '}';
}

std::string StageJson(const store::Stage& stage) {
    std::string out;
    AppendStage(out, stage);
    return out;
}

std::string StageListJson(const std::vector<store::Stage>& stages) {
    std::string out = "{\"results\":[";
    // A guess of 512 bytes a stage to spare regrowth; longer records still fit, as the string
    // grows.
    out.reserve(stages.size() * 512);
    for (size_t i = 0; i < stages.size(); ++i) {
        if (i) out += ',';
        AppendStage(out, stages[i]);
    }
    out += "]}";
    return out;
}

std::string UserJson(const store::User& user, const std::string& sessionToken) {
    nlohmann::json j = {{"objectId", user.objectId},
                        {"userName", user.userName},
                        {"shareName", user.shareName},
                        {"FavoriteStageIDList", user.favorites},
                        {"createDate", IsoDate(user.createMs)},
                        {"updateDate", IsoDate(user.updateMs)}};
    // Without a token the key is absent, so a plain profile answer does not carry an empty one.
    if (!sessionToken.empty()) j["sessionToken"] = sessionToken;
    return j.dump();
}

}  // namespace backend::server
