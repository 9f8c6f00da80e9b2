// Replays the fuzz corpus of the previous-layout readers: every image is converted or left
// as it was, and nothing escapes the converter.
#include <gtest/gtest.h>

#include <filesystem>

#include "converter/tests/gamefolder.h"
#include "model/fuzz/old_readers.h"

namespace {

TEST(OldCorpus, EveryImageIsConvertedOrLeftAsItWas) {
    std::vector<std::string> images;
    for (const auto& entry : std::filesystem::directory_iterator(OLD_CORPUS_DIR))
        if (entry.is_regular_file()) images.push_back(ReadWholeFile(entry.path().string()));
    Tgamefolder folder;
    oldreaders::placeholders();
    int converted = 0;
    for (const std::string& bytes : images) EXPECT_NO_THROW(converted += oldreaders::convertboth(bytes));
    // The seeds: two saves and two clubs that convert, and a club of ten members that does not.
    EXPECT_GE(images.size(), 5u);
    EXPECT_EQ(converted, 4);
    freegamestate();
}

}  // namespace
