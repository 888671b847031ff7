/*
 * Drives the preferences store against real files in a test folder and compares values, file
 * contents and exact log lines. Most tests use a fixture that opens the store before the test and
 * closes it afterwards. A test that plants a file of its own closes the store first and opens it
 * again, because files are read on opening. Broken files share one parameterised test, and a
 * forked child killed while saving shows that a save is all or nothing. A log capture starts just
 * before the step whose lines are compared, so that lines from the setup do not count.
 */
#include "engine/prefs/player_prefs.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "tests/support/runtime_fixture.hpp"
#include "tests/support/test_folder.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// GoogleTest names a suite after its fixture, so the aliases further down let several suites share
// this one.
class PrefsInFolder : public engine::RuntimeTest {
protected:
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(folder.path())); }
    void TearDown() override { PlayerPrefs::Close(); }

    // Closing drops the values held in memory, so whatever a test reads afterwards came from the
    // disk.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    }
    fs::path File() const { return folder.path() / "prefs.json"; }
    fs::path KeyFile() const { return folder.path() / "prefs.key"; }
    // Parses the file on disk, not the store in memory, so it shows what the last Save wrote.
    // Parsing throws on broken JSON, which fails the test.
    Json Document() const { return Json::parse(ReadBytes(File())); }

    // Destroyed after TearDown has run, so the store is closed while the folder object still
    // exists.
    TestFolder folder;
};

using PlayerPrefsRoundTrip = PrefsInFolder;

// One save and one reopening cover the three types, their edge values and a sealed string.
TEST_F(PlayerPrefsRoundTrip, EveryTypeAndProtectedValuesSurviveSaveAndOpen) {
    PlayerPrefs::SetInt("CoinsAmount", 42);
    // The two ends of the int range must pass the range check made on loading, which turns away
    // anything beyond them.
    PlayerPrefs::SetInt("lowest", INT_MIN);
    PlayerPrefs::SetInt("highest", INT_MAX);
    PlayerPrefs::SetFloat("scrpllRectX_Grid", -123.25f);
    // 0.1 has no exact binary form, so the number written to the file must be precise enough to
    // give back the same float. The check below uses exact equality on purpose.
    PlayerPrefs::SetFloat("tenth", 0.1f);
    PlayerPrefs::SetString("preStageIndex", "17");
    PlayerPrefs::SetString("log", "ログインに成功！");
    // An empty string is a value, not an absence. Reading it back with the default "absent" tells
    // the two apart.
    PlayerPrefs::SetString("blank", "");
    // The same key goes in as an int and as a string, and neither may replace the other.
    PlayerPrefs::SetInt("both", 7);
    PlayerPrefs::SetString("both", "seven");
    ASSERT_TRUE(PlayerPrefs::SetProtectedString("user_PASS", "k3y9pass"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();

    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), 42);
    EXPECT_EQ(PlayerPrefs::GetInt("lowest"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("highest"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetFloat("scrpllRectX_Grid"), -123.25f);
    EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("preStageIndex"), "17");
    EXPECT_EQ(PlayerPrefs::GetString("log"), "ログインに成功！");
    EXPECT_TRUE(PlayerPrefs::HasKey("blank"));
    EXPECT_EQ(PlayerPrefs::GetString("blank", "absent"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("both"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("both"), "seven");
    // "both" has no float, so the default comes back: a getter does not turn to the other types or
    // convert their values.
    EXPECT_EQ(PlayerPrefs::GetFloat("both", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetProtectedString("user_PASS"), "k3y9pass");
    EXPECT_EQ(PlayerPrefs::GetInt("remainHint", 1), 1);
}

// Each deletion is saved and reopened, since a deletion that did not mark the store as changed
// would make Save skip the write and bring the key back.
TEST_F(PlayerPrefsRoundTrip, DeletionsSurviveSaveAndOpen) {
    // The key exists under all three types, so a DeleteKey that stopped at its first hit would
    // leave HasKey true.
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::SetFloat("gone", 1);
    PlayerPrefs::SetString("gone", "1");
    PlayerPrefs::SetInt("kept", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 2);

    // "kept" is still in the file at this point, so the last check fails unless DeleteAll leads to
    // a new write.
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
}

// Covers both kinds of unsaved change: a new key, which must vanish, and a new value for a saved
// key, which must fall back from 2 to 1.
TEST_F(PlayerPrefsRoundTrip, ReopeningForgetsWhatWasNotSaved) {
    PlayerPrefs::SetInt("saved", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("unsaved", 1);
    PlayerPrefs::SetInt("saved", 2);
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
}

using PlayerPrefsFile = PrefsInFolder;

TEST_F(PlayerPrefsFile, HoldsOneObjectPerTypeFromKeyToValue) {
    PlayerPrefs::SetInt("status1", 2);
    // 2.5 is exact in binary, so the float in the file equals the number in the expected document.
    PlayerPrefs::SetFloat("scrpllRectX_Grid", 2.5f);
    PlayerPrefs::SetString("signData", "2026-12-01 10:00:00");
    ASSERT_TRUE(PlayerPrefs::Save());
    // Comparing parsed documents makes spacing and the order of members irrelevant; names, types
    // and values must match exactly, with no extra members.
    EXPECT_EQ(Document(), Json::parse(R"({"int": {"status1": 2}, "float": {"scrpllRectX_Grid": 2.5},
                                          "string": {"signData": "2026-12-01 10:00:00"}})"));
}

// A wrong entry costs only itself: its neighbours in the same section load, and the file is not
// set aside.
TEST_F(PlayerPrefsFile, EntriesOfTheWrongTypeAreSkippedAndTheRestKept) {
    PlayerPrefs::Close();
    // Each bad entry breaks the rule of its own section: 5000000000 is above INT_MAX (2147483647),
    // 1.5 is not whole, and 1e300 fits a double but not a float, which ends near 3.4e38.
    WriteBytes(File(), R"({
        "int": {"good": 3, "word": "three", "half": 1.5, "huge": 5000000000, "flag": true},
        "float": {"good": 0.5, "whole": 2, "list": [1], "vast": 1e300},
        "string": {"good": "yes", "number": 5, "nothing": null}
    })");
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("good"), 0.5f);
    // A whole number in the file is accepted as a float; only the range and being a number matter
    // there.
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("good"), "yes");
    for (const char* key : {"word", "half", "huge", "flag", "list", "vast", "number", "nothing"}) {
        // HasKey looks under the three types, so this also shows that a rejected value did not
        // land in another map.
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    }
    const std::string prefix = "preferences file " + File().string() + ": ";
    // The lines come section by section and by key name within a section, not in file order:
    // "word" precedes "half" in the file but follows it here.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  prefix + "int \"flag\" holds true, not a whole number in the int range; skipped",
                  prefix + "int \"half\" holds 1.5, not a whole number in the int range; skipped",
                  prefix + "int \"huge\" holds 5000000000, not a whole number in the int range; skipped",
                  prefix + "int \"word\" holds \"three\", not a whole number in the int range; skipped",
                  prefix + "float \"list\" holds [1], not a number in the float range; skipped",
                  prefix + "float \"vast\" holds 1e+300, not a number in the float range; skipped",
                  prefix + "string \"nothing\" holds null, not a string; skipped",
                  prefix + "string \"number\" holds 5, not a string; skipped",
              }));
}

using PlayerPrefsProtected = PrefsInFolder;

TEST_F(PlayerPrefsProtected, ValueIsNotInTheFileInTheClear) {
    ASSERT_TRUE(PlayerPrefs::SetProtectedString("user_PASS", "k3y9pass"));
    ASSERT_TRUE(PlayerPrefs::Save());
    // Searches the raw bytes, so the plain text would be found anywhere in the file. The prefix
    // check below then proves that the value was stored at all.
    EXPECT_EQ(ReadBytes(File()).find("k3y9pass"), std::string::npos);
    std::string stored = Document()["string"]["user_PASS"];
    EXPECT_TRUE(stored.starts_with("sealed:v1:")) << stored;
}

TEST_F(PlayerPrefsProtected, EachWriteIsSealedAfresh) {
    ASSERT_TRUE(PlayerPrefs::SetProtectedString("user_PASS", "k3y9pass"));
    // GetString returns the stored text without unsealing it, which lets the test compare the two
    // sealed forms.
    std::string first = PlayerPrefs::GetString("user_PASS");
    ASSERT_TRUE(PlayerPrefs::SetProtectedString("user_PASS", "k3y9pass"));
    EXPECT_NE(PlayerPrefs::GetString("user_PASS"), first);
}

// The value has no seal prefix, so it is returned as stored and needs no key; no key file exists
// here.
TEST_F(PlayerPrefsProtected, ValueStoredInTheClearByAnOlderBuildIsRead) {
    PlayerPrefs::Close();
    WriteBytes(File(), R"({"int": {}, "float": {}, "string": {"user_PASS": "legacy01"}})");
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetProtectedString("user_PASS"), "legacy01");
}

// No Save is called: the first protected value alone must bring the key file into being, and Open
// must not.
TEST_F(PlayerPrefsProtected, KeyFileIsMadeOwnerOnlyBeforeTheFirstSave) {
    EXPECT_FALSE(fs::exists(KeyFile()));
    ASSERT_TRUE(PlayerPrefs::SetProtectedString("user_PASS", "k3y9pass"));
    ASSERT_TRUE(fs::exists(KeyFile()));
    EXPECT_EQ(ModeBits(KeyFile()), 0600u);
}

TEST_F(PlayerPrefsProtected, KeyOpenToOthersIsTightenedAndItsValuesStillRead) {
    ASSERT_TRUE(PlayerPrefs::SetProtectedString("user_PASS", "k3y9pass"));
    ASSERT_TRUE(PlayerPrefs::Save());
    // The mode is looked at when the key is loaded, so the store has to be opened again after the
    // change.
    PlayerPrefs::Close();
    fs::permissions(KeyFile(), fs::perms(0644));
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    // This must be the sole line: the key is tightened and still used, not rejected.
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"key file " + KeyFile().string() +
                                       " was open to other users (mode 0644); its mode is now 0600"});
    EXPECT_EQ(ModeBits(KeyFile()), 0600u);
    EXPECT_EQ(PlayerPrefs::GetProtectedString("user_PASS"), "k3y9pass");
}

// A missing key differs from an unusable one: the old value is lost, but a new key may be made.
TEST_F(PlayerPrefsProtected, ValueWhoseKeyIsLostReadsAsAbsentAndCanBeWrittenAgain) {
    ASSERT_TRUE(PlayerPrefs::SetProtectedString("user_PASS", "k3y9pass"));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    fs::remove(KeyFile());
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    // Starts after Open, so the only line expected is the one from reading the value.
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetProtectedString("user_PASS", "none"), "none");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"protected preference \"user_PASS\" cannot be unsealed "
                                                    "with the key at hand; read as absent"});

    // This makes a new key and replaces the sealed text that nothing can open any more.
    ASSERT_TRUE(PlayerPrefs::SetProtectedString("user_PASS", "n3wpass0"));
    ASSERT_TRUE(PlayerPrefs::Save());
    // The new key must have reached the disk for the value to be readable after this.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetProtectedString("user_PASS"), "n3wpass0");
}

TEST_F(PlayerPrefsProtected, NothingIsStoredWhenTheKeyCannotBeUsed) {
    PlayerPrefs::Close();
    // A directory in place of the key file cannot be read as a key even by root, whom permission
    // bits would not stop.
    fs::create_directory(KeyFile());
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    // Plain and protected strings share their keys, so the old value still being there shows that
    // the refused call changed nothing.
    PlayerPrefs::SetString("user_PASS", "old");
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::SetProtectedString("user_PASS", "k3y9pass"));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"protected preference \"user_PASS\" not stored: no usable key"});
    EXPECT_EQ(PlayerPrefs::GetString("user_PASS"), "old");
}

// One case of a file that must be rejected as a whole. The name becomes part of the test name, so
// it may hold only letters, digits and underscores, and the problem is the middle part of the
// expected log line.
struct BrokenFile {
    const char* name;
    // A std::string with its own length, so that a case can contain zero bytes.
    std::string bytes;
    std::string problem;
};

class PlayerPrefsBrokenFile : public PrefsInFolder, public ::testing::WithParamInterface<BrokenFile> {};

// Follows a broken file through its whole course: rejected on opening, kept unaltered, then
// replaced by a store that works as usual.
TEST_P(PlayerPrefsBrokenFile, LoadsEmptyIsKeptAsideAndLogged) {
    PlayerPrefs::Close();
    const BrokenFile& broken = GetParam();
    WriteBytes(File(), broken.bytes);
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    // Some of the cases hold a readable "a", which must not be picked out of a file that is
    // rejected as a whole.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));

    std::vector<fs::path> kept = EntriesStartingWith(folder.path(), "prefs.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    // The copy must match byte for byte, as it is there for recovery by hand.
    EXPECT_EQ(ReadBytes(kept[0]), broken.bytes);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"preferences file " + File().string() + " " +
                                                    broken.problem + "; kept as " + kept[0].string() +
                                                    ", starting with empty preferences"});

    // Saving afterwards must write a new prefs.json and leave the kept copy alone.
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadBytes(kept[0]), broken.bytes);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

// The truncated case is 28 bytes long, so its error is reported at byte 29, just past the end. The
// binary case gives its length, 8, because a zero byte would end it early, and its literal is
// split so that the E is not read as part of the hex escape. 1e400 and -2e308 exceed even a
// double, so the parser itself fails and the whole file is set aside, unlike the 1e300 above,
// which is skipped alone.
INSTANTIATE_TEST_SUITE_P(
    PlayerPrefsCorruption, PlayerPrefsBrokenFile,
    ::testing::Values(BrokenFile{"TruncatedJson", R"({"int": {"a": 1}, "float": {)",
                                 "is not valid JSON (parse error at byte 29)"},
                      BrokenFile{"BinaryGarbage",
                                 std::string("\x7f"
                                             "ELF\0\x01\xff\xfe",
                                             8),
                                 "is not valid JSON (parse error at byte 1)"},
                      BrokenFile{"EmptyFile", "", "is empty"},
                      BrokenFile{"IntBeyondADouble", R"({"int": {"a": 1e400}})",
                                 "is not valid JSON ([json.exception.out_of_range.406] number overflow "
                                 "parsing '1e400')"},
                      BrokenFile{"FloatBeyondADouble", R"({"float": {"a": -2e308}})",
                                 "is not valid JSON ([json.exception.out_of_range.406] number overflow "
                                 "parsing '-2e308')"},
                      BrokenFile{"TopLevelArray", R"([{"int": {"a": 1}}])", "is not a JSON object"},
                      BrokenFile{"IntIsAnArray", R"({"int": [1], "float": {}, "string": {}})",
                                 "has a member \"int\" that is not an object"},
                      BrokenFile{"StringIsANumber", R"({"int": {"a": 1}, "string": 5})",
                                 "has a member \"string\" that is not an object"}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

using PlayerPrefsBrokenFiles = PrefsInFolder;

// The three files are planted in quick succession, so their time stamps can be equal and the
// counter must keep the names apart.
TEST_F(PlayerPrefsBrokenFiles, EachIsKeptUnderANameOfItsOwn) {
    const std::vector<std::string> contents = {"{broken", "[]", "{also broken"};
    for (const std::string& content : contents) {
        PlayerPrefs::Close();
        WriteBytes(File(), content);
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    }
    std::vector<std::string> kept;
    for (const fs::path& path : EntriesStartingWith(folder.path(), "prefs.json.corrupt-")) {
        kept.push_back(ReadBytes(path));
    }
    // Sorted because the order of the copies is not the point. By byte value "[" comes before "{",
    // and "{a" before "{b", which gives the order expected below.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"[]", "{also broken", "{broken"}));
}

// Well-formed but far beyond anything the game writes: the whitespace after the object is valid JSON.
TEST_F(PlayerPrefsBrokenFiles, AnOversizedFileIsKeptAsideUnread) {
    PlayerPrefs::Close();
    const std::string document = R"({"int": {"a": 1}})";
    // The object takes 17 bytes and the spaces 8388592, together 8388609: one byte over the limit
    // of 8388608.
    const std::string bytes = document + std::string((8u << 20) + 1 - document.size(), ' ');
    WriteBytes(File(), bytes);
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    // The document is valid, so "a" would be there if the file had been parsed.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    std::vector<fs::path> kept = EntriesStartingWith(folder.path(), "prefs.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(fs::file_size(kept[0]), bytes.size());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"preferences file " + File().string() +
                                                    " is larger than the 8 MiB a preferences file can hold; "
                                                    "kept as " +
                                                    kept[0].string() + ", starting with empty preferences"});
}

// The counterpart to the test above: padded to exactly 8388608 bytes, the file must load, as only
// a larger one is refused.
TEST_F(PlayerPrefsBrokenFiles, AFileAtTheLargestSizeIsRead) {
    PlayerPrefs::Close();
    const std::string document = R"({"int": {"a": 1}})";
    WriteBytes(File(), document + std::string((8u << 20) - document.size(), ' '));
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsBrokenFiles, ReadFailureIsKeptAsideToo) {
    PlayerPrefs::Close();
    // A directory can be opened but not read, for root as well, so this reaches the read error
    // without relying on permissions.
    fs::create_directory(File());
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    std::vector<fs::path> kept = EntriesStartingWith(folder.path(), "prefs.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    // Renaming works on a directory too, so even this is moved and not deleted.
    EXPECT_TRUE(fs::is_directory(kept[0]));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"preferences file " + File().string() +
                                                    " cannot be read (Is a directory); kept as " +
                                                    kept[0].string() + ", starting with empty preferences"});
    // With the directory gone, the name is free and a normal save succeeds.
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
}

// Does not open the store, because these tests choose the folder themselves or leave it out.
// Closing a store that was not opened merely resets its state.
class PlayerPrefsFolder : public engine::RuntimeTest {
protected:
    void TearDown() override { PlayerPrefs::Close(); }
    TestFolder folder;
};

TEST_F(PlayerPrefsFolder, MissingFolderIsCreated) {
    // Several levels are missing, so creating just the last one would fail.
    fs::path nested = folder.path() / "a" / "b" / "kerfwell";
    ASSERT_TRUE(PlayerPrefs::Open(nested));
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::is_regular_file(nested / "prefs.json"));
}

TEST_F(PlayerPrefsFolder, FolderThatCannotBeCreatedKeepsTheStoreInMemory) {
    // A plain file as the parent makes creating the folder fail with "Not a directory" for any
    // user, root included.
    WriteBytes(folder.path() / "file", "");
    fs::path impossible = folder.path() / "file" / "sub";
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open(impossible));
    // The value must still be readable after the failed save, which shows that the store goes on
    // working in memory.
    PlayerPrefs::SetInt("CoinsAmount", 5);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), 5);
    // Two lines, because Save tries to create the folder again and reports its own failure.
    EXPECT_EQ(
        log.lines(),
        (std::vector<std::string>{
            "preferences folder " + impossible.string() +
                " cannot be created (Not a directory); preferences are kept in memory only",
            "preferences not saved: folder " + impossible.string() + " cannot be created (Not a directory)",
        }));
}

// An unwritable folder does not make Open fail: the saved value loads, and only the later Save
// reports failure.
TEST_F(PlayerPrefsFolder, ReadOnlyFolderLosesNothingAlreadySaved) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    PlayerPrefs::SetInt("CoinsAmount", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    const std::string saved = ReadBytes(folder.path() / "prefs.json");
    // Mode 0500 lets the owner list and enter the folder but not create files in it, and an atomic
    // write needs a new temporary file there.
    fs::permissions(folder.path(), fs::perms(0500));
    // Root passes this check whatever the mode, and the save below would then succeed, so the test
    // is skipped.
    if (::access(folder.path().c_str(), W_OK) == 0) {
        GTEST_SKIP() << "this user writes to read-only folders (root); "
                        "FolderThatCannotBeCreatedKeepsTheStoreInMemory covers the failure";
    }
    LogCapture log;
    EXPECT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("CoinsAmount"), 5);
    PlayerPrefs::SetInt("CoinsAmount", 6);
    EXPECT_FALSE(PlayerPrefs::Save());
    // The file must still hold the bytes of the first save, with 5 and not 6.
    EXPECT_EQ(ReadBytes(folder.path() / "prefs.json"), saved);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "preferences folder " + folder.path().string() +
                                   " is not writable (Permission denied); changes cannot be saved",
                               "preferences not saved to " + (folder.path() / "prefs.json").string() +
                                   ": cannot create a temporary file in " + folder.path().string() +
                                   " (Permission denied)",
                           }));
}

// Open is not called at all, so the folder is empty. Save must refuse, as it would otherwise write
// to the working directory.
TEST_F(PlayerPrefsFolder, SaveWithoutAFolderFails) {
    PlayerPrefs::SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"preferences not saved: no data folder is open"});
}

// Every generation rewrites all keys, so a file mixing two generations, or cut short, is caught.
constexpr int kKilledStoreKeys = 2000;

std::string KeyOf(int index) {
    std::string key = "k";
    key += std::to_string(index);
    return key;
}

// ValueOf(3) is "3:" followed by 100 times "v". Over 2000 keys that makes a file of more than 200
// kB, so a save takes long enough to be interrupted.
std::string ValueOf(int generation) {
    return std::to_string(generation) + ":" + std::string(100, 'v');
}

// The number is saved along with the strings, so the file itself tells the reader which value to
// expect under the other keys.
void WriteGeneration(int generation) {
    const std::string value = ValueOf(generation);
    for (int i = 0; i < kKilledStoreKeys; ++i) PlayerPrefs::SetString(KeyOf(i), value);
    PlayerPrefs::SetInt("generation", generation);
}

// Runs in the forked child. The loop has no end, so the child cannot return into the test runner
// and go through the remaining tests a second time.
[[noreturn]] void SaveForeverThenSignal(const fs::path& folder, int readyFd) {
    Log::SetStderrEnabled(false);
    PlayerPrefs::Open(folder);
    for (int generation = 1;; ++generation) {
        WriteGeneration(generation);
        PlayerPrefs::Save();
        // Signals once, after the first save has returned, so that the parent does not kill the
        // child before generation 1 has been saved.
        if (generation == 1) {
            char ready = 1;
            (void)!::write(readyFd, &ready, 1);
        }
    }
}

using PlayerPrefsAtomicSave = PrefsInFolder;

TEST_F(PlayerPrefsAtomicSave, KilledWhileSavingLeavesTheOldOrANewCompleteStore) {
    WriteGeneration(0);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Closed before the fork, so the child starts with an empty store and opens the folder on its
    // own.
    PlayerPrefs::Close();
    // Kill moments spread over a few saves; fixed so that a failure can be replayed.
    const std::vector<int> delaysMicroseconds = {0, 700, 2300, 5100, 9700, 16300};
    for (int delay : delaysMicroseconds) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForeverThenSignal(folder.path(), ready[1]);
        char byte = 0;
        // Blocks until the child has saved generation 1. The delay is counted from here, not from
        // the fork, whose start-up time varies.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::usleep(static_cast<useconds_t>(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        // Confirms that the child died from the signal while still in its loop, and did not end
        // early by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
        // Setting a file aside or skipping an entry would log a line, so silence means that the
        // file was read whole.
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        int generation = PlayerPrefs::GetInt("generation", -1);
        // Generation 0 or the default -1 would mean that the save reported as finished was lost.
        ASSERT_GE(generation, 1) << "after " << delay << " us";
        const std::string expected = ValueOf(generation);
        int mismatches = 0;
        // A comparison adds 0 or 1, so this counts the wrong keys and the failure is reported
        // once, not up to 2000 times.
        for (int i = 0; i < kKilledStoreKeys; ++i) mismatches += PlayerPrefs::GetString(KeyOf(i)) != expected;
        EXPECT_EQ(mismatches, 0) << "after " << delay << " us";
        // A kill in mid-write may leave a temporary file; the Open above must have removed it.
        EXPECT_TRUE(EntriesStartingWith(folder.path(), "prefs.json.tmp-").empty());
        EXPECT_TRUE(EntriesStartingWith(folder.path(), "prefs.json.corrupt-").empty());
        PlayerPrefs::Close();
    }
}

}  // namespace
}  // namespace engine
