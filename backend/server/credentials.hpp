#pragma once

#include <string>
#include <string_view>

namespace backend::server {

// argon2id through libsodium, at a cost of about 60 ms on this kind of machine.
std::string HashPassword(std::string_view password);
// Whether the password matches the stored hash. With an empty hash (no such user) it checks a
// dummy one all the same, so a wrong name costs what a wrong password costs.
bool VerifyPassword(const std::string& storedHash, std::string_view password);

// A new session token: 256 random bits as 64 hex digits.
std::string NewSessionToken();
// What the store keeps of a token: its BLAKE2b-256 hash in hex, never the token itself.
std::string TokenHash(std::string_view token);

}  // namespace backend::server
