#include "engine/host/url_opener.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace engine {
namespace {

struct UrlCase {
    const char* url;
    bool allowed;
};

class UrlAllowList : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlAllowList, OpensOnlyWebPagesAndMailDrafts) {
    EXPECT_EQ(UrlOpener::Allowed(GetParam().url), GetParam().allowed) << GetParam().url;
}

// The refused cases each break one step of the check: a wrong or missing scheme, nothing after the
// prefix, no host before the path, or a raw space or line break. A leading '-' or space fails too,
// because the prefix has to match from the first character.
INSTANTIATE_TEST_SUITE_P(
    Urls, UrlAllowList,
    ::testing::Values(UrlCase{"https://example.org/store/apps/details?id=x&hl=ja", true},
                      UrlCase{"HTTPS://example.org", true},
                      UrlCase{"mailto:help@example.org?subject=Opinions%20of%20Kerfwell&body=%0A", true},
                      UrlCase{"MailTo:help@example.org", true}, UrlCase{"http://example.org", false},
                      UrlCase{"market://details?id=x", false}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"https://", false},
                      UrlCase{"https:///path", false}, UrlCase{"mailto:", false}, UrlCase{"", false},
                      UrlCase{"https://example.org/a b", false}, UrlCase{"https://example.org/\n--x", false},
                      UrlCase{"-https://example.org", false}, UrlCase{" https://example.org", false},
                      UrlCase{"example.org", false}));

class UrlOpenerTest : public RuntimeTest {
protected:
    UrlOpener Opener(bool headless, bool launches) {
        // The address is noted before the result is returned, so failed launches are listed as
        // well. The lambda holds this, so the opener must not outlive the fixture.
        return UrlOpener(folder.path() / "data", headless, [this, launches](const std::string& url) {
            launched.push_back(url);
            return launches;
        });
    }
    std::string Recorded(const UrlOpener& opener) { return ReadBytes(opener.file()); }

    TestFolder folder;
    LogCapture capture;
    std::vector<std::string> launched;
};

TEST_F(UrlOpenerTest, HeadlessRecordsWithoutLaunching) {
    // The launcher would succeed here, so an empty launched list shows that headless mode never
    // called it.
    UrlOpener opener = Opener(true, true);
    EXPECT_EQ(opener.Open("https://example.org/a"), UrlOpener::Result::Recorded);
    EXPECT_EQ(opener.Open("mailto:a@example.org?subject=x"), UrlOpener::Result::Recorded);
    EXPECT_TRUE(launched.empty());
    // Both lines are present because the second Open appended to the file of the first.
    EXPECT_EQ(Recorded(opener), "https://example.org/a\nmailto:a@example.org?subject=x\n");
    EXPECT_TRUE(capture.Contains("URL recorded in " + opener.file().string() + ": https://example.org/a"));
}

TEST_F(UrlOpenerTest, ARefusedAddressIsNeitherLaunchedNorRecorded) {
    // The refusal comes before the headless test in Open, so both modes must behave alike.
    for (bool headless : {true, false}) {
        UrlOpener opener = Opener(headless, true);
        EXPECT_EQ(opener.Open("file:///etc/passwd"), UrlOpener::Result::Refused);
        EXPECT_EQ(opener.Open("https://example.org/\n--line"), UrlOpener::Result::Refused);
        EXPECT_TRUE(launched.empty());
        EXPECT_FALSE(std::filesystem::exists(opener.file()));
    }
    EXPECT_TRUE(capture.Contains("URL refused (only https: and mailto: are opened): file:///etc/passwd"));
    // The line break inside the address is logged as '?', which keeps the message on one line.
    EXPECT_TRUE(
        capture.Contains("URL refused (only https: and mailto: are opened): https://example.org/?--line"));
}

TEST_F(UrlOpenerTest, WithADisplayTheSystemOpensItAndAFailureIsRecorded) {
    UrlOpener opens = Opener(false, true);
    EXPECT_EQ(opens.Open("https://example.org/ok"), UrlOpener::Result::Opened);
    // This has to be checked before the failing opener runs, since both use the same file.
    EXPECT_FALSE(std::filesystem::exists(opens.file()));
    UrlOpener fails = Opener(false, false);
    EXPECT_EQ(fails.Open("https://example.org/lost"), UrlOpener::Result::Recorded);
    // Both attempts reached the launcher; only the one that returned false was also recorded.
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.org/ok", "https://example.org/lost"}));
    EXPECT_EQ(Recorded(fails), "https://example.org/lost\n");
    EXPECT_TRUE(capture.Contains("URL could not be opened: https://example.org/lost"));
}

}  // namespace
}  // namespace engine
