#include "model/Unewgame.h"

#include <exception>
#include <memory>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "platform/core/TStringList.h"

void freshgame() {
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
    freshclubs();
}

void freshclubs() {
    leaguekanri = std::make_unique<Tleaguekanri>();
    for (int i = 0; i < teamcount; ++i) {
        // The new club is complete before the one it replaces goes.
        if (i < 10)
            teams[i] = std::make_unique<Tteam>(i / 5 * 5 + 15, 1, i);
        else
            teams[i] = std::make_unique<Tteam>(i / 5 * 5 + 30, 2, i);
    }
}

void newgame() {
    TStringList names;
    names.LoadFromFile(teamnamefile);
    if (names.Count() < teamcount) throw EGameError(std::string(teamnamefile) + " に20チーム分の名前がありません");
    for (int j = 0; j < teamcount; ++j) CheckName(names[j], teamnamefile);
    const Bitmap sheet = ReadBmpFile(emblemsheet);
    if (sheet.Width() < 120 || sheet.Height() < 24)
        throw EGameError(std::string(emblemsheet) +
                         " が小さすぎます（20チーム分のエンブレムには 120 × 24 ピクセル以上が必要です）");
    if (!leaguekanri) throw EGameError("ゲームが始まっていません");
    // The formation table is read by every club below; a fresh game's unnamed clubs cannot
    // go through a snapshot, so what can fail is checked before the first change.
    TStringList formations;
    formations.LoadFromFile("data/formation.txt");
    if (formations.Count() == 0) throw EGameError("data/formation.txt にフォーメーションがありません");

    {
        teams[0] = std::make_unique<Tteam>(15, 1, 0);
        teams[1] = std::make_unique<Tteam>(15, 1, 1);
        for (int j = 0; j < teamcount; ++j) {
            Tteam& club = clubof(j);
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
    }
}
