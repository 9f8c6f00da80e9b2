// The string-grid view over the core table: mouse to cell while scrolled, double and right
// clicks, owner-draw states and presets, disabled grids, repainting after handlers.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTimer>
#include <map>

#include "platform/core/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTesting.h"
#include "testsupport/TempDir.h"

namespace {

struct MouseDown {
    TMouseButton button;
    TShiftState shift;
    int x, y, col, row;
};

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTestApplication();
        form = new TForm();
        form->SetBounds(0, 0, 400, 300);
        grid = new TStringGridView(form);
        // 30 rows of 20 px under one fixed row, 3 columns of 50 px; 2 px border, 1 px lines.
        grid->SetBounds(100, 50, 200, 100);
        grid->SetColCount(3);
        grid->SetRowCount(30);
        grid->SetFixedCols(0);
        grid->SetFixedRows(1);
        grid->SetDefaultColWidth(50);
        grid->SetDefaultRowHeight(20);
        grid->SetScrollBars(ssVertical);
        grid->RowSelect = true;
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 3; ++c) grid->Cells(c, r) = std::to_string(c) + "," + std::to_string(r);
        grid->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            int c, r;
            dynamic_cast<TStringGridView*>(s)->MouseToCell(x, y, c, r);
            downs.push_back(MouseDown{b, sh, x, y, c, r});
        };
        grid->OnDblClick = [this](TObject*) { dblClickRows.push_back(grid->Row()); };
        form->Show();
    }
    void TearDown() override {
        form->Free();
        PumpEvents();
    }
    // The centre of a cell in the grid's coordinates.
    TPoint Centre(int col, int row) const {
        const TRect r = grid->CellRect(col, row);
        return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    TempCurrentDir folder;  // the drawn pictures
    TForm* form;
    TStringGridView* grid;
    std::vector<MouseDown> downs;
    std::vector<int> dblClickRows;
};

TEST_F(GridTest, MouseFindsTheCellWhileScrolled) {
    EXPECT_EQ(grid->VisibleRowCount(), 3);
    grid->SetTopRow(10);
    EXPECT_EQ(grid->TopRow(), 10);
    int c, r;
    // Border 2, fixed row 0..21 (with its line), then row 10 from y 23.
    const struct {
        int x, y, col, row;
    } cases[] = {{3, 3, 0, 0},     {3, 24, 0, 10},  {60, 43, 1, 10},  {60, 44, 1, 11},
                 {150, 70, 2, 12}, {1, 30, -1, -1}, {190, 30, -1, -1}};
    for (const auto& k : cases) {
        grid->MouseToCell(k.x, k.y, c, r);
        EXPECT_EQ(c, k.col) << k.x << "," << k.y;
        EXPECT_EQ(r, k.row) << k.x << "," << k.y;
    }
    // The scroll range ends with the last row at the bottom.
    grid->SetTopRow(99);
    EXPECT_EQ(grid->TopRow(), 27);
}

TEST_F(GridTest, DoubleAndRightClicksReachTheHandlersWithTheCell) {
    grid->SetTopRow(10);
    const TPoint p = Centre(1, 12);
    DoubleClickAt(grid, p.X, p.Y);
    ASSERT_EQ(dblClickRows, std::vector<int>{12});
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[1].shift & ssDouble, ssDouble);
    EXPECT_EQ(downs[1].col, 1);
    EXPECT_EQ(downs[1].row, 12);
    EXPECT_EQ(grid->Row(), 12);

    // A right click reports its cell but leaves the selection where it was.
    const TPoint q = Centre(2, 11);
    ClickAt(grid, q.X, q.Y, mbRight);
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[2].button, mbRight);
    EXPECT_EQ(downs[2].col, 2);
    EXPECT_EQ(downs[2].row, 11);
    EXPECT_EQ(grid->Row(), 12);

    // A click on the header reports row 0 and selects nothing.
    ClickAt(grid, 60, 10);
    EXPECT_EQ(downs.back().row, 0);
    EXPECT_EQ(grid->Row(), 12);
}

TEST_F(GridTest, OwnerDrawGetsStatesWithBrushAndFontPreset) {
    grid->SetColor(clCream);
    grid->FixedColor = clBtnFace;
    grid->Font().Color = clBlack;
    grid->SetRow(2);
    struct Seen {
        TGridDrawState state;
        TColor brush, font;
        TRect rect;
    };
    std::map<std::pair<int, int>, Seen> seen;
    grid->OnDrawCell = [&](TObject* s, int c, int r, TRect rect, TGridDrawState st) {
        TCanvas* cv = dynamic_cast<TStringGridView*>(s)->Canvas();
        seen[{c, r}] = Seen{st, cv->Brush.Color, cv->Font.Color, rect};
    };
    RenderToPng(form, "uitest_grid_states.png");
    ASSERT_TRUE(seen.count({0, 0}) && seen.count({2, 2}) && seen.count({1, 3}));
    EXPECT_EQ(seen[(std::pair{0, 0})].state, gdFixed);
    EXPECT_EQ(seen[(std::pair{0, 0})].brush, clBtnFace);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(seen[(std::pair{c, 2})].state & gdSelected, gdSelected) << c;
        EXPECT_EQ(seen[(std::pair{c, 2})].brush, clHighlight);
        EXPECT_EQ(seen[(std::pair{c, 2})].font, clHighlightText);
    }
    EXPECT_EQ(seen[(std::pair{1, 3})].state, 0u);
    EXPECT_EQ(seen[(std::pair{1, 3})].brush, clCream);
    EXPECT_EQ(seen[(std::pair{1, 3})].font, clBlack);
    EXPECT_EQ(seen[(std::pair{1, 3})].rect, grid->CellRect(1, 3));
    // Rows below the shown area are not drawn.
    EXPECT_FALSE(seen.count({0, 10}));

    // A cleared selection draws no cell selected until one is chosen again.
    grid->ClearSelection();
    seen.clear();
    RenderToPng(form, "uitest_grid_states.png");
    for (const auto& [cell, s] : seen) EXPECT_EQ(s.state & gdSelected, 0u);
    const TPoint p = Centre(0, 3);
    ClickAt(grid, p.X, p.Y);
    seen.clear();
    RenderToPng(form, "uitest_grid_states.png");
    EXPECT_EQ(seen[(std::pair{0, 3})].state & gdSelected, gdSelected);
}

TEST_F(GridTest, DefaultDrawingPutsTheTextAndTheHandlerCanEraseIt) {
    auto ink = [&] {
        const QImage img = form->grab().toImage();
        const TRect r = grid->CellRect(1, 2);  // not in the selected row
        int dark = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (qGray(img.pixel(grid->Left() + x, grid->Top() + y)) < 100) ++dark;
        return dark;
    };
    RefreshWindows();
    EXPECT_GT(ink(), 10);
    grid->OnDrawCell = [](TObject* s, int, int, TRect rect, TGridDrawState) {
        dynamic_cast<TStringGridView*>(s)->Canvas()->FillRect(rect);
    };
    EXPECT_EQ(ink(), 0);
}

TEST_F(GridTest, DisabledGridDrawsAndPassesItsClicksToTheForm) {
    std::vector<TPoint> formDowns;
    form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { formDowns.push_back({x, y}); };
    int drawn = 0;
    grid->OnDrawCell = [&](TObject*, int, int, TRect, TGridDrawState) { ++drawn; };
    grid->SetEnabled(false);
    ClickAt(grid, 10, 30);
    EXPECT_TRUE(downs.empty());
    ASSERT_EQ(formDowns.size(), 1u);
    EXPECT_EQ(formDowns[0].X, 110);
    EXPECT_EQ(formDowns[0].Y, 80);
    RenderToPng(form, "uitest_grid_disabled.png");
    EXPECT_GT(drawn, 0);
}

TEST_F(GridTest, TableChangesReachTheViewAndHandlersRepaintIt) {
    TStringGrid& table = *grid;
    table.SetWidth(160);
    EXPECT_EQ(grid->width(), 160);
    table.SetVisible(false);
    EXPECT_TRUE(grid->isHidden());
    table.SetVisible(true);
    table.SetRowCount(3);  // everything fits: no scroll bar, top row back to the first
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_EQ(grid->VisibleRowCount(), 2);

    int drawn = 0;
    grid->OnDrawCell = [&](TObject*, int, int, TRect, TGridDrawState) { ++drawn; };
    PumpEvents();
    drawn = 0;
    // A handler that only writes a cell: the grid is drawn again afterwards.
    CallGuarded([&] { grid->Cells(1, 1) = "新しい"; });
    PumpEvents();
    EXPECT_GT(drawn, 0);
}

TEST_F(GridTest, CellWrittenInTheIdleEventIsDrawn) {
    int drawn = 0;
    grid->OnDrawCell = [&](TObject*, int, int, TRect, TGridDrawState) { ++drawn; };
    PumpEvents();
    drawn = 0;
    auto* events = new TApplicationEvents(form);
    events->OnIdle = [&](TObject*, bool& done) {
        grid->Cells(0, 1) = "交代";
        done = true;
    };
    QTimer::singleShot(80, [] { Application->Terminate(); });
    Application->ClearTerminated();
    Application->Run();
    Application->ClearTerminated();
    EXPECT_GT(drawn, 0);
    delete events;
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

TEST_F(GridTest, RefreshDrawsAgainOnlyWhatChanged) {
    auto* label = new TLabel(form);
    label->SetPos(10, 10);
    label->SetCaption("所持金");
    auto* panel = new TPanel(form);
    panel->SetBounds(10, 200, 80, 30);
    PumpEvents();
    PaintCounter gridPaints(grid), labelPaints(label), panelPaints(panel);
    auto refreshed = [&] {
        gridPaints.paints = labelPaints.paints = panelPaints.paints = 0;
        RefreshWindows();
        PumpEvents();
    };
    refreshed();
    refreshed();
    EXPECT_EQ(gridPaints.paints + labelPaints.paints + panelPaints.paints, 0);

    // A cell written by a handler without notice shows after the event.
    CallGuarded([&] { grid->Cells(1, 2) = "交代"; });
    PumpEvents();
    EXPECT_GT(gridPaints.paints, 0);
    const TRect cell = grid->CellRect(1, 2);
    const QImage shown = grid->grab().toImage();
    int ink = 0;
    for (int y = cell.Top; y < cell.Bottom; ++y)
        for (int x = cell.Left; x < cell.Right; ++x) ink += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GT(ink, 10);
    EXPECT_EQ(labelPaints.paints + panelPaints.paints, 0);

    // Fonts and settings written without a setter show too.
    refreshed();
    grid->FixedColor = clSilver;
    label->Font().Color = clRed;
    panel->BevelOuter = bvLowered;
    refreshed();
    EXPECT_GT(gridPaints.paints, 0);
    EXPECT_GT(labelPaints.paints, 0);
    EXPECT_GT(panelPaints.paints, 0);
    label->Font().Height = 21;  // a label sized by its text grows with its font
    refreshed();
    EXPECT_EQ(label->Height(), 21);
    // A new form colour shows at once in the controls that show it.
    refreshed();
    form->SetColor(clNavy);
    PumpEvents();
    EXPECT_GT(labelPaints.paints, 0);
    EXPECT_EQ(panelPaints.paints, 0);

    // An owner-drawn grid draws from outside state: it draws again every time, but not
    // while its window is hidden.
    grid->OnDrawCell = [](TObject*, int, int, TRect, TGridDrawState) {};
    refreshed();
    EXPECT_GT(gridPaints.paints, 0);
    form->Hide();
    refreshed();
    EXPECT_EQ(gridPaints.paints, 0);
    form->Show();
}

// A grid drawn again after changes shows what a grid drawn afresh in the same state shows:
// cells whose drawing did not change are kept from the last paint, the others drawn again.
TEST_F(GridTest, GridDrawnAgainAfterChangesShowsWhatAFreshOneShows) {
    grid->Hide();
    std::map<std::pair<int, int>, TColor> marks;  // outside state the handler draws from
    auto make = [&](bool defaultDrawing) {
        auto* g = new TStringGridView(form);
        g->SetBounds(100, 50, 200, 100);
        g->SetColCount(3);
        g->SetRowCount(30);
        g->SetFixedCols(0);
        g->SetDefaultColWidth(50);
        g->SetDefaultRowHeight(20);
        g->SetScrollBars(ssVertical);
        g->RowSelect = true;
        g->DefaultDrawing = defaultDrawing;
        for (int r = 0; r < 30; ++r) g->Cells(0, r) = std::to_string(r);
        g->OnDrawCell = [g, &marks](TObject*, int c, int r, TRect rect, TGridDrawState st) {
            TCanvas* cv = g->Canvas();
            if (c == 0 && r > 0) {
                cv->FillRect(rect);
                if (st & gdSelected) cv->Font.Color = clRed;
                cv->DrawText(g->Cells(c, r), rect, DT_CENTER);
            }
            if (auto it = marks.find({c, r}); it != marks.end()) {
                cv->Brush.Color = it->second;
                cv->Ellipse(rect.Left + 2, rect.Top + 2, rect.Left + 14, rect.Top + 14);
                // Drawing straight through the painter is never kept.
                cv->Paint([&](QPainter& p) { p.fillRect(QRect(rect.Right - 6, rect.Top, 4, 4), Qt::red); });
            }
        };
        return g;
    };
    auto shown = [](TStringGridView* g) { return g->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    for (bool defaultDrawing : {true, false}) {
        SCOPED_TRACE(defaultDrawing);
        marks = {{{1, 3}, clLime}, {{2, 2}, clAqua}};
        TStringGridView* drawnAgain = make(defaultDrawing);
        const QImage before = shown(drawnAgain);
        drawnAgain->Cells(0, 2) = "新しい";
        drawnAgain->Cells(1, 4) = "書いた";
        drawnAgain->SetRow(3);
        marks.erase({1, 3});
        marks[{2, 4}] = clBlue;
        const QImage changed = shown(drawnAgain);
        drawnAgain->SetTopRow(5);  // every cell moves
        const QImage scrolled = shown(drawnAgain);

        TStringGridView* fresh = make(defaultDrawing);
        fresh->Cells(0, 2) = "新しい";
        fresh->Cells(1, 4) = "書いた";
        fresh->SetRow(3);
        EXPECT_EQ(shown(fresh), changed);
        EXPECT_NE(before, changed);
        delete fresh;
        fresh = make(defaultDrawing);
        fresh->Cells(0, 2) = "新しい";
        fresh->Cells(1, 4) = "書いた";
        fresh->SetRow(3);
        fresh->SetTopRow(5);
        EXPECT_EQ(shown(fresh), scrolled);
        delete fresh;
        delete drawnAgain;
    }
}

TEST_F(GridTest, RightClickShowsThePopupWhenItPopsUpByItself) {
    auto* popup = new TPopupMenu(form);
    popup->Add("コーチ１");
    grid->PopupMenu = popup;
    const TPoint p = Centre(0, 2);
    ClickAt(grid, p.X, p.Y, mbRight);
    EXPECT_EQ(popup->PopupCount(), 1);
    EXPECT_EQ(downs.size(), 1u);  // OnMouseDown came first
    popup->Close();
    popup->AutoPopup = false;
    ClickAt(grid, p.X, p.Y, mbRight);
    EXPECT_EQ(popup->PopupCount(), 1);
}

}  // namespace
