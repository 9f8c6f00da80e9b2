#pragma once
// A new game as the title window makes it, in a fresh game folder, and the transfer
// window opened as the main screen opens it; helpers to click grid cells and sheets.
#include <QApplication>
#include <QImage>

#include <string>
#include <vector>

#include "game/Fwindows.h"
#include "testsupport/GameFolder.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"
#include "platform/ui/Grids.h"
#include "platform/ui/UiTesting.h"
#include "transfer/Fplayer.h"
#include "transfer/Ftrade.h"
#include "transfer/Utrade.h"
#include "testsupport/SeasonRun.h"

class TradeWindowTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        startgame();
    }

    // The seeded new game (again, for a test that plays it twice).
    void startgame() {
        SetRandSeed(20261215);
        seasonrun::newgame();
        // The emblems as the title window cuts them from the supplied sheet.
        const Bitmap sheet = LoadPicture("data/teamimage.bmp");
        for (int j = 0; j < teamcount; ++j)
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x)
                    teams[j]->emblem.SetPixel(x, y, sheet.Pixel(j % 10 * 12 + x, j / 10 * 12 + y));
    }

    // As the main screen's NEXT does before the first matchday.
    void openwindow() {
        opentradewindow();
        PumpEvents();
    }

    Ttradetop& w() { return *tradetop; }

    void next() {
        ClickAt(w().Pnext, 10, 10);
        PumpEvents();
    }

    static TPoint cellpoint(TStringGridView* g, int col, int row) {
        const TRect r = g->CellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    static void clickcell(TStringGridView* g, int col, int row, TMouseButton b = mbLeft) {
        const TPoint p = cellpoint(g, col, row);
        ClickAt(g, p.X, p.Y, b);
        PumpEvents();
    }
    static void dblclickcell(TStringGridView* g, int col, int row) {
        const TPoint p = cellpoint(g, col, row);
        DoubleClickAt(g, p.X, p.Y);
        PumpEvents();
    }
    static void click(TControl* c) {
        ClickAt(c, 5, 5);
        PumpEvents();
    }

    // Every open player sheet, oldest first.
    static std::vector<Tplayerdata*> sheets() {
        std::vector<Tplayerdata*> out;
        for (QWidget* q : QApplication::topLevelWidgets())
            if (auto* s = dynamic_cast<Tplayerdata*>(q); s && !s->Released()) out.push_back(s);
        return out;
    }

    static std::vector<std::string> column(const TStringGrid& g, int col) {
        std::vector<std::string> out;
        for (int r = 1; r < g.RowCount(); ++r) out.push_back(g.Cells(col, r));
        return out;
    }

    static QImage shot(QWidget* form, const std::string& name) {
        const std::string path = ScreenPath(name);
        EXPECT_TRUE(RenderToPng(form, path));
        return QImage(QString::fromStdString(path));
    }
};
