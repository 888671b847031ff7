/*
 * Saves a share as files under one common name and puts its text on the clipboard. Share makes the
 * folder, asks FreeName for a name, then writes the picture, the text file and the clipboard in
 * that order. The first failed write ends the call with error filled in and ok still false.
 */
#include "engine/host/share_sheet.hpp"

#include <array>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/input/clipboard.hpp"
#include "engine/prefs/atomic_write.hpp"

namespace engine {

ShareSheet::ShareSheet(std::filesystem::path dataFolder, Clock clock)
    : folder_(dataFolder / kFolderName), clock_(std::move(clock)) {
    // Calling an empty std::function throws, so FreeName relies on this fallback.
    if (!clock_) clock_ = [] { return std::time(nullptr); };
}

std::string ShareSheet::FreeName() const {
    const std::time_t now = clock_();
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 64> stamp{};
    std::strftime(stamp.data(), stamp.size(), "kerfwell-%Y-%m-%d_%H-%M-%S", &local);
    const std::string base = stamp.data();
    std::string name = base;
    // A name is taken if either file has it, so the picture and the text of one share keep the
    // same name. With base.txt present, n = 2 gives base-2; if that is taken too, the next try is
    // base-3.
    for (int n = 2; std::filesystem::exists(folder_ / (name + ".txt")) ||
                    std::filesystem::exists(folder_ / (name + ".png"));
         ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

ShareSheet::Shared ShareSheet::Share(const std::string& text, const std::string& url,
                                     const std::filesystem::path& image) {
    Shared shared;
    std::error_code made;
    // The error code is not checked here; a folder that could not be made shows up as a failed
    // write below.
    std::filesystem::create_directories(folder_, made);
    const std::string name = FreeName();

    std::ifstream in(image, std::ios::binary);
    if (in) {
        std::ostringstream bytes;
        bytes << in.rdbuf();
        shared.picture = folder_ / (name + ".png");
        const AtomicWriteResult written =
            WriteFileAtomically(shared.picture, bytes.str(), AtomicWrite::CreateOnly);
        if (!written.written) {
            shared.error =
                "the picture cannot be written to " + shared.picture.string() + ": " + written.error;
            Log::Warning("share: " + shared.error);
            return shared;
        }
    } else {
        Log::Info("share: no picture at " + image.string() + "; the text goes alone");
    }

    const std::string line = url.empty() ? text : text + "\n" + url;
    shared.text = folder_ / (name + ".txt");
    const AtomicWriteResult written = WriteFileAtomically(shared.text, line + "\n", AtomicWrite::CreateOnly);
    if (!written.written) {
        shared.error = "the text cannot be written to " + shared.text.string() + ": " + written.error;
        Log::Warning("share: " + shared.error);
        return shared;
    }
    // Set only after the writes, so a failed share leaves the clipboard as it was. The newline
    // that ends the file is not copied.
    Clipboard::SetText(line);
    shared.ok = true;
    Log::Info("share: " + (shared.picture.empty() ? std::string() : shared.picture.string() + " and ") +
              shared.text.string() + " written; the text is on the clipboard");
    return shared;
}

}  // namespace engine
