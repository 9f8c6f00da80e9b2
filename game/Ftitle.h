#pragma once
// The title window: every game starts here. Each title window makes a fresh season
// manager and twenty fresh clubs; a new game names them and opens the main screen.
#include <cstdint>
#include <string>

#include "model/Unewgame.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class Ttitle : public TForm {
public:
    // Throws, and leaves the game that stands as it was, when the fresh game cannot be made.
    explicit Ttitle(TForm* owner = nullptr);

    void FormCreate(TObject* Sender);
    void PnewClick(TObject* Sender);
    void PloadClick(TObject* Sender);
    void PvsClick(TObject* Sender);
    void PendClick(TObject* Sender);

    TImage* Image1;
    TPanel* Pnew;
    TPanel* Pload;
    TPanel* Pvs;
    TPanel* Pend;

private:
    std::string historytold_;  // what the title told of the history
};

extern TFormRef<Ttitle> title;
