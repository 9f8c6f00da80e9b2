// Writes the seed corpus of the record fuzz target: valid images of a save slot in and
// between seasons, an exported club and a club backup.
#include <cstdio>
#include <string>

#include "testsupport/RecordFixture.h"
#include "platform/core/Files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    if (!ForceDirectories(dir)) return 1;
    using namespace recordfixture;
    game(true);
    AtomicWriteFile(dir + "/save_inseason.dat", saveimage());
    AtomicWriteFile(dir + "/vs.dat", vsfileimage(*teams[0], "なし"));
    AtomicWriteFile(dir + "/backup.dat", backupfileimage(*teams[9]));
    game(false);
    AtomicWriteFile(dir + "/save_offseason.dat", saveimage());
    freegamestate();
    return 0;
}
