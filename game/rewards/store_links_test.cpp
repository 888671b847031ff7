/*
 * Checks the link file, the addresses built from it and the components that open them. Tests write
 * a links.json into their own content folder, trigger a component and compare the addresses that
 * the headless host recorded. Because StoreLinks::Current reads the file once per runtime, the
 * file has to be written before the first component asks for it.
 */
#include "game/rewards/store_links.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/system_language.hpp"
#include "engine/host/host_services.hpp"
#include "engine/ui/button.hpp"
#include "game/rewards/review_manager.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace game {
namespace {

using engine::GameObject;

// Content root and host data share one test folder, with the data in a subfolder.
class Links : public engine::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Resources::SetContentRoot(folder.path().string());
        host = &runtime.GetOrAddSystem<engine::HostServices>(engine::HostSettings{
            .ads = engine::AdMode::None, .dataFolder = folder.path() / "data", .headless = true});
    }
    void TearDown() override {
        // Clears the language set by a test, so that it does not carry over into the next one.
        engine::SetSystemLanguageForTests(std::nullopt);
        engine::Log::SetStderrEnabled(true);
    }
    // Pastes the values into the JSON text as they are, so they must not contain quotes or
    // backslashes. The defaults make a file that is accepted when storeHost is an https: address.
    void Write(const std::string& storeHost, const std::string& mail = "help@example.org") {
        std::ofstream(folder.path() / StoreLinks::kFileName)
            << R"({"supportMail": ")" << mail << R"(", "storeHost": ")" << storeHost
            << R"(", "packageId": "org.example.game", "developerId": "Example Works", "socialPage": "https://social.example.org/ex"})";
    }
    // Everything opened so far in this test, one address per line in the order of opening; empty
    // when nothing was opened.
    std::string Opened() { return engine::ReadBytes(host->urls().file()); }

    engine::TestFolder folder;
    engine::HostServices* host = nullptr;
};

TEST_F(Links, TheMailDraftCarriesTheEscapedSubjectAndTheDeviceLines) {
    Write("https://store.example.org");
    // French comes last on purpose: it stays in force after the loop, and the body and the mail
    // address below expect it.
    for (const auto& [language, subject] :
         {std::pair{engine::SystemLanguage::Japanese, "Kerfwellへのご意見"},
          std::pair{engine::SystemLanguage::French, "Opinions of Kerfwell"}}) {
        engine::SetSystemLanguageForTests(language);
        EXPECT_EQ(OpenStore::MailSubject(), subject);
    }
    const std::string body = OpenStore::MailBody();
    // rfind with position 0 can match at the start alone, so this is a prefix test; the lines
    // after it vary with the device.
    EXPECT_EQ(body.rfind("\n\n------------------\n\nDevice   : ", 0), 0u) << body;
    EXPECT_NE(body.find("\nOS       : "), std::string::npos);
    EXPECT_NE(body.find("\nLanguage : French\n"), std::string::npos);

    GameObject* object = engine::GameObject::Create("Mail");
    object->AddComponent<OpenStore>()->OpenMailer();
    EXPECT_EQ(Opened().rfind("mailto:help@example.org?subject=Opinions%20of%20Kerfwell&body=%0A%0A------", 0),
              0u)
        << Opened();
    EXPECT_EQ(Opened().find(' '), std::string::npos) << "spaces and line feeds reach the draft escaped";
}

// Two components open one address each, and the record keeps their order. The space in "Example
// Works" shows that the developer id is escaped.
TEST_F(Links, TheStorePageIsTheHttpsOneEvenForTheReviewRequest) {
    Write("https://store.example.org");
    GameObject* object = engine::GameObject::Create("Review");
    object->AddComponent<ReviewManager>()->RequestReview();
    object->AddComponent<OpenStore>()->OtherApp();
    EXPECT_EQ(Opened(),
              "https://store.example.org/store/apps/details?id=org.example.game&hl=ja\n"
              "https://store.example.org/store/apps/developer?id=Example%20Works\n");
}

// One case fails on the scheme of the host, the other on a mail address that brings its own '?'
// field.
TEST_F(Links, AFileWithAnAddressThatIsNotHttpsIsRefusedAndTheButtonsAreOff) {
    for (const auto& [host, mail] : {std::pair{"http://store.example.org", "help@example.org"},
                                     std::pair{"https://store.example.org", "help@example.org?cc=x@y.z"}}) {
        Write(host, mail);
        engine::LogCapture log;
        // Calls Read directly, because Current would keep the first result and miss the second
        // file.
        const StoreLinks links = StoreLinks::Read((folder.path() / StoreLinks::kFileName).string());
        EXPECT_FALSE(links.valid) << host;
        // Exactly one line, since Read returns at the first refusal.
        EXPECT_TRUE(log.lines().size() == 1 && log.lines()[0].find("buttons are off") != std::string::npos);
    }
    GameObject* object = engine::GameObject::Create("Store");
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<OpenStore>();
    // The button is off after one frame. The file on disk is still the refused one from the last
    // pass of the loop.
    Frames(1);
    EXPECT_FALSE(button->interactable());
    // Called past the disabled button, so the component itself has to hold back too.
    object->GetComponent<OpenStore>()->ReviewStore();
    EXPECT_EQ(Opened(), "") << "nothing opened";
}

// Covers the four unreserved marks, the separators of a query, a line feed and a three-byte UTF-8
// character.
TEST_F(Links, EscapingLeavesOnlyTheUnreservedCharacters) {
    EXPECT_EQ(StoreLinks::EscapeUriData("a-Z_0.9~ &?=\n\xe3\x81\x82"), "a-Z_0.9~%20%26%3F%3D%0A%E3%81%82");
}

}  // namespace
}  // namespace game
