/*
 * Seals a payload into one line of text and opens it again, refusing whatever does not come back
 * whole. Sealing deflates the payload, takes a checksum over the head and the packed bytes,
 * appends it and encodes the lot in base-64-url. Opening undoes this in reverse, going from cheap
 * checks to dear ones: the start of the text, the version digits, the encoding, the checksum, the
 * version, and only then the inflating. The first check that fails decides the fault, and the
 * payload stays empty.
 */
#include "game/share/code_seal.hpp"

#include <zlib.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>

namespace game {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr size_t kChecksumBytes = 4;
// A stage of the editor's hundred objects packs to a few kilobytes; anything far past it is no
// code of ours and is not inflated.
constexpr size_t kLongestPayload = 1 << 20;

// Bits gather in buffer and leave six at a time; old bits pushed off its top have been written
// already. The byte 0xFF gives "_" for its first six bits, then its last two are filled up with
// four zeros to 48, which is "w".
std::string Base64Url(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : bytes) {
        buffer = (buffer << 8) | static_cast<uint8_t>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text += kAlphabet[(buffer >> bits) & 0x3f];
        }
    }
    if (bits > 0) text += kAlphabet[(buffer << (6 - bits)) & 0x3f];
    return text;
}

// Strict: a character outside the alphabet, a length no encoding gives, or stray bits in the
// last character all mean the text was changed.
std::optional<std::string> FromBase64Url(std::string_view text) {
    // A lone character after full groups of four holds six bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string bytes;
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const size_t value = kAlphabet.find(c);
        if (value == std::string_view::npos) return std::nullopt;
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((buffer >> bits) & 0xff);
        }
    }
    // The bits left over are the zeros the encoder filled in. "_w" leaves four zero bits and gives
    // 0xFF; "_x" would give the same byte but leaves a 1, so it is refused and each byte string
    // keeps a single spelling.
    if ((buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
    return bytes;
}

// Feeding the two parts one after the other gives the CRC of them joined, without building the
// joined string.
uint32_t Checksum(std::string_view head, std::string_view packed) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(head.data()), static_cast<uInt>(head.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uInt>(packed.size()));
    return static_cast<uint32_t>(crc);
}

// Raw deflate, without zlib's own header and checksum: the code's checksum does that work.
std::string Deflate(std::string_view bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the packed data can take, so the single Z_FINISH call
    // below has room for all of it; the string is then cut to what was written.
    std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

std::optional<std::string> Inflate(std::string_view packed) {
    z_stream stream{};
    // The window bits must be negative here as in Deflate: that is how zlib is told that no header
    // or trailer surrounds the data.
    if (inflateInit2(&stream, -15) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    std::string bytes;
    std::array<char, 4096> chunk{};
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        bytes.append(chunk.data(), chunk.size() - stream.avail_out);
        // Checked after each chunk of 4096 bytes, so a small code that would unfold into a huge
        // payload is stopped at most one chunk past the limit.
        if (bytes.size() > kLongestPayload) status = Z_DATA_ERROR;
        if (status == Z_BUF_ERROR && stream.avail_in == 0) status = Z_DATA_ERROR;
    }
    // The deflate stream must end exactly where the input does: a stream cut short and bytes left
    // behind it are both refused.
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole) return std::nullopt;
    return bytes;
}

std::string Head(char kind, int version) {
    return std::string("KW") + kind + std::to_string(version) + ".";
}

std::string WithoutSpaces(std::string_view text) {
    std::string kept;
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) kept += c;
    }
    return kept;
}

}  // namespace

std::string SealCode(char kind, int version, std::string_view payload) {
    const std::string head = Head(kind, version);
    std::string packed = Deflate(payload);
    const uint32_t crc = Checksum(head, packed);
    // Highest byte first, the order in which OpenCode puts the checksum together again.
    for (int shift = 24; shift >= 0; shift -= 8) packed += static_cast<char>((crc >> shift) & 0xff);
    return head + Base64Url(packed);
}

bool LooksLikeCode(std::string_view text, char kind) {
    const std::string kept = WithoutSpaces(text.substr(0, 64));
    return kept.size() > 3 && kept.compare(0, 2, "KW") == 0 && kept[2] == kind &&
           std::isdigit(static_cast<unsigned char>(kept[3]));
}

OpenedCode OpenCode(std::string_view text, char kind, int version) {
    OpenedCode opened;
    const std::string kept = WithoutSpaces(text);
    if (!LooksLikeCode(kept, kind)) {
        opened.fault = CodeFault::NotACode;
        return opened;
    }
    const size_t dot = kept.find('.');
    size_t digits = 3;
    while (digits < kept.size() && std::isdigit(static_cast<unsigned char>(kept[digits]))) ++digits;
    // The digits must run right up to the dot, as in "KWR1." where both stand at 4; a missing dot
    // fails here too. At most six digits are let through, so stoi below cannot overflow.
    if (dot != digits || digits - 3 > 6) {
        opened.fault = CodeFault::Damaged;
        return opened;
    }
    const int written = std::stoi(kept.substr(3, digits - 3));
    const std::optional<std::string> packed = FromBase64Url(std::string_view(kept).substr(dot + 1));
    if (!packed || packed->size() <= kChecksumBytes) {
        opened.fault = CodeFault::Damaged;
        return opened;
    }
    const std::string_view body = std::string_view(*packed).substr(0, packed->size() - kChecksumBytes);
    uint32_t stored = 0;
    for (size_t i = body.size(); i < packed->size(); ++i)
        stored = (stored << 8) | static_cast<uint8_t>((*packed)[i]);
    // A newer code's digits are part of its checksum: only a code that is whole is called newer.
    if (Checksum(kept.substr(0, dot + 1), body) != stored) {
        opened.fault = CodeFault::Damaged;
        return opened;
    }
    // Decided before Inflate, so the contents of a newer code are never unpacked.
    if (written > version || written < 1) {
        opened.fault = written > version ? CodeFault::Newer : CodeFault::Damaged;
        return opened;
    }
    std::optional<std::string> payload = Inflate(body);
    if (!payload) {
        opened.fault = CodeFault::Damaged;
        return opened;
    }
    opened.payload = std::move(*payload);
    opened.version = written;
    return opened;
}

std::string DescribeFault(CodeFault fault, std::string_view what) {
    switch (fault) {
        case CodeFault::None:
            return "";
        case CodeFault::NotACode:
            return "this is not a " + std::string(what) + " code";
        case CodeFault::Damaged:
            return "the " + std::string(what) + " code is damaged: copy it again, whole";
        case CodeFault::Newer:
            return "the " + std::string(what) +
                   " code was made by a newer version of Kerfwell: update the game";
    }
    return "";
}

}  // namespace game
