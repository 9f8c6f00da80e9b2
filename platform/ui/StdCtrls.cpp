/*
 * Builds the game's screen controls on Qt widgets. TItems stores the lines of memos, list and
 * combo boxes and calls its owner's Rebuild after each change, and Rebuild copies all lines into
 * the Qt widget. Panels, labels, images and bevels paint themselves with the game's fonts and
 * colours. The Qt-drawn controls apply font and background through ApplyNativeStyle at each
 * refresh. User-driven change signals run OnChange inside CallGuarded.
 */
#include "platform/ui/StdCtrls.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCursor>

#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/ui/Forms.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Raised puts light on top and left and dark on bottom and right; lowered swaps them. The
// top-right and bottom-left corner pixels take the second colour, because the later lines overdraw
// them.
void DrawEdge(QPainter& p, const QRect& r, bool raised) {
    const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
    p.setPen(raised ? light : dark);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(raised ? dark : light);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

}  // namespace

// Also compares against the widget's current font, so a font changed behind its back is applied
// again. The background is only handled when appliedBackground is given, and it never affects the
// return value.
bool ApplyNativeStyle(QWidget* w, const TFont& font, TFont& applied, TColor background, TColor* appliedBackground) {
    bool changed = false;
    if (!(font == applied) || w->font() != CachedQFont(font)) {
        changed = true;
        w->setFont(CachedQFont(font));
        QPalette pal = w->palette();
        pal.setColor(QPalette::Text, ToQColor(font.Color));
        pal.setColor(QPalette::WindowText, ToQColor(font.Color));
        pal.setColor(QPalette::ButtonText, ToQColor(font.Color));
        w->setPalette(pal);
        applied = font;
    }
    if (appliedBackground && *appliedBackground != background) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, ToQColor(background));
        w->setPalette(pal);
        *appliedBackground = background;
    }
    return changed;
}

// ---------------------------------------------------------------------------- TItems

void TItems::check(int i) const {
    // Throws EProgramError for any index outside 0..Count()-1.
    if (i < 0 || i >= Count()) throw EProgramError("list index out of bounds (" + std::to_string(i) + ")");
}

const std::string& TItems::Strings(int i) const {
    check(i);
    return lines_[static_cast<size_t>(i)];
}

void TItems::Set(int i, const std::string& s) {
    check(i);
    lines_[static_cast<size_t>(i)] = s;
    changed_();
}

int TItems::Add(const std::string& s) {
    lines_.push_back(s);
    changed_();
    return Count() - 1;
}

void TItems::Insert(int i, const std::string& s) {
    // Count() itself is allowed here and appends.
    if (i < 0 || i > Count()) throw EProgramError("list index out of bounds (" + std::to_string(i) + ")");
    lines_.insert(lines_.begin() + i, s);
    changed_();
}

void TItems::Delete(int i) {
    check(i);
    lines_.erase(lines_.begin() + i);
    changed_();
}

void TItems::Clear() {
    lines_.clear();
    changed_();
}

std::string TItems::Text() const {
    std::string out;
    // Every line, including the last, is followed by CR LF: {"a","b"} gives "a\r\nb\r\n".
    for (const std::string& l : lines_) out += l + "\r\n";
    return out;
}

void TItems::SetText(std::string_view text) {
    TStringList l;
    // Splitting goes through TStringList, and Assign then fires the change callback once.
    l.SetText(text);
    Assign(l);
}

void TItems::Assign(const TStringList& list) { Assign(list.Lines()); }

void TItems::Assign(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    changed_();
}

int TItems::IndexOf(std::string_view s) const {
    for (int i = 0; i < Count(); ++i)
        if (SameTextAscii(lines_[static_cast<size_t>(i)], s)) return i;
    return -1;
}

// ---------------------------------------------------------------------------- TPanel

TPanel::TPanel(TForm* form) : TQtControl(form->Client()) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // it fills itself
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetCaption(const std::string& caption) {
    caption_ = caption;
    update();
}

void TPanel::RefreshChanged() {
    // Alignment and BevelOuter are packed into one number (alignment above bit 8), so a change in
    // either one repaints.
    if (ShownStateChanged(static_cast<std::uint64_t>(Alignment) << 8 | static_cast<std::uint64_t>(BevelOuter)))
        update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(EffectiveColor()));
    if (BevelOuter != bvNone) DrawEdge(p, rect().adjusted(0, 0, -1, -1), BevelOuter == bvRaised);
    const TFont& f = Font();
    const int tw = TextLineWidth(f, caption_);
    // Centred by default. For example, width 100 and text 40 give x 30, left alignment gives 2 and
    // right alignment gives 58.
    int x = (width() - tw) / 2;
    if (Alignment == taLeftJustify) x = 2;
    if (Alignment == taRightJustify) x = width() - tw - 2;
    // Centres the font's height vertically.
    const int y = (height() - f.Height) / 2;
    p.setPen(isEnabled() ? ToQColor(f.Color) : ToQColor(clGrayText));
    DrawTextLine(p, f, x, y, caption_);
}

// ---------------------------------------------------------------------------- TLabel

TLabel::TLabel(TForm* form) : TQtControl(form->Client()) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // until it is transparent, it fills itself
    AdjustSize();
}

void TLabel::SetCaption(const std::string& caption) {
    caption_ = caption;
    AdjustSize();
    update();
}

void TLabel::SetAutoSize(bool on) {
    autoSize_ = on;
    AdjustSize();
}

void TLabel::SetAlignment(TAlignment a) {
    alignment_ = a;
    update();
}

void TLabel::SetTransparent(bool on) {
    transparent_ = on;
    // A transparent label must not be marked opaque, or Qt would skip painting what lies behind
    // it.
    setAttribute(Qt::WA_OpaquePaintEvent, !on);
    update();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    // Any explicit size ends auto-sizing, including sizes set by the constructor's callers.
    autoSize_ = false;
    TControl::SetBounds(left, top, width, height);
}

void TLabel::Refresh() {
    AdjustSize();
    update();
}

void TLabel::RefreshChanged() {
    if (!ShownStateChanged()) return;
    AdjustSize();
    update();
}

// Only sizes while autoSize_ holds, and it skips setGeometry when the size is already right. For
// example, a right-aligned label at x 100 and width 50 that grows to 80 moves to x 70, keeping its
// right edge at 150.
void TLabel::AdjustSize() {
    if (!autoSize_) return;
    const int w = TextLineWidth(Font(), caption_);
    const int h = Font().Height;
    if (w == width() && h == height()) return;
    // A right-aligned label keeps its right edge, any other its left edge.
    const int left = alignment_ == taRightJustify ? x() + width() - w : x();
    setGeometry(left, y(), w, h);
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!transparent_) p.fillRect(rect(), ToQColor(EffectiveColor()));
    const TFont& f = Font();
    const int tw = TextLineWidth(f, caption_);
    int x = 0;
    if (alignment_ == taCenter) x = (width() - tw) / 2;
    if (alignment_ == taRightJustify) x = width() - tw;
    p.setPen(isEnabled() ? ToQColor(f.Color) : ToQColor(clGrayText));
    DrawTextLine(p, f, x, 0, caption_);
}

// ---------------------------------------------------------------------------- TImage

TImage::TImage(TForm* form) : TQtControl(form->Client()) {
    SetBounds(0, 0, 105, 105);
    // Any picture change makes the colour-keyed copy stale and repaints.
    picture_.OnChange = [this] {
        keyedValid_ = false;
        update();
    };
}

TCanvas* TImage::Canvas() {
    // Sizes an empty picture to the control before handing out its canvas.
    if (picture_.Empty()) picture_.SetSize(width(), height());
    return picture_.Canvas();
}

void TImage::SetStretch(bool on) {
    stretch_ = on;
    update();
}

void TImage::SetTransparent(bool on) {
    transparent_ = on;
    keyedValid_ = false;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (picture_.Empty()) return;
    const QImage* img = &picture_.Image();
    // The keyed copy is built at most once per picture or transparency change and reused across
    // paints.
    if (transparent_ && picture_.HasTransparentColor()) {
        if (!keyedValid_) {
            keyed_ = WithColorKey(picture_.Image(), picture_.TransparentColor());
            keyedValid_ = true;
        }
        img = &keyed_;
    }
    QPainter p(this);
    if (stretch_)
        p.drawImage(rect(), *img);
    else
        p.drawImage(0, 0, *img);
}

// ---------------------------------------------------------------------------- TBevel

TBevel::TBevel(TForm* form) : TQtControl(form->Client()) { SetBounds(0, 0, 50, 50); }

void TBevel::RefreshChanged() {
    if (ShownStateChanged(static_cast<std::uint64_t>(Shape) << 8 | static_cast<std::uint64_t>(Style))) update();
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (Shape == bsBox) {
        DrawEdge(p, r, Style == bvRaised);
    } else {
        DrawEdge(p, r, Style == bvRaised);
        DrawEdge(p, r.adjusted(1, 1, -1, -1), Style != bvRaised);
    }
}

// ---------------------------------------------------------------------------- TMemo

TMemo::TMemo(TForm* form) : TNativeControl(form->Client()), lines_([this] { Rebuild(); }) {
    setReadOnly(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetColor(clWindow);
    SetBounds(0, 0, 185, 89);
    // Applies the font at once, so fontChanged_ is set and the first Rebuild sets line heights.
    Refresh();
}

void TMemo::Rebuild() {
    QStringList l;
    for (const std::string& s : lines_.Lines()) l << Q(s);
    setPlainText(l.join('\n'));
    // Lines as high as the characters, as the game's fonts lay them out.
    QTextCursor cur(document());
    cur.select(QTextCursor::Document);
    QTextBlockFormat fmt;
    // A fixed line height of font height plus 2: a 12-pixel font gives 14-pixel lines.
    fmt.setLineHeight(Font().Height + 2, QTextBlockFormat::FixedHeight);
    cur.mergeBlockFormat(fmt);
}

void TMemo::SetScrollBars(TScrollStyle s) {
    setVerticalScrollBarPolicy(s == ssVertical || s == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(s == ssHorizontal || s == ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetBorderStyle(TBorderStyle b) { setFrameShape(b == bsNone ? QFrame::NoFrame : QFrame::StyledPanel); }

void TMemo::SetWordWrap(bool on) { setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); }

void TMemo::Refresh() {
    TNativeControl::Refresh();
    // Line heights depend on the font, so the text is laid out again only when the font changed.
    if (fontChanged_) Rebuild();
}

void TMemo::RefreshChanged() {
    TNativeControl::RefreshChanged();
    if (fontChanged_) Rebuild();
}

// ---------------------------------------------------------------------------- TListBox

TListBox::TListBox(TForm* form) : TNativeControl(form->Client()), items_([this] { Rebuild(); }) {
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
    Refresh();
}

void TListBox::Rebuild() {
    const int keep = currentRow();
    clear();
    for (const std::string& s : items_.Lines()) addItem(Q(s));
    // Keeps the current row across a rebuild when it still exists; otherwise nothing is current.
    if (keep >= 0 && keep < count()) setCurrentRow(keep);
}

int TListBox::ItemIndex() const {
    const auto sel = selectedItems();
    // Answers from the selection, not from the current row.
    return sel.isEmpty() ? -1 : row(sel.front());
}

void TListBox::SetItemIndex(int i) {
    if (i < 0 || i >= count()) {
        clearSelection();
        setCurrentRow(-1);
    } else {
        setCurrentRow(i);
    }
}

// ---------------------------------------------------------------------------- TComboBox

TComboBox::TComboBox(TForm* form) : TNativeControl(form->Client()), items_([this] { Rebuild(); }) {
    setEditable(false);
    SetBounds(0, 0, 145, 21);
    // Qt emits activated only when the user picks an item, so SetItemIndex and Rebuild do not fire
    // OnChange.
    QObject::connect(this, &QComboBox::activated, [this](int) {
        if (OnChange) CallGuarded([&] { OnChange(this); });
    });
    Refresh();
}

void TComboBox::Rebuild() {
    const int keep = currentIndex();
    clear();
    for (const std::string& s : items_.Lines()) addItem(Q(s));
    // A kept index of -1, or one past the new end, leaves nothing selected.
    setCurrentIndex(keep < count() ? keep : -1);
}

void TComboBox::SetItemIndex(int i) { setCurrentIndex(i >= 0 && i < count() ? i : -1); }

// ---------------------------------------------------------------------------- TSpinEdit

TSpinEdit::TSpinEdit(TForm* form) : TNativeControl(form->Client()) {
    // A read-only text field means only the arrows change the value.
    lineEdit()->setReadOnly(true);
    setRange(0, 100);
    SetBounds(0, 0, 57, 22);
    // valueChanged also fires for SetValue and range changes that move the value, so OnChange runs
    // for program changes too.
    QObject::connect(this, &QSpinBox::valueChanged, [this](int) {
        if (OnChange) CallGuarded([&] { OnChange(this); });
    });
    Refresh();
}

// ---------------------------------------------------------------------------- TRadioButton

TRadioButton::TRadioButton(TForm* form) : TNativeControl(form->Client()) {
    SetBounds(0, 0, 113, 17);
    Refresh();
}

// ---------------------------------------------------------------------------- TScrollBar

TScrollBar::TScrollBar(TForm* form, TScrollBarKind kind) : TQtControl(form->Client()) {
    setOrientation(kind == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
    setRange(0, 100);
    setSingleStep(1);
    // Page step 1 makes a click on the track move the position by one, like an arrow.
    setPageStep(1);
    if (kind == sbHorizontal)
        SetBounds(0, 0, 121, 17);
    else
        SetBounds(0, 0, 17, 121);
    // Fires for program changes as well as user ones, including SetPosition and SetParams.
    QObject::connect(this, &QScrollBar::valueChanged, [this](int) {
        if (OnChange) CallGuarded([&] { OnChange(this); });
    });
}

void TScrollBar::SetParams(int position, int min, int max) {
    // The range is set before the value so the position is clamped to the new bounds, not the old
    // ones.
    setRange(min, max);
    setValue(position);
}
