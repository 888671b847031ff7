/*
 * Turns a user's JSON into an OnlineUser one field at a time, so a missing or mistyped field keeps
 * its default.
 */
#include "game/online/online_user.hpp"

namespace game {

OnlineUser UserFromJson(const nlohmann::json& user) {
    OnlineUser out;
    if (!user.is_object()) return out;
    auto text = [&](const char* key, std::string& into) {
        auto it = user.find(key);
        if (it != user.end() && it->is_string()) into = it->get<std::string>();
    };
    text("objectId", out.objectId);
    text("userName", out.userName);
    text("shareName", out.shareName);
    // An empty string from the server replaces the default above, so the default is put back.
    if (out.shareName.empty()) out.shareName = "No Name";
    if (auto it = user.find("FavoriteStageIDList"); it != user.end() && it->is_array()) {
        // Each entry in its string form, as the favourites list is kept.
        for (const nlohmann::json& entry : *it) {
            // A number 42 is kept as "42".
            out.favoriteStageIDList.push_back(entry.is_string() ? entry.get<std::string>() : entry.dump());
        }
    }
    return out;
}

}  // namespace game
