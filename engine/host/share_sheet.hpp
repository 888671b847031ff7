#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The desktop's share sheet. A phone hands a picture, a text and a link to another app; here a
// share is kept where the player can find it and pass it on: the picture and a text file (the text,
// then the link) in shares/ of the data folder, named after the moment (never after anything in
// the text), the picture written whole or not at all, and the text and link on the clipboard.
class ShareSheet {
public:
    static constexpr const char* kFolderName = "shares";
    using Clock = std::function<std::time_t()>;

    struct Shared {
        bool ok = false;
        // Empty when there was no picture to share.
        std::filesystem::path picture;
        std::filesystem::path text;
        std::string error;
    };

    // Without a clock, the system's.
    explicit ShareSheet(std::filesystem::path dataFolder, Clock clock = nullptr);

    // The picture is the PNG file at `image`; a missing one shares the text alone.
    Shared Share(const std::string& text, const std::string& url, const std::filesystem::path& image);

    std::filesystem::path folder() const { return folder_; }

private:
    // "kerfwell-2026-12-26_02-30-15", with "-2", "-3" … when a share of that second exists.
    std::string FreeName() const;

    std::filesystem::path folder_;
    Clock clock_;
};

}  // namespace engine
