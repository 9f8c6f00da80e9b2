#pragma once
// The fixture of the news window tests: a new game's 20 clubs in a fresh game folder, the
// season at a chosen matchday, matchdays booked as the match screens book them, and the
// clicks and looks of a player.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/GameFolder.h"
#include "game/Fmain.h"
#include "game/Ftitle.h"
#include "game/Fnews.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Cp932.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"
#include "platform/core/TStringList.h"

using Tscore = std::pair<int, int>;

class NewsTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        SetRandSeed(19);
        ForceDirectories("data/tmp");
        ASSERT_TRUE(CopyFile("data/history.txt", "data/tmp/history.txt"));
        leaguekanri = std::make_unique<Tleaguekanri>();
        TStringList names;
        names.LoadFromFile("data/name/teamname.txt");
        for (int c = 0; c < teamcount; ++c) {
            teams[c] = std::make_unique<Tteam>(c < 10 ? 15 : 30, 1, c);
            teams[c]->name = names[c];
            teams[c]->automenber();
            teams[c]->formationload();
        }
    }

    // The season starts and both divisions stand on matchday `day`.
    static void season(int day) {
        leaguekanri->seasonstart();
        leagues[0]->day = leagues[1]->day = day;
    }

    // Plays the current matchday of both divisions as the match screens book it: the goal
    // files of every fixture, read by the league, then the table. Side 0 scores with member
    // 9 (every other goal assisted by member 8), side 1 with member 10.
    static void playday(const std::function<Tscore(int d, int m)>& score) {
        for (int d = 1; d <= 2; ++d)
            for (int m = 0; m < dayfixtures; ++m) {
                const auto [a, b] = score(d, m);
                for (int s = 0; s < 2; ++s) {
                    std::string text;
                    for (int g = 0; g < (s == 0 ? a : b); ++g)
                        text += Format("%.2d", 10 + 7 * g) + (s == 0 ? (g % 2 == 0 ? "0908" : "09") : "10") + "\r\n";
                    AtomicWriteFile("data/tmp/goal" + IntToStr(s), text);
                }
                leagues[d - 1]->goalload(m);
                leagues[d - 1]->matchresult(m);
            }
    }

    static Tscore usual(int d, int m) { return {(d + m) % 4, m % 2}; }

    void open(int mode) {
        news = new Tnews();
        news->newsversion(mode);
    }
    void click() { ClickAt(news->memomes, 30, 30); }
    std::vector<std::string> memo() const { return news->memomes->Lines().Lines(); }
    std::string lbtext() const { return news->lb->Caption(); }
    std::string cell(int c, int r) const { return news->grid->Cells(c, r); }
    void shot(const std::string& name) { EXPECT_TRUE(RenderToPng(news, ScreenPath(name))); }
    std::vector<std::string> errors() const { return boxes.Texts(bkError); }

    // Pixels of the grid's cell whose colour passes the test.
    int pixels(int c, int r, const std::function<bool(QColor)>& test) const {
        const QImage img = news->grid->grab().toImage();
        const TRect rc = news->grid->CellRect(c, r);
        int n = 0;
        for (int y = rc.Top; y < rc.Bottom; ++y)
            for (int x = rc.Left; x < rc.Right; ++x) n += test(img.pixelColor(x, y));
        return n;
    }
    static bool magenta(QColor q) { return q.red() > 200 && q.green() < 90 && q.blue() > 200; }
    static bool teal(QColor q) {
        return q.red() < 60 && q.green() > 90 && q.green() < 170 && q.blue() > 90 && q.blue() < 170;
    }
    static bool yellow(QColor q) { return q == QColor(255, 255, 0); }

    static bool scorerfilesleft() {
        for (int d = 1; d <= 2; ++d)
            for (int m = 0; m < dayfixtures; ++m)
                for (int s = 0; s < 2; ++s)
                    if (FileExists("data/tmp/" + IntToStr(d * 100 + m * 10 + s))) return true;
        return false;
    }
};
