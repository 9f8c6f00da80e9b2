#include "game/Ftitle.h"

#include <exception>
#include <memory>

#include "game/Fmain.h"
#include "game/Fsave.h"
#include "game/Fwindows.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "platform/core/TStringList.h"

TFormRef<Ttitle> title;

namespace {

TPanel* titlebutton(Ttitle* form, int left, int top, const char* caption, TNotifyEvent onClick) {
    auto* p = makepanelbutton(form, left, top, 90, 30, caption);
    p->Font().Height = 15;
    p->OnClick = std::move(onClick);
    return p;
}

}  // namespace

Ttitle::Ttitle(TForm* owner) : TForm(owner) {
    SetName("title");
    SetBounds(200, 130, 640, 480);
    SetBorderStyle(fbsSingle);
    SetCaption("Quillomar 2");
    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetBounds(0, 0, 640, 480);
    Pnew = titlebutton(this, 80, 344, "新規スタート", [this](TObject* s) { PnewClick(s); });
    Pload = titlebutton(this, 275, 344, "ロード", [this](TObject* s) { PloadClick(s); });
    Pvs = titlebutton(this, 464, 344, "データ対戦", [this](TObject* s) { PvsClick(s); });
    Pend = titlebutton(this, 275, 408, "ゲーム終了", [this](TObject* s) { PendClick(s); });
    Pnew->SetName("Pnew");
    Pload->SetName("Pload");
    Pvs->SetName("Pvs");
    Pend->SetName("Pend");
    FormCreate(this);
}

void Ttitle::FormCreate(TObject*) {
    // The game state first: a title without its picture still starts games.
    ForceDirectories("data/tmp");
    ForceDirectories("data/savedata");
    // Without a copy the working history must not keep an older game's seasons.
    if (!CopyFile("data/history.txt", "data/tmp/history.txt")) {
        try {
            AtomicWriteFile("data/tmp/history.txt", "");
        } catch (const std::exception&) {
        }
    }
    Randomize();
    leaguekanri = std::make_unique<Tleaguekanri>();
    for (int i = 0; i < teamcount; ++i) {
        // The new club is complete before the one it replaces goes.
        if (i < 10)
            teams[i] = std::make_unique<Tteam>(i / 5 * 5 + 15, 1, i);
        else
            teams[i] = std::make_unique<Tteam>(i / 5 * 5 + 30, 2, i);
    }
    loadskin(Image1, "data/skin/title.jpg", Color());
}

void Ttitle::PnewClick(TObject*) {
    // Both supplied files are read and checked before any club changes.
    TStringList names;
    names.LoadFromFile(teamnamefile);
    if (names.Count() < teamcount)
        throw EGameError(std::string(teamnamefile) + " に20チーム分の名前がありません");
    for (int j = 0; j < teamcount; ++j) CheckName(names[j], teamnamefile);
    const Bitmap sheet = ReadBmpFile(emblemsheet);
    if (sheet.Width() < 120 || sheet.Height() < 24)
        throw EGameError(std::string(emblemsheet) + " が小さすぎます（20チーム分のエンブレムには 120 × 24 ピクセル以上が必要です）");

    teams[0] = std::make_unique<Tteam>(15, 1, 0);
    teams[1] = std::make_unique<Tteam>(15, 1, 1);
    for (int j = 0; j < teamcount; ++j) {
        Tteam& club = *teams[j];
        const int x0 = j % 10 * 12, y0 = j / 10 * 12;
        Bitmap emblem(12, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) emblem.SetPixel(x, y, sheet.Pixel(x0 + x, y0 + y));
        club.emblem = emblem;
        club.name = names[j];
        club.automenber();
        club.formationload();
        if (j == 0)
            club.teachcalc();
        else
            club.autocoach();
    }
    mainform = new Tmain();
    mainform->Show();
    Release();
}

void Ttitle::PloadClick(TObject*) {
    save = new Tsave();
    save->savever(1);
}

void Ttitle::PvsClick(TObject*) {
    save = new Tsave();
    save->savever(3);
}

void Ttitle::PendClick(TObject*) { Application->Terminate(); }
