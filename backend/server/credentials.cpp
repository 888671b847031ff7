/*
 * Turns passwords and session tokens into text that can be stored, all through libsodium. A
 * password hash is a string that carries its own salt and cost, so a check needs only that string
 * and the password. A token is already random, so a fast hash without a salt does, and the same
 * token gives the same text each time.
 */
#include "backend/server/credentials.hpp"

#include <sodium.h>

#include <mutex>
#include <stdexcept>

namespace backend::server {
namespace {

constexpr unsigned long long kOpsLimit = 3;
constexpr size_t kMemLimit = 32u << 20;

std::string Hex(const unsigned char* bytes, size_t size) {
    // sodium_bin2hex also writes a closing NUL, so 32 bytes need 65 characters; the last is
    // dropped to leave 64.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

const std::string& DummyHash() {
    static const std::string dummy = HashPassword("a password nobody has");
    return dummy;
}

}  // namespace

std::string HashPassword(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), kOpsLimit, kMemLimit) != 0)
        throw std::runtime_error("out of memory hashing a password");
    return out;
}

bool VerifyPassword(const std::string& storedHash, std::string_view password) {
    const std::string& hash = storedHash.empty() ? DummyHash() : storedHash;
    const bool match = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    // A match with the dummy must still fail, or its password would pass for any unknown name.
    return match && !storedHash.empty();
}

std::string NewSessionToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string TokenHash(std::string_view token) {
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return Hex(hash, sizeof hash);
}

}  // namespace backend::server
