/*
 * Checks which folder defaultDataDir() picks from XDG_DATA_HOME and HOME. An absolute data home
 * wins; an unset, empty or relative one gives way to .local/share below the home folder, and
 * without a usable home the current folder is taken.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/prefs/DataDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Puts an environment variable back as it was when the test ends.
class SavedVariable {
  public:
    // Copies the value, because later setenv calls may invalidate what getenv returned. An unset
    // variable stays none, which the destructor turns back into unset, not into an empty text. The
    // name is kept as a pointer and must outlive this object.
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name))
            saved_ = value;
    }
    ~SavedVariable() { set(saved_); }
    void set(const std::optional<std::string>& value) const {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

struct DataDirCase {
    const char* name;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::optional<fs::path> expected;  // none: the current folder
};

TEST(DataDirTest, FollowsTheUsersDataFolder) {
    SavedVariable xdgDataHome("XDG_DATA_HOME");
    SavedVariable home("HOME");
    const DataDirCase cases[] = {
        {"data home set", "/srv/data", "/home/ana", fs::path("/srv/data/animal-park-builder")},
        {"data home unset", std::nullopt, "/home/ana",
         fs::path("/home/ana/.local/share/animal-park-builder")},
        {"data home empty", "", "/home/ana",
         fs::path("/home/ana/.local/share/animal-park-builder")},
        {"data home relative", "data", "/home/ana",
         fs::path("/home/ana/.local/share/animal-park-builder")},
        {"no home either", std::nullopt, std::nullopt, std::nullopt},
        {"home empty", std::nullopt, "", std::nullopt},
    };
    for (const DataDirCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set or cleared for each case, so nothing carries over from the one
        // before.
        xdgDataHome.set(c.xdgDataHome);
        home.set(c.home);
        EXPECT_EQ(defaultDataDir(), c.expected.value_or(fs::current_path()));
    }
}

}  // namespace
}  // namespace engine
