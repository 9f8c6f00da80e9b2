// The data folder is made from the sources alone: two runs of the maker write the same
// bytes, and the build's folder holds what the present sources make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "gamedata/tests/DataFiles.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).generic_string()] = ReadWholeFile(e.path().string());
    return files;
}

fs::path Make(const std::string& name) {
    const fs::path out = fs::temp_directory_path() / ("soccer-data-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(out);
    const std::string cmd = std::string("\"") + GAMEDATA_MAKER + "\" \"" + GAMEDATA_SOURCES + "\" \"" + out.string() +
                            "\"";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return out;
}

}  // namespace

TEST(DataMaker, SameBytesEveryRunAndInTheBuild) {
    const fs::path a = Make("a"), b = Make("b");
    const auto first = Tree(a), second = Tree(b);
    fs::remove_all(a);
    fs::remove_all(b);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name;
        EXPECT_TRUE(bytes == it->second) << name << " differs between two runs";
        // The game rewrites the speed after each watched match; everything else is as made.
        if (name == "msp.dat") continue;
        EXPECT_TRUE(FileExists(DATA + name)) << "data/" << name << " is missing";
        if (FileExists(DATA + name)) {
            EXPECT_TRUE(ReadWholeFile(DATA + name) == bytes) << "data/" << name << " is stale";
        }
    }
}
