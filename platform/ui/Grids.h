#pragma once
// The string-grid view: draws a platform/core TStringGrid (it is one, so the table helpers
// take it directly), with owner drawing, row selection, vertical scrolling and the mouse.
#include <QScrollBar>
#include <QWidget>
#include <QImage>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/TStringGrid.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

class TForm;

using TGridDrawState = unsigned;
constexpr TGridDrawState gdSelected = 1, gdFocused = 2, gdFixed = 4;

using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;

// Cells are drawn from the table at every paint; RefreshWindows sees cell writes through the
// table's change count. OnDrawCell runs for every shown cell at every paint; what a cell's
// drawing comes to is compared with the last paint and only changed cells are drawn again. Before OnDrawCell the
// canvas's brush and font are preset for the cell (fixed colour, grid colour, or the highlight of a selected cell) and,
// with DefaultDrawing, the cell's text is drawn at (2, 2) inside it. Columns beyond the width are clipped (no
// horizontal scrolling). A disabled grid draws as usual and lets its clicks reach the form.
class TStringGridView : public TQtControl<QWidget, TStringGrid> {
public:
    explicit TStringGridView(TForm* form);
    ~TStringGridView() override;

    // Width and visibility live in the table.
    int Width() const override { return TStringGrid::Width(); }
    void SetWidth(int width) override;
    bool Visible() const override { return TStringGrid::Visible(); }
    void SetVisible(bool visible) override;
    void SetBounds(int left, int top, int width, int height) override;
    using TControl::Hide;
    using TControl::Show;

    bool RowSelect = false;
    bool DefaultDrawing = true;
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle s);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int w);
    TColor FixedColor = clBtnFace;
    TBorderStyle BorderStyle() const { return border_; }
    void SetBorderStyle(TBorderStyle b);

    // No cell shows as selected until the player (or the program) selects one again.
    void ClearSelection();
    bool SelectionCleared() const;
    // The first scrollable row shown.
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    // Number of scrollable rows that fit entirely.
    int VisibleRowCount() const;

    // The cell under client point (X, Y) taking the scrolling into account; −1, −1 when
    // the point is on no cell.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    // The cell's rectangle in the grid's client coordinates (empty when not shown).
    TRect CellRect(int ACol, int ARow) const;

    // The canvas while cells are drawn.
    TCanvas* Canvas() { return canvas_; }

    TDrawCellEvent OnDrawCell;
    void Refresh() override;
    // Draws again when the table changed since it last drew (see ChangeCount), or its look
    // (font, colours, selection style); an owner-drawn grid draws from outside state too
    // and draws again every time.
    void RefreshChanged() override;

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool TakesMouse() const override { return true; }
    void BeforeMouseDown(TMouseButton button, int x, int y) override;

private:
    void LayoutChanged();
    void UpdateScrollBar();
    int Border() const { return border_ == bsSingle ? 2 : 0; }
    int InnerWidth() const;
    int InnerHeight() const;
    int MaxTopRow() const;
    bool IsSelected(int col, int row) const;

    TScrollStyle scrollBars_ = ssBoth;
    int gridLineWidth_ = 1;
    TBorderStyle border_ = bsSingle;
    int topRow_ = 1;
    bool cleared_ = false;
    int clearedCol_ = -1, clearedRow_ = -1;
    QScrollBar* vbar_;
    TCanvas nullCanvas_;
    TCanvas* canvas_;
    std::string paintError_;
    std::uint64_t paintedChanges_ = ~std::uint64_t{0};

    // The grid as last drawn, with each shown cell's drawing then: a paint runs the cell
    // drawing as always but draws only the cells whose drawing changed.
    struct DrawnLook {
        int width = 0, height = 0;
        qreal ratio = 0;
        TColor color = 0;
        TBorderStyle border = bsNone;
        int gridLine = 0, innerWidth = 0, innerHeight = 0;
        bool defaultDrawing = false;
        bool operator==(const DrawnLook&) const = default;
    };
    struct DrawnCell {
        TRect rect;
        bool fixed = false;
        bool kept = false;  // false: drawn directly, to be drawn again
        TCanvasRecord drawing;
    };
    QImage drawn_;
    DrawnLook drawnLook_;
    std::vector<DrawnCell> drawnCells_;
    std::vector<TRect> shownRects_;
};
