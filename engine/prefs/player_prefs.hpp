#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The persistent key-value store of integers, floats and strings. Each type has its own set of keys: "k"
// may hold an int and a string at once. Changes live in memory until Save writes the whole store to
// <data folder>/prefs.json in one atomic step. The store never fails visibly: problems are logged and
// the game goes on with what could be read.
class PlayerPrefs {
public:
    static constexpr const char* kFileName = "prefs.json";
    static constexpr const char* kKeyFileName = "prefs.key";

    // Forgets the store held before and loads the one in dataFolder, creating the folder when missing.
    // A file that cannot be used is kept aside and the store starts empty. False when the folder cannot
    // be created: the store then works in memory only and Save fails.
    static bool Open(const std::filesystem::path& dataFolder);
    // Forgets the store without saving it.
    static void Close();
    // The data folder the store was opened in; empty for a store in memory only.
    static std::filesystem::path folder();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    // Strings sealed at rest with the key in prefs.key; they share the string keys. A value that an
    // older build stored in the clear is read as it is. False, with a log line, when no key can be had.
    static bool SetProtectedString(std::string_view key, std::string_view value);
    static std::string GetProtectedString(std::string_view key, std::string_view defaultValue = "");

    // Under any of the three types.
    static bool HasKey(std::string_view key);
    // Under all three types.
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the whole store. False, with a log line, when it could not; the file saved before is then
    // left as it was. Does nothing when nothing changed since the last Save or Open.
    static bool Save();
};

}  // namespace engine
