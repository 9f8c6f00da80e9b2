#pragma once
// The converter's only window. It carries the creation event, which runs the whole
// conversion and shows the one message; the program ends right after it.
#include <functional>

#include "converter/Uconvert.h"
#include "platform/ui/Forms.h"

// The game has a save window of the same names; the converter's lives in its own namespace.
namespace vintport {

class Tsave : public TForm {
public:
    // gamefolder makes the game folder current (the program's: the parent of its folder).
    explicit Tsave(std::function<bool()> gamefolder = entergamefolder);
    void FormCreate(TObject* Sender);

private:
    std::function<bool()> gamefolder_;
};

extern TFormRef<Tsave> save;

}  // namespace vintport
