/*
 * Exercises the key file against real files in a test folder, checking the returned state along
 * with the log lines and what is left on disk. A test first brings the path into some condition,
 * by storing a key, changing its mode, writing raw bytes or making a folder, and then loads from
 * it. Where log lines are checked, the LogCapture is created after that setup, so the setup cannot
 * add to them.
 */
#include "engine/prefs/seal_key_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "tests/support/test_folder.hpp"

namespace engine {
namespace {

class SealedKeyFile : public ::testing::Test {
protected:
    // Must stay above keyPath: members are initialised in declaration order, and keyPath is built
    // from the folder's path.
    TestFolder folder;
    std::filesystem::path keyPath = folder.path() / "prefs.key";
};

TEST_F(SealedKeyFile, NoFileMeansANewKeyMayBeMade) {
    LogCapture log;
    EXPECT_EQ(LoadSealKey(keyPath).state, SealKeyState::Missing);
    // A missing key is an ordinary state, so it must not log anything.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SealedKeyFile, StoredKeyIsOwnerOnlyAndLoadsBack) {
    SealKey key = SealKey::Generate();
    ASSERT_TRUE(StoreSealKey(keyPath, key));
    EXPECT_EQ(ModeBits(keyPath), 0600u);
    LoadedSealKey loaded = LoadSealKey(keyPath);
    // ASSERT rather than EXPECT, because the next line dereferences the key, which is empty in the
    // other states.
    ASSERT_EQ(loaded.state, SealKeyState::Loaded);
    EXPECT_EQ(loaded.key->bytes(), key.bytes());
    // A finished store must leave no temporary file beside the key.
    EXPECT_TRUE(EntriesStartingWith(folder.path(), "prefs.key.tmp-").empty());
}

TEST_F(SealedKeyFile, StoringNeverReplacesAKeyAlreadyThere) {
    SealKey first = SealKey::Generate();
    ASSERT_TRUE(StoreSealKey(keyPath, first));
    LogCapture log;
    EXPECT_FALSE(StoreSealKey(keyPath, SealKey::Generate()));
    // The refusal is logged once, and the load below shows that the first key's bytes were left
    // alone.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(LoadSealKey(keyPath).key->bytes(), first.bytes());
}

TEST_F(SealedKeyFile, KeyOpenToOthersIsTightenedAndStillUsed) {
    // 0640 opens the file to the group only and 0604 to others only, so each half of the mask is
    // tested by itself. 0600 is the control: it must load without a warning.
    const std::vector<std::pair<unsigned, std::string>> modes = {
        {0644, "0644"}, {0640, "0640"}, {0604, "0604"}, {0666, "0666"}, {0600, "0600"}};
    for (const auto& [mode, text] : modes) {
        // StoreSealKey refuses to replace a file, so the key of the previous round has to go
        // first. In the first round there is none, and remove then just returns false.
        std::filesystem::remove(keyPath);
        SealKey key = SealKey::Generate();
        ASSERT_TRUE(StoreSealKey(keyPath, key));
        std::filesystem::permissions(keyPath, static_cast<std::filesystem::perms>(mode));
        LogCapture log;
        LoadedSealKey loaded = LoadSealKey(keyPath);
        ASSERT_EQ(loaded.state, SealKeyState::Loaded) << text;
        EXPECT_EQ(loaded.key->bytes(), key.bytes()) << text;
        EXPECT_EQ(ModeBits(keyPath), 0600u) << text;
        if (mode == 0600) {
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_EQ(log.lines(), std::vector<std::string>{"key file " + keyPath.string() +
                                                            " was open to other users (mode " + text +
                                                            "); its mode is now 0600"});
        }
    }
}

TEST_F(SealedKeyFile, DamagedKeyIsKeptAsideSoANewOneCanBeMade) {
    // An empty file, then 31 and 33 bytes, the nearest wrong lengths on either side of the key
    // size. The 33-byte case shows that a longer file is not cut down to a key.
    const std::vector<std::size_t> sizes = {0, SealKey::kSize - 1, SealKey::kSize + 1};
    for (std::size_t size : sizes) {
        std::string damaged(size, 'd');
        WriteBytes(keyPath, damaged);
        std::filesystem::permissions(keyPath, std::filesystem::perms(0600));
        LogCapture log;
        EXPECT_EQ(LoadSealKey(keyPath).state, SealKeyState::Missing) << size;
        EXPECT_FALSE(std::filesystem::exists(keyPath)) << size;
        std::vector<std::filesystem::path> kept = EntriesStartingWith(folder.path(), "prefs.key.corrupt-");
        // Exactly one match also guards the kept[0] accesses below.
        ASSERT_EQ(kept.size(), 1u) << size;
        EXPECT_EQ(ReadBytes(kept[0]), damaged);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"key file " + keyPath.string() + " is damaged (" +
                                                        std::to_string(size) + " bytes, not 32); kept as " +
                                                        kept[0].string() +
                                                        ", values sealed with it can no longer be read"});
        // Without this the next round would find two kept files and fail the size check above.
        std::filesystem::remove(kept[0]);
    }
}

TEST_F(SealedKeyFile, FolderInPlaceOfTheKeyIsUnusable) {
    // Opening a folder for reading succeeds, so this reaches the regular-file check, not the open
    // error. The path stays occupied, hence Unusable and not Missing.
    std::filesystem::create_directory(keyPath);
    LogCapture log;
    EXPECT_EQ(LoadSealKey(keyPath).state, SealKeyState::Unusable);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"key file " + keyPath.string() +
                                                    " is not a regular file; protected preferences cannot be "
                                                    "read or written"});
}

}  // namespace
}  // namespace engine
