/*
 * Draws a TStringGrid table in a Qt widget, keeping the first scrollable row shown (topRow_) in
 * step with a vertical scroll bar and mapping mouse points to cells. Every layout setter goes
 * through LayoutChanged, which matches the widget's width and visibility to the table, updates the
 * scroll bar and schedules a paint. paintEvent walks the shown cells with ForEachShownCell and
 * records each cell's drawing through a TCanvas into an off-screen image that is kept between
 * paints. Only cells whose recording changed are drawn again, unless the look or a cell's place
 * changed, in which case the whole grid is drawn again. RefreshChanged uses the table's change
 * count and a packed look value to decide whether a paint is needed.
 */
#include "platform/ui/Grids.h"

#include <QPainter>
#include <QtMath>
#include <QWheelEvent>

#include "platform/ui/Forms.h"

namespace {
// Pixels taken by the vertical scroll bar; InnerWidth subtracts them only while the bar is shown.
constexpr int kScrollBarWidth = 17;
}

TStringGridView::TStringGridView(TForm* form)
    : TQtControl(form->Client()), vbar_(new QScrollBar(Qt::Vertical, this)), canvas_(&nullCanvas_) {
    SetColor(clWindow);
    setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted: nothing under it is
    vbar_->hide();
    // The bar's value counts scrollable rows: value 0 shows the first row after the fixed ones.
    QObject::connect(vbar_, &QScrollBar::valueChanged, [this](int v) {
        topRow_ = FixedRows() + v;
        update();
    });
    setGeometry(0, 0, TStringGrid::Width(), 120);
    topRow_ = FixedRows();
    // The destructor hands SetView an empty function in place of this one, which captures this.
    SetView([this] { LayoutChanged(); });
    LayoutChanged();
}

TStringGridView::~TStringGridView() { SetView({}); }

void TStringGridView::SetWidth(int width) { TStringGrid::SetWidth(width); }

void TStringGridView::SetVisible(bool visible) { TStringGrid::SetVisible(visible); }

// Qt gets sizes clamped at zero; LayoutChanged resizes the widget again if the table's width
// differs from it.
void TStringGridView::SetBounds(int left, int top, int width, int height) {
    setGeometry(left, top, std::max(0, width), std::max(0, height));
    TStringGrid::SetWidth(width);
    LayoutChanged();
}

void TStringGridView::SetScrollBars(TScrollStyle s) {
    scrollBars_ = s;
    LayoutChanged();
}

void TStringGridView::SetGridLineWidth(int w) {
    gridLineWidth_ = std::max(0, w);
    LayoutChanged();
}

void TStringGridView::SetBorderStyle(TBorderStyle b) {
    border_ = b;
    LayoutChanged();
}

void TStringGridView::ClearSelection() {
    cleared_ = true;
    clearedCol_ = Col();
    clearedRow_ = Row();
    update();
}

// The cleared state lasts only while Col and Row stay where ClearSelection found them; moving
// either shows the selection again.
bool TStringGridView::SelectionCleared() const { return cleared_ && Col() == clearedCol_ && Row() == clearedRow_; }

void TStringGridView::LayoutChanged() {
    if (width() != TStringGrid::Width()) resize(TStringGrid::Width(), height());
    // isHidden() equal to Visible() means the widget and the table disagree, so the widget is
    // shown or hidden to match.
    if (isHidden() == TStringGrid::Visible()) QWidget::setVisible(TStringGrid::Visible());
    UpdateScrollBar();
    update();
}

// A new height changes InnerHeight and so MaxTopRow, so the bar's range and topRow_ are worked out
// again.
void TStringGridView::resizeEvent(QResizeEvent*) { UpdateScrollBar(); }

int TStringGridView::InnerWidth() const {
    return std::max(0, width() - 2 * Border() - (vbar_->isHidden() ? 0 : kScrollBarWidth));
}

int TStringGridView::InnerHeight() const { return std::max(0, height() - 2 * Border()); }

// Counts back from the last row while rows fit under the fixed rows. With inner height 100, one
// fixed row of 20, line width 1 and ten rows of 20: 79 left; rows 9, 8 and 7 fit (58, 37, 16
// left), row 6 does not, so the result is 7.
int TStringGridView::MaxTopRow() const {
    int avail = InnerHeight();
    for (int r = 0; r < FixedRows(); ++r) avail -= RowHeights(r) + gridLineWidth_;
    int top = RowCount();
    while (top > FixedRows() && avail >= RowHeights(top - 1)) {
        avail -= RowHeights(top - 1) + gridLineWidth_;
        --top;
    }
    // A last row taller than the room left still shows, cut at the bottom.
    return std::max(FixedRows(), std::min(top, RowCount() - 1));
}

void TStringGridView::UpdateScrollBar() {
    // The bar shows only when scrolling is possible, i.e. some scrollable row is hidden.
    const bool wanted = (scrollBars_ == ssVertical || scrollBars_ == ssBoth) && MaxTopRow() > FixedRows();
    vbar_->setVisible(wanted);
    const int maxTop = MaxTopRow();
    // Clamping keeps topRow_ valid after rows are removed or the grid gets taller.
    topRow_ = std::clamp(topRow_, FixedRows(), maxTop);
    if (wanted) {
        vbar_->setGeometry(width() - Border() - kScrollBarWidth, Border(), kScrollBarWidth, InnerHeight());
        // Without the blocker, setting the value would fire valueChanged and run the constructor's
        // handler, which sets topRow_ and schedules another paint.
        const QSignalBlocker block(vbar_);
        vbar_->setRange(0, maxTop - FixedRows());
        vbar_->setPageStep(std::max(1, VisibleRowCount()));
        vbar_->setValue(topRow_ - FixedRows());
    }
}

void TStringGridView::SetTopRow(int row) {
    topRow_ = std::clamp(row, FixedRows(), MaxTopRow());
    if (!vbar_->isHidden()) {
        const QSignalBlocker block(vbar_);
        vbar_->setValue(topRow_ - FixedRows());
    }
    update();
}

// Counts from topRow_ only the rows that fit entirely; UpdateScrollBar uses it as the bar's page
// step.
int TStringGridView::VisibleRowCount() const {
    int avail = InnerHeight();
    for (int r = 0; r < FixedRows(); ++r) avail -= RowHeights(r) + gridLineWidth_;
    int n = 0;
    for (int r = topRow_; r < RowCount() && avail >= RowHeights(r); ++r) {
        avail -= RowHeights(r) + gridLineWidth_;
        ++n;
    }
    return n;
}

namespace {
// Visits the shown cells in drawing order with their rectangles.
template <class Fn>
void ForEachShownCell(const TStringGridView& g, int border, int innerW, int innerH, int topRow, int gl, Fn fn) {
    // Fixed rows are visited first, then rows from topRow; rows between them are skipped. Cells
    // cut at the right or bottom edge are still visited; fn returning true ends the whole walk.
    int y = border;
    for (int r = 0; r < g.RowCount(); ++r) {
        if (r >= g.FixedRows() && r < topRow) continue;
        if (y >= border + innerH) break;
        const int h = g.RowHeights(r);
        int x = border;
        for (int c = 0; c < g.ColCount(); ++c) {
            if (x >= border + innerW) break;
            const int w = g.ColWidths(c);
            if (fn(c, r, Bounds(x, y, w, h))) return;
            x += w + gl;
        }
        y += h + gl;
    }
}
}  // namespace

void TStringGridView::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
    ACol = -1;
    ARow = -1;
    const int gl = gridLineWidth_;
    ForEachShownCell(*this, Border(), InnerWidth(), InnerHeight(), topRow_, gl, [&](int c, int r, TRect rc) {
        // A point on the line after a cell belongs to that cell.
        const TRect hit{rc.Left, rc.Top, rc.Right + gl, rc.Bottom + gl};
        if (!hit.Contains(X, Y)) return false;
        ACol = c;
        ARow = r;
        return true;
    });
    // A hit widened by the grid line can reach past the inner area, and points on the border or
    // scroll bar must not count as cells, so these are reset to −1.
    if (X >= Border() + InnerWidth() || Y >= Border() + InnerHeight() || X < Border() || Y < Border()) {
        ACol = -1;
        ARow = -1;
    }
}

// A cell that is scrolled off or cut off entirely leaves out as a default TRect.
TRect TStringGridView::CellRect(int ACol, int ARow) const {
    TRect out;
    ForEachShownCell(*this, Border(), InnerWidth(), InnerHeight(), topRow_, gridLineWidth_,
                     [&](int c, int r, TRect rc) {
                         if (c != ACol || r != ARow) return false;
                         out = rc;
                         return true;
                     });
    return out;
}

// Fixed cells never show as selected; with RowSelect every cell in Row() does.
bool TStringGridView::IsSelected(int col, int row) const {
    if (SelectionCleared()) return false;
    if (row < FixedRows() || col < FixedCols()) return false;
    if (RowSelect) return row == Row();
    return row == Row() && col == Col();
}

void TStringGridView::paintEvent(QPaintEvent* e) {
    // Kept so RefreshChanged can tell whether the table changed since this paint.
    paintedChanges_ = ChangeCount();
    const TStringGrid& table = *this;  // reading a cell is no change
    const int b = Border(), gl = gridLineWidth_, innerW = InnerWidth(), innerH = InnerHeight();
    const qreal ratio = devicePixelRatioF();
    // DrawnLook holds what affects every cell's place or background; any difference forces a full
    // redraw.
    const DrawnLook look{width(), height(), ratio, EffectiveColor(), border_, gl, innerW, innerH, DefaultDrawing};

    // When a cell moved (scrolling, sizes), or the look changed, everything is drawn again.
    shownRects_.clear();
    ForEachShownCell(*this, b, innerW, innerH, topRow_, gl, [&](int, int, TRect rc) {
        shownRects_.push_back(rc);
        return false;
    });
    // Full redraw when there is no image yet, the look changed, or the number or place of any
    // shown cell changed.
    bool all = drawn_.isNull() || !(look == drawnLook_) || shownRects_.size() != drawnCells_.size();
    for (std::size_t i = 0; !all && i < shownRects_.size(); ++i) all = shownRects_[i] != drawnCells_[i].rect;
    if (all) {
        // Sized in device pixels rounded up: width 101 at ratio 1.5 gives 152.
        drawn_ = QImage(qCeil(width() * ratio), qCeil(height() * ratio), QImage::Format_RGB32);
        drawn_.setDevicePixelRatio(ratio);
        drawnLook_ = look;
        drawnCells_.assign(shownRects_.size(), DrawnCell{});
        for (std::size_t i = 0; i < shownRects_.size(); ++i) drawnCells_[i].rect = shownRects_[i];
    }

    QPainter p(&drawn_);
    const QColor back = ToQColor(EffectiveColor());
    if (all) {
        // Only a full redraw paints the background and border; otherwise untouched cells keep
        // their pixels in drawn_ from earlier paints.
        p.fillRect(rect(), back);
        // A two-pixel sunken border, matching Border() of 2 for bsSingle.
        if (b > 0) {
            const QRect r = rect().adjusted(0, 0, -1, -1);
            p.setPen(ToQColor(clBtnShadow));
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(ToQColor(clWhite));
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
            p.setPen(ToQColor(cl3DDkShadow));
            p.drawLine(1, 1, r.right() - 1, 1);
            p.drawLine(1, 1, 1, r.bottom() - 1);
        }
    }
    const QRect inner(b, b, innerW, innerH);
    // replay draws straight through the same painter, so a replayed record is not kept again in
    // the recording canvas.
    TCanvas canvas(&p), replay(&p);
    // Points at a local canvas only while cells are drawn; it is set back to nullCanvas_ before
    // this canvas goes out of scope.
    canvas_ = &canvas;
    TCanvasRecord drawing;
    const bool focused = hasFocus();
    bool redrawn = all;
    std::size_t i = 0;
    ForEachShownCell(*this, b, innerW, innerH, topRow_, gl, [&](int c, int r, TRect rc) {
        // A handler that changed the extent or sizes has the grid painted again anyway.
        if (i == drawnCells_.size()) return true;
        DrawnCell& drawn = drawnCells_[i++];
        const bool fixed = r < FixedRows() || c < FixedCols();
        const QRect cell(rc.Left, rc.Top, rc.Width(), rc.Height());
        // The cell's place as the grid's background leaves it, with its lines, clipped to it.
        auto prepare = [&] {
            p.setClipRect(inner);
            // On a partial redraw the cell's old pixels are erased here; a full redraw already
            // filled everything.
            if (!all) p.fillRect(cell, back);
            if (gl > 0) {
                const QColor line = ToQColor(fixed ? cl3DDkShadow : clSilver);
                // The right-hand line reaches gl below the cell so the corner where lines cross is
                // filled.
                p.fillRect(QRect(rc.Right, rc.Top, gl, rc.Height() + gl), line);
                p.fillRect(QRect(rc.Left, rc.Bottom, rc.Width(), gl), line);
            }
            // Clipping to the cell keeps its drawing out of its neighbours and lines.
            p.setClipRect(cell & inner);
        };
        TGridDrawState state = 0;
        if (fixed) state |= gdFixed;
        if (IsSelected(c, r)) state |= gdSelected;
        if (focused && c == Col() && r == Row()) state |= gdFocused;
        canvas.Brush = TBrush{fixed ? FixedColor : EffectiveColor(), bsSolid};
        canvas.Font = Font();
        // The highlight colours apply only with DefaultDrawing; an owner-drawn grid gets the plain
        // cell colours.
        if ((state & gdSelected) && DefaultDrawing) {
            canvas.Brush.Color = clHighlight;
            canvas.Font.Color = clHighlightText;
        }
        drawing.Clear();
        // When an operation cannot be kept, goDirect prepares the cell and replays what was kept
        // so far, then the canvas draws straight to p.
        canvas.StartRecording(
            &drawing,
            [&] {
                prepare();
                drawing.Replay(replay);
            },
            rc);
        // TextRect fills rc with the brush first, so the preset colours become the cell's
        // background.
        if (DefaultDrawing) canvas.TextRect(rc, rc.Left + 2, rc.Top + 2, table.Cells(c, r));
        if (OnDrawCell) CallPaintGuarded([&] { OnDrawCell(this, c, r, rc, state); }, paintError_);
        if (canvas.StopRecording()) {
            // A cell drawn directly has no full record to compare, so kept=false has it drawn
            // again at the next paint.
            drawn.kept = false;  // drawn already
        } else if (all || !drawn.kept || drawn.fixed != fixed || !(drawn.drawing == drawing)) {
            // Drawn again on a full redraw, after a direct draw, when the fixed state (and so the
            // line colour) changed, or when the recording differs.
            prepare();
            drawing.Replay(replay);
            drawn.kept = true;
            drawn.fixed = fixed;
            // Swapping keeps this paint's recording for the next comparison and hands the old one
            // back to be cleared.
            std::swap(drawn.drawing, drawing);
        } else {
            return false;  // as drawn last time
        }
        redrawn = true;
        // The raised look of fixed cells goes over their content, so it is drawn after the replay.
        if (DefaultDrawing && fixed) {
            p.setPen(ToQColor(clWhite));
            p.drawLine(rc.Left, rc.Top, rc.Right - 1, rc.Top);
            p.drawLine(rc.Left, rc.Top, rc.Left, rc.Bottom - 1);
            p.setPen(ToQColor(clBtnShadow));
            p.drawLine(rc.Left, rc.Bottom - 1, rc.Right - 1, rc.Bottom - 1);
            p.drawLine(rc.Right - 1, rc.Top, rc.Right - 1, rc.Bottom - 1);
        }
        return false;
    });
    canvas_ = &nullCanvas_;
    p.end();
    // The whole kept image is copied, including cells not drawn again in this paint.
    QPainter(this).drawImage(0, 0, drawn_);
    // Painting only part of the grid (a window moved over it) shows only part of what
    // changed: the rest follows at once.
    if (redrawn && !(QRegion(rect()) - e->region()).isEmpty()) update();
}

void TStringGridView::wheelEvent(QWheelEvent* e) {
    // Without a bar the event is ignored so it can reach the parent widget.
    if (vbar_->isHidden()) {
        e->ignore();
        return;
    }
    // One notch of 120 moves three rows (up for a positive delta); deltas below 120 truncate to no
    // scrolling.
    const int steps = e->angleDelta().y() / 120;
    SetTopRow(topRow_ - 3 * steps);
    e->accept();
}

void TStringGridView::BeforeMouseDown(TMouseButton button, int x, int y) {
    if (button != mbLeft) return;
    int c, r;
    MouseToCell(x, y, c, r);
    // A miss gives −1, which falls below any fixed count, so misses are ignored like clicks on
    // fixed cells.
    if (c < FixedCols() || r < FixedRows()) return;
    // Selecting a cell ends the state set by ClearSelection.
    cleared_ = false;
    SetCol(c);
    SetRow(r);
    update();
}

void TStringGridView::Refresh() { update(); }

void TStringGridView::RefreshChanged() {
    if (!isVisible()) return;
    // FixedColor fills the low 32 bits, then RowSelect, DefaultDrawing and focus take bits 32 to
    // 34.
    const std::uint64_t look = static_cast<std::uint64_t>(FixedColor) | std::uint64_t{RowSelect} << 32 |
                               std::uint64_t{DefaultDrawing} << 33 | std::uint64_t{hasFocus()} << 34;
    const bool lookChanged = ShownStateChanged(look);
    // An owner-drawn grid may draw from state outside the table, so it always repaints.
    if (lookChanged || OnDrawCell || ChangeCount() != paintedChanges_) update();
}
