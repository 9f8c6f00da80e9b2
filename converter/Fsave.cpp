/*
 * Builds the converter's borderless window, whose constructor runs the creation event at once: it
 * makes the game folder current, runs the conversion, shows its closing message, and terminates
 * the application whether or not a step throws.
 */
#include "converter/Fsave.h"

#include "platform/core/Error.h"
#include "platform/ui/Dialogs.h"

namespace vintport {

TFormRef<Tsave> save;

Tsave::Tsave(std::function<bool()> gamefolder) : gamefolder_(std::move(gamefolder)) {
    SetBorderStyle(fbsNone);
    SetBounds(190, 120, 700, 273);
    SetColor(clBtnShadow);
    SetCaption("save");
    FormCreate(this);
}

void Tsave::FormCreate(TObject* Sender) {
    // Whatever happens, the program ends after this event.
    struct Tend {
        ~Tend() { Application->Terminate(); }
    } end;
    CallGuarded([this] {
        if (!gamefolder_())
            throw EGameError("ゲームのフォルダが見つかりません（このプログラムのフォルダがわかりません）");
        ShowMessage(convertmessage(convertall()));
    });
}

}  // namespace vintport
