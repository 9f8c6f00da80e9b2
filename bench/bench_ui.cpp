// Speed of the window layer during a live match: the match data panel's two owner-drawn
// squad tables (16 × 14 cells each) repainted after a few cell writes (and with every
// cell drawn again), one live frame's drawing of the whole panel, and the redraw pass that
// follows every event and idle pass when nothing changed. "cells" counts the cell-drawing
// handler's calls per iteration. Runs under Qt's offscreen platform unless another one is set.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>
#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

namespace {

long cellsDrawn = 0;  // OnDrawCell calls, to show that every repaint ran the cell drawing

void StartApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    InitApplication();
}

// A squad table as the match data panel sets it up: 16 columns of 17 px (name 70, position
// 25), rows 13 px high, whole-row selection, no scroll bars, cream.
TStringGridView* SquadGrid(TForm* form, int left, bool ownerDrawn) {
    auto* g = new TStringGridView(form);
    g->SetBounds(left, 0, 316, 200);
    g->SetColCount(16);
    g->SetRowCount(14);
    g->SetDefaultColWidth(17);
    g->SetDefaultRowHeight(13);
    g->SetColWidths(1, 70);
    g->SetColWidths(3, 25);
    g->RowSelect = true;
    g->SetScrollBars(ssNone);
    g->SetColor(clCream);
    g->SetRowCommaText(0, "No,Name,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,Gol,Asi");
    const char* names[] = {"山田　太郎", "鈴木　一郎", "ｶﾙﾛｽ", "佐藤　健", "高橋　優"};
    const char* pos[] = {"GK", "CB", "DM", "OV", "AM", "SH", "FW"};
    for (int r = 1; r < 14; ++r) {
        std::string row = (r < 10 ? "0" : "") + std::to_string(r) + "," + names[r % 5] + "," + std::to_string(18 + r) +
                          "," + pos[r % 7];
        for (int c = 4; c <= 10; ++c) row += "," + std::to_string(40 + (r * 7 + c * 3) % 50);
        row += r % 2 ? ",R" : ",L";
        row += "," + std::to_string(r % 4) + "," + std::to_string(r % 3) + "," + std::to_string(r % 3 - 1);
        row += ",0" + std::to_string(10 + r);
        g->SetRowCommaText(r, row);
    }
    if (ownerDrawn) {
        // The panel's cell drawing: erase, colour by condition, text centred 2 px down.
        g->OnDrawCell = [g](TObject*, int col, int row, TRect rect, TGridDrawState st) {
            ++cellsDrawn;
            TCanvas* cv = g->Canvas();
            cv->FillRect(rect);
            if (row >= 1) {
                const int cond = std::stoi(g->Cells(14, row));
                if (cond > 0) cv->Font.Color = (st & gdSelected) ? RGBColor(254, 179, 254) : RGBColor(255, 0, 255);
                if (cond < 0) cv->Font.Color = (st & gdSelected) ? RGBColor(215, 253, 215) : RGBColor(0, 128, 128);
            }
            cv->DrawText(g->Cells(col, row), Rect(rect.Left, rect.Top + 2, rect.Right, rect.Bottom), DT_CENTER);
        };
    }
    return g;
}

struct DataPanel {
    TForm* form;
    TStringGridView* grids[2];
    TLabel* clock;
    TLabel* commentary;
};

DataPanel MakePanel(int top, bool ownerDrawn) {
    DataPanel p{};
    p.form = new TForm();
    p.form->SetBorderStyle(fbsNone);
    p.form->SetBounds(66, top, 892, 230);
    p.form->SetColor(RGBColor(192, 220, 192));
    p.grids[0] = SquadGrid(p.form, 0, ownerDrawn);
    p.grids[1] = SquadGrid(p.form, 572, ownerDrawn);
    auto label = [&](int left, int t, int height, const std::string& text) {
        auto* l = new TLabel(p.form);
        l->Font().Height = height;
        l->SetPos(left, t);
        l->SetCaption(text);
        return l;
    };
    label(328, 72, 21, "東京ＦＣ");
    label(520, 120, 21, "大阪")->SetAlignment(taRightJustify);
    label(336, 98, 21, "HOME")->Font().Color = clRed;
    label(424, 96, 24, "VS");
    label(352, 160, 32, "0")->Font().Color = clWhite;
    label(424, 160, 32, "－");
    label(516, 160, 32, "0")->Font().Color = clYellow;
    p.clock = label(412, 6, 35, "0");
    auto* speed = new TScrollBar(p.form);
    speed->SetBounds(400, 48, 90, 16);
    speed->SetParams(3, 2, 6);
    p.commentary = new TLabel(p.form);
    p.commentary->SetBounds(0, 200, 892, 30);
    p.commentary->SetAlignment(taCenter);
    p.commentary->SetColor(clWhite);
    p.commentary->Font().Height = 27;
    p.commentary->SetCaption("ボールを奪った！");
    p.form->Show();
    QCoreApplication::processEvents();
    return p;
}

// What a live frame writes into a squad table: a cell or two change.
void WriteSomeCells(DataPanel& p, int frame) {
    p.grids[0]->Cells(12, 1 + frame % 13) = std::to_string(frame % 5);
    p.grids[1]->Cells(13, 1 + (frame + 5) % 13) = std::to_string(frame % 3);
}

void BM_TwoSquadGridsRepaint(benchmark::State& state) {
    StartApplication();
    DataPanel p = MakePanel(510, true);
    int frame = 0;
    cellsDrawn = 0;
    for (auto _ : state) {
        WriteSomeCells(p, ++frame);
        p.grids[0]->repaint();
        p.grids[1]->repaint();
    }
    state.counters["cells"] = benchmark::Counter(static_cast<double>(cellsDrawn), benchmark::Counter::kAvgIterations);
    p.form->Free();
}
BENCHMARK(BM_TwoSquadGridsRepaint)->Unit(benchmark::kMicrosecond);

// The same when every cell is drawn again (the first paint, scrolling, a new colour).
void BM_TwoSquadGridsRepaintAll(benchmark::State& state) {
    StartApplication();
    DataPanel p = MakePanel(510, true);
    int frame = 0;
    cellsDrawn = 0;
    for (auto _ : state) {
        ++frame;
        WriteSomeCells(p, frame);
        for (TStringGridView* g : p.grids) {
            g->SetColor(frame % 2 ? clCream : clWhite);
            g->repaint();
        }
    }
    state.counters["cells"] = benchmark::Counter(static_cast<double>(cellsDrawn), benchmark::Counter::kAvgIterations);
    p.form->Free();
}
BENCHMARK(BM_TwoSquadGridsRepaintAll)->Unit(benchmark::kMicrosecond);

// The whole panel rendered into a picture after a few cell writes (every control paints).
void BM_DataPanelGrab(benchmark::State& state) {
    StartApplication();
    DataPanel p = MakePanel(510, true);
    int frame = 0;
    cellsDrawn = 0;
    for (auto _ : state) {
        WriteSomeCells(p, ++frame);
        benchmark::DoNotOptimize(p.form->grab());
    }
    state.counters["cells"] = benchmark::Counter(static_cast<double>(cellsDrawn), benchmark::Counter::kAvgIterations);
    p.form->Free();
}
BENCHMARK(BM_DataPanelGrab)->Unit(benchmark::kMicrosecond);

// One live frame's drawing of the panel: the frame writes cells, the clock and the
// commentary, then the redraw pass runs and Qt paints what it marked.
void BM_DataPanelFrame(benchmark::State& state) {
    StartApplication();
    DataPanel p = MakePanel(510, true);
    int frame = 0;
    cellsDrawn = 0;
    for (auto _ : state) {
        WriteSomeCells(p, ++frame);
        p.clock->SetCaption(std::to_string(frame / 60) + "：" + std::to_string(frame % 60));
        p.commentary->SetCaption(frame % 2 ? "ボールを奪った！" : "シュート！");
        RefreshWindows();
        QCoreApplication::processEvents();
    }
    state.counters["cells"] = benchmark::Counter(static_cast<double>(cellsDrawn), benchmark::Counter::kAvgIterations);
    p.form->Free();
}
BENCHMARK(BM_DataPanelFrame)->Unit(benchmark::kMicrosecond);

// The redraw pass after an event with two panels open and nothing changed, with the
// painting it causes. Argument 1: owner-drawn squad tables; 0: default-drawn ones.
void BM_RefreshWindowsUnchanged(benchmark::State& state) {
    StartApplication();
    const bool ownerDrawn = state.range(0) != 0;
    DataPanel a = MakePanel(0, ownerDrawn), b = MakePanel(300, ownerDrawn);
    RefreshWindows();
    QCoreApplication::processEvents();
    cellsDrawn = 0;
    for (auto _ : state) {
        RefreshWindows();
        QCoreApplication::processEvents();
    }
    state.counters["cells"] = benchmark::Counter(static_cast<double>(cellsDrawn), benchmark::Counter::kAvgIterations);
    a.form->Free();
    b.form->Free();
}
BENCHMARK(BM_RefreshWindowsUnchanged)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
