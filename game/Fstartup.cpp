#include "game/Fstartup.h"

#include <exception>

#include "game/Fsave.h"
#include "game/Ftitle.h"
#include "match/Fmatchdat.h"
#include "model/Unewsprogram.h"
#include "model/Usnapshot.h"
#include "platform/core/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

int startup(const std::string& gamefolder) {
    Application->SetTitle("Quillomar 2");
    if (!SetCurrentDir(gamefolder)) {
        ShowErrorBox("ゲームのフォルダに移動できません: " + gamefolder);
        return 1;
    }
    // No game of this run is going yet: what a killed step left is no game's any more,
    // unless another run (the game or the converter) works in the folder now.
    const TDataFolderLock lock;
    if (lock.Alone()) {
        removesaveleftovers();
        RemoveSnapshotLeftovers();
        RemoveWriteLeftovers("data/tmp");
        // The speed file is the one file the game writes in data/ itself; whatever else
        // stands there is not the game's to remove.
        RemoveWriteLeftoversOf(speedfile);
        RemoveNewsLeftovers();
    }
    try {
        title = new Ttitle();
        title->Show();
    } catch (const std::exception& e) {
        ShowErrorBox(e.what());
        return 1;
    }
    Application->Run();
    return 0;
}
