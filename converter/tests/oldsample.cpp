/*
 * Builds a game folder from the fixture's game state and the oldwriter encoders. The in-season
 * save is written while the season game is loaded. The game is then rebuilt without a season for
 * the preseason save and the exported clubs, and all game state is freed at the end.
 */
#include "converter/tests/oldsample.h"

#include "converter/tests/oldwriter.h"
#include "testsupport/RecordFixture.h"
#include "platform/core/Files.h"

namespace {

void write(const std::string& path, const std::string& bytes) {
    // Every path here is dir plus a /data/... suffix, so cutting at the last slash gives the
    // folder to make.
    ForceDirectories(path.substr(0, path.rfind('/')));
    AtomicWriteFile(path, bytes);
}

}  // namespace

void writeoldsample(const std::string& dir, bool mixed) {
    using namespace oldwriter;
    recordfixture::game(true);
    for (auto& l : leagues) ninedaycycle(*l);
    write(dir + "/data/savedata/inseason.dat", savebytes(recordfixture::history()));
    if (mixed) write(dir + "/data/savedata/current.dat", recordfixture::saveimage());
    recordfixture::game(false);
    write(dir + "/data/vs/club.dat", vsbytes(*teams[3], "コメント"));
    const Tbmpform eightbit{.depth = 8}, fourbit{.depth = 4, .core = true};
    patternemblems(eightbit);
    write(dir + "/data/savedata/preseason.dat", savebytes(recordfixture::history(), eightbit, false));
    teams[5]->emblem = patternbitmap(fourbit, 12, 12, 5);
    write(dir + "/data/vs/club4bit.dat", vsbytes(*teams[5], "四ビットの紋章", fourbit));
    if (mixed) {
        // One member fewer leaves this club with ten.
        teams[7]->menber.pop_back();
        write(dir + "/data/vs/broken.dat", vsbytes(*teams[7], "十人"));
    }
    freegamestate();
}
