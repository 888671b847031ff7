/*
 * Encrypts text with libsodium's secretbox into a printable string, and opens such strings again.
 * Seal puts the nonce, the authentication tag and the ciphertext into one buffer, encodes it as
 * base64 and adds the prefix; Unseal takes the same steps backwards and returns nothing at the
 * first that fails. Generate, Seal and Unseal each initialise libsodium before using it, so
 * callers need no setup call.
 */
#include "engine/prefs/sealed_value.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr std::string_view kPrefix = "sealed:v1:";

// The header gives the key size as a plain number without including sodium.h; the build stops here
// if the two ever differ.
static_assert(SealKey::kSize == crypto_secretbox_KEYBYTES);

// sodium_init may be called repeatedly and returns 1 once it has already run, so only a negative
// result is a failure.
void EnsureSodium() {
    // Without a working random source no key or nonce can be trusted; there is nothing sound to go on with.
    if (sodium_init() < 0) {
        Log::Error("libsodium could not be initialised; no random source");
        std::abort();
    }
}

}  // namespace

SealKey SealKey::Generate() {
    EnsureSodium();
    SealKey key;
    crypto_secretbox_keygen(key.bytes_.data());
    return key;
}

std::optional<SealKey> SealKey::FromBytes(std::string_view bytes) {
    if (bytes.size() != kSize) return std::nullopt;
    SealKey key;
    std::copy(bytes.begin(), bytes.end(), key.bytes_.begin());
    return key;
}

SealKey::~SealKey() {
    // A plain memset just before the object dies could be optimised away; sodium_memzero is not.
    sodium_memzero(bytes_.data(), bytes_.size());
}

// The view points into this key, so it must not outlive it.
std::string_view SealKey::bytes() const {
    return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
}

bool IsSealed(std::string_view text) {
    return text.starts_with(kPrefix);
}

std::string Seal(const SealKey& key, std::string_view plain) {
    EnsureSodium();
    // With a 24-byte nonce and a 16-byte tag, an 8-byte text takes 48 bytes, which is 64 base64
    // characters and 74 with the prefix.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key.data());
    std::string encoded(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    encoded.resize(encoded.size() - 1);  // the terminating zero
    return std::string(kPrefix) + encoded;
}

std::optional<std::string> Unseal(const SealKey& key, std::string_view sealed) {
    if (!IsSealed(sealed)) return std::nullopt;
    EnsureSodium();
    std::string_view encoded = sealed.substr(kPrefix.size());
    if (encoded.empty()) return std::nullopt;
    // Base64 never decodes to more bytes than it has characters, so this is always large enough.
    std::vector<unsigned char> box(encoded.size());
    std::size_t boxSize = 0;
    const char* end = nullptr;
    // When given an end pointer, libsodium stops at the first character that is not base64 and
    // still reports success. Comparing end with the real end is what refuses trailing junk.
    if (sodium_base642bin(box.data(), box.size(), encoded.data(), encoded.size(), nullptr, &boxSize, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != encoded.data() + encoded.size()) {
        return std::nullopt;
    }
    // Keeps the unsigned subtractions below from wrapping. Exactly 40 bytes is valid: it is a
    // sealed empty text.
    if (boxSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
    const unsigned char* nonce = box.data();
    const unsigned char* cipher = nonce + crypto_secretbox_NONCEBYTES;
    std::size_t cipherSize = boxSize - crypto_secretbox_NONCEBYTES;
    std::string plain(cipherSize - crypto_secretbox_MACBYTES, '\0');
    // The tag is verified before anything is decrypted, so a wrong key and altered data both end
    // here, with no way to tell them apart.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), cipher, cipherSize, nonce,
                                   key.data()) != 0) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace engine
