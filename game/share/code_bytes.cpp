/*
 * Turns numbers, floats and text into a compact run of bytes and back. The writer appends to one
 * string; the reader walks a view of such bytes with a position and a failed flag that is never
 * cleared. Nothing in the bytes names a type, so values must be read in the order and by the kinds
 * they were written.
 */
#include "game/share/code_bytes.hpp"

#include <bit>
#include <cmath>

namespace game {

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
void CodeWriter::Unsigned(uint64_t value) {
    while (value >= 0x80) {
        Byte(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    Byte(static_cast<uint8_t>(value));
}

// Maps 0, -1, 1, -2 to 0, 1, 2, 3.
void CodeWriter::Signed(int64_t value) {
    Unsigned((static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
}

void CodeWriter::Float(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint8_t>(bits >> shift));
}

void CodeWriter::Text(std::string_view text) {
    Unsigned(text.size());
    Raw(text);
}

std::optional<uint8_t> CodeReader::Byte() {
    if (failed_ || at_ >= bytes_.size()) {
        failed_ = true;
        return std::nullopt;
    }
    return static_cast<uint8_t>(bytes_[at_++]);
}

std::optional<uint64_t> CodeReader::Unsigned() {
    uint64_t value = 0;
    // Shifts run from 0 to 63, so a number has at most ten bytes; a tenth that still asks for more
    // fails the reader.
    for (int shift = 0; shift < 64; shift += 7) {
        const std::optional<uint8_t> byte = Byte();
        if (!byte) return std::nullopt;
        value |= static_cast<uint64_t>(*byte & 0x7f) << shift;
        if ((*byte & 0x80) == 0) return value;
    }
    failed_ = true;
    return std::nullopt;
}

std::optional<int64_t> CodeReader::Signed() {
    const std::optional<uint64_t> raw = Unsigned();
    if (!raw) return std::nullopt;
    return static_cast<int64_t>(*raw >> 1) ^ -static_cast<int64_t>(*raw & 1);
}

std::optional<int> CodeReader::Int(int lowest, int highest) {
    const std::optional<int64_t> value = Signed();
    if (!value || *value < lowest || *value > highest) {
        failed_ = true;
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

std::optional<float> CodeReader::Float() {
    uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::optional<uint8_t> byte = Byte();
        if (!byte) return std::nullopt;
        bits |= static_cast<uint32_t>(*byte) << shift;
    }
    const float value = std::bit_cast<float>(bits);
    if (!std::isfinite(value)) {
        failed_ = true;
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> CodeReader::Text(size_t longest) {
    const std::optional<uint64_t> size = Unsigned();
    // The length is checked before anything is copied. at_ never passes the end, so the
    // subtraction cannot wrap.
    if (!size || *size > longest || *size > bytes_.size() - at_) {
        failed_ = true;
        return std::nullopt;
    }
    std::string text(bytes_.substr(at_, *size));
    at_ += *size;
    return text;
}

// The view points into the reader's own bytes, so they must outlive it.
std::optional<std::string_view> CodeReader::Rest() {
    if (failed_) return std::nullopt;
    std::string_view rest = bytes_.substr(at_);
    at_ = bytes_.size();
    return rest;
}

}  // namespace game
