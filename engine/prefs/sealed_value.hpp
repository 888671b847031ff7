#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A secret key for sealing values at rest. The bytes are wiped when a copy goes away.
class SealKey {
public:
    static constexpr std::size_t kSize = 32;

    static SealKey Generate();
    // Nothing when the bytes are not exactly kSize long.
    static std::optional<SealKey> FromBytes(std::string_view bytes);

    SealKey(const SealKey&) = default;
    SealKey& operator=(const SealKey&) = default;
    ~SealKey();

    std::string_view bytes() const;
    const unsigned char* data() const { return bytes_.data(); }

private:
    SealKey() = default;
    std::array<unsigned char, kSize> bytes_{};
};

// "sealed:v1:" followed by the base64 of a fresh random nonce and the authenticated ciphertext, so that
// sealing the same text twice never gives the same result and any change to it is noticed.
std::string Seal(const SealKey& key, std::string_view plain);
// Nothing when the text is not sealed, is damaged, or was sealed with another key.
std::optional<std::string> Unseal(const SealKey& key, std::string_view sealed);
bool IsSealed(std::string_view text);

}  // namespace engine
