// The save converter: rewrites the save slots and exported clubs of the previous layout
// in the game folder above its own folder, shows one message and ends.
#include "converter/Fsave.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.SetTitle("Quillomar 2");
    vintport::save = new vintport::Tsave();
    app.Run();
    app.FreeForms();
    return 0;
}
