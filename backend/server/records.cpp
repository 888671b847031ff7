#include "backend/server/records.hpp"

#include <charconv>
#include <ctime>
#include <nlohmann/json.hpp>

namespace backend::server {
namespace {

void AppendString(std::string& out, const std::string& text) {
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

std::string IsoDate(int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms % 1000));
    return buffer;
}

int64_t DaysFromBase(int year, int month, int day) {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
           DaysFromCivil(2017, 1, 1);
}

int64_t DaysFromBase(int64_t unixSeconds) {
    const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&seconds, &local);
    return DaysFromBase(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void AppendStage(std::string& out, const store::Stage& s) {
    out += "{\"objectId\":";
    AppendString(out, s.objectId);
    out += ",\"createDate\":\"" + IsoDate(s.createMs) + "\",\"updateDate\":\"" + IsoDate(s.updateMs) +
           "\",\"userObjectID\":";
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
    out += '}';
}

std::string StageJson(const store::Stage& stage) {
    std::string out;
    AppendStage(out, stage);
    return out;
}

std::string StageListJson(const std::vector<store::Stage>& stages) {
    std::string out = "{\"results\":[";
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
    if (!sessionToken.empty()) j["sessionToken"] = sessionToken;
    return j.dump();
}

}  // namespace backend::server
