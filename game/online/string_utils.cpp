/*
 * Hands out the next scripted draw while one is queued, and otherwise a fresh random string from
 * libsodium.
 */
#include "game/online/string_utils.hpp"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

namespace game {

std::string StringUtils::GeneratePassword(int length) {
    if (std::vector<std::string>& scripted = ScriptedDraws; !scripted.empty()) {
        std::string draw = scripted.front();
        scripted.erase(scripted.begin());
        return draw;
    }
    if (sodium_init() < 0) throw std::runtime_error("the secure random source cannot be opened");
    const auto size = static_cast<uint32_t>(std::strlen(kPasswordAlphabet));
    std::string out;
    // A negative length counts as zero; cast unchecked, -1 would become a huge size_t.
    out.reserve(static_cast<size_t>(length > 0 ? length : 0));
    for (int i = 0; i < length; ++i) out += kPasswordAlphabet[randombytes_uniform(size)];
    return out;
}

}  // namespace game
