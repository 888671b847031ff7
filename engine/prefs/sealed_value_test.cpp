/*
 * Checks sealing through its public functions: texts survive a round trip, equal texts seal
 * differently, altered or foreign input opens to nothing, and keys of the wrong length are
 * refused.
 */
#include "engine/prefs/sealed_value.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(SealedValue, OpensToWhatWasSealed) {
    // The explicit length of 3 keeps the embedded zero, where a plain literal would end after the
    // first letter.
    const std::vector<std::string> texts = {"", "k3y9pass", "ログインに成功！", std::string("a\0b", 3),
                                            std::string(10000, 'x')};
    SealKey key = SealKey::Generate();
    for (const std::string& text : texts) {
        std::string sealed = Seal(key, text);
        EXPECT_TRUE(IsSealed(sealed)) << sealed;
        EXPECT_EQ(Unseal(key, sealed), text) << sealed;
    }
}

TEST(SealedValue, SameTextSealsDifferentlyEachTime) {
    SealKey key = SealKey::Generate();
    EXPECT_NE(Seal(key, "k3y9pass"), Seal(key, "k3y9pass"));
}

TEST(SealedValue, RefusesWhatItCannotTrust) {
    SealKey key = SealKey::Generate();
    std::string sealed = Seal(key, "k3y9pass");
    std::string tampered = sealed;
    // The sealed text is 74 characters long, so index 37 lies past the 10-character prefix, inside
    // the encoded nonce. The swap below always yields a different but valid base64 character,
    // leaving the refusal to authentication.
    char& middle = tampered[tampered.size() / 2];
    middle = middle == 'A' ? 'B' : 'A';
    struct Case {
        const char* name;
        std::string text;
        SealKey key;
    };
    // Cutting 8 characters removes 6 of the 48 bytes. The 42 left are valid base64 and pass the
    // minimum of 40, so that case also reaches authentication.
    const std::vector<Case> cases = {
        {"changed byte", tampered, key},
        {"cut short", sealed.substr(0, sealed.size() - 8), key},
        {"another key", sealed, SealKey::Generate()},
        {"clear text", "k3y9pass", key},
        {"prefix only", "sealed:v1:", key},
        {"not base64", "sealed:v1:!!!!", key},
        {"base64 then junk", sealed + "#", key},
    };
    for (const Case& c : cases) EXPECT_EQ(Unseal(c.key, c.text), std::nullopt) << c.name;
}

TEST(SealedValue, KeyBytesMustHaveTheKeySize) {
    EXPECT_FALSE(SealKey::FromBytes(std::string(SealKey::kSize - 1, 'k')));
    EXPECT_FALSE(SealKey::FromBytes(std::string(SealKey::kSize + 1, 'k')));
    EXPECT_TRUE(SealKey::FromBytes(std::string(SealKey::kSize, 'k')));
}

}  // namespace
}  // namespace engine
