/*
 * Runs the command against a real database of each store kind and checks exit code, output and
 * error text, then opens the store separately to see what was really changed. Each test starts
 * from the one released stage that SetUp creates, with one report on it.
 */
#include "backend/server/moderation_command.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "backend/store/store.hpp"
#include "backend/testing/test_database.hpp"

namespace backend::server {
namespace {

using backend::testing::TestDatabase;

class ModerationCommandTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so database_ is not used while
        // null.
        if (!TestDatabase::Available(GetParam())) GTEST_SKIP() << "KERFWELL_TEST_POSTGRES is not set";
        database_ = std::make_unique<TestDatabase>(GetParam());
        // This store is local, so it is closed before the command under test opens its own.
        auto store = store::Store::Open(database_->url(), 1);
        const store::User alice = *store->CreateUser("alice", "hash", 1);
        const store::User bob = *store->CreateUser("bob", "hash", 2);
        // The tab in the title goes straight into the store, past the checks at the HTTP edge, to
        // show that the list still prints one field: "Rude title".
        stage_ =
            store->CreateReleasedStage(alice.objectId, {"Alice", "Rude\ttitle", "[]", 3}, {3, 400, "[]"}, 3)
                .objectId;
        // The time is 2025-12-25T22:00:00Z, which the list test expects as the newest report.
        store->ReportStage(stage_, bob.objectId, "offensive", 1'766'700'000'000);
    }

    // Empties both streams first, so that expectations see the output of this call alone.
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        args.insert(args.begin(), {"--db", database_->url()});
        return RunModerationCommand(args, "", out_, err_);
    }

    std::unique_ptr<TestDatabase> database_;
    std::string stage_;
    std::ostringstream out_, err_;
};

TEST_P(ModerationCommandTest, ListsHidesAndRestoresWithExitCodesAScriptCanUse) {
    ASSERT_EQ(Run({"list"}), kModerationDone) << err_.str();
    EXPECT_EQ(out_.str(),
              "ID\ttitle\tauthor\treports\tnewest\tstate\n" + stage_ +
                  "\tRude title\tAlice (alice)\toffensive 1\t2025-12-25T22:00:00.000Z\tvisible\n");

    EXPECT_EQ(Run({"hide", stage_, "--reason", "insults in the title"}), kModerationDone);
    EXPECT_EQ(out_.str(), "stage " + stage_ + " hidden: insults in the title\n");
    // The same reason again changes nothing, yet still exits with 0; only the text differs.
    EXPECT_EQ(Run({"hide", stage_, "--reason", "insults in the title"}), kModerationDone);
    EXPECT_NE(out_.str().find("already hidden"), std::string::npos);
    ASSERT_EQ(Run({"list"}), kModerationDone);
    // The time of hiding comes from the clock, so only the text around it is compared.
    EXPECT_NE(out_.str().find("\thidden since "), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find(": insults in the title\n"), std::string::npos) << out_.str();
    EXPECT_TRUE(store::Store::Open(database_->url(), 1)->StageById(stage_)->hidden);

    EXPECT_EQ(Run({"restore", stage_}), kModerationDone);
    EXPECT_EQ(out_.str(), "stage " + stage_ + " restored\n");
    EXPECT_EQ(Run({"restore", stage_}), kModerationDone);
    EXPECT_EQ(out_.str(), "stage " + stage_ + " was not hidden\n");
    EXPECT_FALSE(store::Store::Open(database_->url(), 1)->StageById(stage_)->hidden);
}

TEST_P(ModerationCommandTest, AnUnknownStageOrABadCommandLineFailsWithAMessageAndChangesNothing) {
    struct Case {
        std::vector<std::string> args;
        int exit;
    };
    // The first two cases reach the store and find no stage; the quoted id would match every row
    // if it were pasted into SQL as text. The others are refused before a store is opened, among
    // them a reason of 201 characters, one over the limit.
    for (const Case& c : {Case{{"hide", "NoSuchStage00000", "--reason", "spam"}, kNoSuchStage},
                          {{"restore", "x' OR '1'='1"}, kNoSuchStage},
                          {{"hide", stage_}, kBadCommandLine},
                          {{"hide", stage_, "--reason", ""}, kBadCommandLine},
                          {{"hide", stage_, "--reason", "line\nbreak"}, kBadCommandLine},
                          {{"hide", stage_, "--reason", std::string(201, 'r')}, kBadCommandLine},
                          {{"hide", stage_, "--reason"}, kBadCommandLine},
                          {{"restore"}, kBadCommandLine},
                          {{"list", "everything"}, kBadCommandLine},
                          {{"delete", stage_}, kBadCommandLine},
                          {{"list", "--force"}, kBadCommandLine},
                          {{}, kBadCommandLine}}) {
        EXPECT_EQ(Run(c.args), c.exit) << ::testing::PrintToString(c.args);
        EXPECT_FALSE(err_.str().empty()) << ::testing::PrintToString(c.args);
    }
    EXPECT_FALSE(store::Store::Open(database_->url(), 1)->StageById(stage_)->hidden);
    // Nothing is expected to listen on this port, so opening the store fails and the exception
    // becomes exit code 3.
    EXPECT_EQ(RunModerationCommand({"--db", "postgresql://127.0.0.1:1/none", "list"}, "", out_, err_),
              kModerationStoreFailed);
}

// The parameter itself names each instance; gtest takes only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(Stores, ModerationCommandTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace backend::server
