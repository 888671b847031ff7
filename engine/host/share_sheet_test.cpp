/*
 * Runs ShareSheet against a temporary folder and a fixed clock, then checks the files, the
 * clipboard and the log. Stamp repeats the formatting of FreeName on the same moment, so the
 * expected names hold in whatever time zone the test runs. The cases cover a full share, a name
 * collision, a missing picture and a folder that cannot be made.
 */
#include "engine/host/share_sheet.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/input/clipboard.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace engine {
namespace {

class ShareSheetTest : public RuntimeTest {
protected:
    ShareSheet Sheet() {
        // The clock reads now through the fixture at each call, so the sheet must not outlive the
        // test object.
        return ShareSheet(folder.path(), [this] { return now; });
    }

    // The moment in the player's own time zone, as the names are.
    std::string Stamp() const {
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[64];
        std::strftime(stamp, sizeof stamp, "kerfwell-%Y-%m-%d_%H-%M-%S", &local);
        return stamp;
    }

    TestFolder folder;
    LogCapture capture;
    // One fixed second, so two shares within a test collide on the name.
    std::time_t now = 1798252215;
};

TEST_F(ShareSheetTest, KeepsThePictureAndTheTextUnderTheMomentsName) {
    const std::filesystem::path image = folder.path() / "image.png";
    WriteBytes(image, "\x89PNG picture bytes");
    ShareSheet sheet = Sheet();
    // A text that looks like a path names nothing.
    const ShareSheet::Shared first = sheet.Share("../../evil #Kerfwell", "https://example.org/k", image);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.picture, folder.path() / "shares" / (Stamp() + ".png"));
    EXPECT_EQ(first.text, folder.path() / "shares" / (Stamp() + ".txt"));
    EXPECT_EQ(ReadBytes(first.picture), "\x89PNG picture bytes");
    EXPECT_EQ(ReadBytes(first.text), "../../evil #Kerfwell\nhttps://example.org/k\n");
    EXPECT_EQ(Clipboard::GetText(), "../../evil #Kerfwell\nhttps://example.org/k");
    EXPECT_TRUE(capture.Contains("share: " + first.picture.string() + " and " + first.text.string() +
                                 " written; the text is on the clipboard"));

    // A second share in the same second keeps the first.
    const ShareSheet::Shared second = sheet.Share("again", "", image);
    ASSERT_TRUE(second.ok);
    // The first share took the plain stamp, so the counter starts at 2.
    EXPECT_EQ(second.text.filename(), Stamp() + "-2.txt");
    EXPECT_EQ(ReadBytes(first.text), "../../evil #Kerfwell\nhttps://example.org/k\n");
    // An empty link adds no line of its own; only the closing newline follows the text.
    EXPECT_EQ(ReadBytes(second.text), "again\n");
    // Written through a temporary beside it: nothing else is left in the folder.
    EXPECT_EQ(EntriesStartingWith(folder.path() / "shares", "").size(), 4u);
}

TEST_F(ShareSheetTest, WithoutAPictureTheTextGoesAlone) {
    const ShareSheet::Shared shared =
        Sheet().Share("text", "https://example.org", folder.path() / "none.png");
    ASSERT_TRUE(shared.ok);
    EXPECT_TRUE(shared.picture.empty());
    EXPECT_EQ(EntriesStartingWith(folder.path() / "shares", "").size(), 1u);
}

TEST_F(ShareSheetTest, AFolderThatCannotBeWrittenIsReportedNotShared) {
    // A plain file under the folder's name keeps create_directories from making it, so the text
    // write fails.
    WriteBytes(folder.path() / "shares", "a file where the folder should be");
    const ShareSheet::Shared shared = Sheet().Share("text", "", folder.path() / "none.png");
    EXPECT_FALSE(shared.ok);
    EXPECT_FALSE(shared.error.empty());
    // The clipboard is set after the files, so the failed share never reached it.
    EXPECT_NE(Clipboard::GetText(), "text");
}

}  // namespace
}  // namespace engine
