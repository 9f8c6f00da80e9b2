// Reads save slots and exported clubs with the game's own readers, for the end-to-end
// tests: `checkfiles save FILE...` or `checkfiles vs FILE...`. Prints one line per file
// (season, whether a season runs and its matchday for a slot; the club name for an
// exported club) and exits with 1 when any file is refused.
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "model/Ustate.h"

namespace {

bool readall(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "save") != 0 && std::strcmp(argv[1], "vs") != 0)) {
        std::fprintf(stderr, "usage: checkfiles save|vs FILE...\n");
        return 2;
    }
    const bool slot = std::strcmp(argv[1], "save") == 0;
    // As at the title window, where the game loads: 20 clubs (placeholders here, no name
    // lists read) and a fresh season manager, whose division lists the asking values use.
    for (int i = 0; i < teamcount; ++i) teams[i] = std::make_unique<Tteam>(i);
    leaguekanri = std::make_unique<Tleaguekanri>();
    int refused = 0;
    for (int i = 2; i < argc; ++i) {
        std::string bytes;
        if (!readall(argv[i], bytes)) {
            std::printf("%s: cannot be read\n", argv[i]);
            ++refused;
            continue;
        }
        try {
            if (slot) {
                Tsavegame game = readsavefile(bytes);
                std::printf("%s: season=%d inseason=%d day=%d history=%zu\n", argv[i],
                            static_cast<int>(game.leaguekanri->season), game.leagues[0] ? 1 : 0,
                            game.leagues[0] ? static_cast<int>(game.leagues[0]->day) : -1, game.history.size());
            } else {
                Tvsclub club = readvsfile(bytes, 1);
                std::printf("%s: club=%s members=%zu\n", argv[i], club.team->name.c_str(), club.team->menber.size());
            }
        } catch (const std::exception& e) {
            std::printf("%s: refused: %s\n", argv[i], e.what());
            ++refused;
        }
    }
    freegamestate();
    return refused ? 1 : 0;
}
