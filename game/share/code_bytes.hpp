#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The little binary a shared code carries before it is packed: whole numbers as variable-length
// integers (small ones take a byte), floats as their four bytes, so every float comes back exact.
class CodeWriter {
public:
    void Unsigned(uint64_t value);
    // Zig-zag, so that small negative numbers stay short too.
    void Signed(int64_t value);
    void Float(float value);
    void Text(std::string_view text);
    void Byte(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void Raw(std::string_view bytes) { bytes_.append(bytes); }

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Reads what CodeWriter wrote. A read past the end or of a malformed number gives nothing and
// marks the reader failed; every later read fails too, so a caller checks once at the end.
class CodeReader {
public:
    explicit CodeReader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<uint64_t> Unsigned();
    std::optional<int64_t> Signed();
    // A whole number that must lie in [lowest, highest].
    std::optional<int> Int(int lowest, int highest);
    std::optional<float> Float();
    // At most `longest` bytes.
    std::optional<std::string> Text(size_t longest);
    std::optional<uint8_t> Byte();
    std::optional<std::string_view> Rest();

    bool failed() const { return failed_; }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace game
