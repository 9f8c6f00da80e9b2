// Replays the fuzz corpus of the record readers: every image is either read cleanly or
// refused with EGameError, never a crash or another exception.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/fuzz/record_readers.h"
#include "platform/core/Files.h"

namespace {

TEST(RecordCorpus, EveryImageIsReadOrRefused) {
    recordreaders::titlestate();
    int files = 0, clean = 0;
    for (const auto& entry : std::filesystem::directory_iterator(RECORD_CORPUS_DIR)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string bytes = ReadWholeFile(entry.path().string());
        EXPECT_NO_THROW(clean += recordreaders::readall(bytes) > 0 ? 1 : 0) << entry.path();
    }
    // The four seeds are valid images.
    EXPECT_GE(files, 4);
    EXPECT_GE(clean, 4);
    freegamestate();
}

}  // namespace
