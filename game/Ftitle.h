#pragma once
// The title window: every game starts here. Each title window makes a fresh season
// manager and twenty fresh clubs; a new game names them and opens the main screen.
#include <cstdint>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class Ttitle : public TForm {
public:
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
};

extern TFormRef<Ttitle> title;

// Supplied files a new game reads.
inline constexpr const char* teamnamefile = "data/name/teamname.txt";
inline constexpr const char* emblemsheet = "data/teamimage.bmp";
