/*
 * Checks the order in which the data folder is chosen by running a table of cases against
 * controlled environment variables. HOME stays fixed for the whole test, while XDG_DATA_HOME is
 * set or cleared for each case. A scoped guard restores both, so the outcome does not depend on
 * the machine and later tests see the old values.
 */
#include "engine/prefs/data_folder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Sets or clears an environment variable for one test and puts the old value back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        // The value is copied because changing the variable can invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(old_); }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, ResolvesOverrideThenXdgThenHome) {
    struct Case {
        const char* name;
        std::string folderName;
        std::string overrideDir;
        // No value means unset, which differs from set but empty; both should fall through to
        // HOME.
        std::optional<std::string> xdgDataHome;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"override wins", "puzzle", "/srv/play", "/xdg", "/srv/play"},
        {"relative override kept as given", "puzzle", "saves", "/xdg", "saves"},
        {"xdg", "puzzle", "", "/xdg", "/xdg/puzzle"},
        {"xdg, another program", "sketchbook", "", "/xdg", "/xdg/sketchbook"},
        {"xdg unset", "puzzle", "", std::nullopt, "/home/player/.local/share/puzzle"},
        {"xdg empty", "puzzle", "", "", "/home/player/.local/share/puzzle"},
        {"xdg relative is invalid", "puzzle", "", "data", "/home/player/.local/share/puzzle"},
        {"home, another program", "sketchbook", "", std::nullopt, "/home/player/.local/share/sketchbook"},
    };
    ScopedEnvironment home("HOME", "/home/player");
    for (const Case& c : cases) {
        // Built anew for each case and undone at the end of the pass, so no case inherits the
        // previous setting.
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(DataFolder::Resolve(c.folderName, c.overrideDir), std::filesystem::path(c.expected))
            << c.name;
    }
}

}  // namespace
}  // namespace engine
