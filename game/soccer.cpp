// The program entry of the game.
#include <cstdio>
#include <cstdlib>

#include "game/Fstartup.h"
#include "platform/core/Files.h"
#include "platform/ui/Forms.h"

namespace {

bool HasDisplay() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* s = std::getenv(v);
        if (s && *s) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Without one the window system would abort with a long report of its own.
    if (!HasDisplay()) {
        std::fprintf(stderr, "soccer: no display found (DISPLAY is not set); start it from a desktop session.\n");
        return 1;
    }
    TApplication app(argc, argv);
    // The game is Japanese: the toolkit's own texts are too, whatever the machine's language.
    app.UseJapaneseToolkitTexts();
    return startup(ProgramFolder());
}
