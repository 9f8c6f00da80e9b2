#include "platform/ui/Controls.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

int TFont::Size() const { return static_cast<int>(std::lround(Height * 72.0 / 96.0)); }

void TFont::SetSize(int points) { Height = static_cast<int>(std::lround(points * 96.0 / 72.0)); }

std::string InstalledFontFamily(std::string_view windowsName) {
    // Every font the screens name is a Japanese Windows font; the Mincho faces have serifs.
    const bool serif = windowsName.find("明朝") != std::string_view::npos ||
                       windowsName.find("Mincho") != std::string_view::npos;
    static const bool haveSerif = QFontDatabase::hasFamily("Noto Serif CJK JP");
    return serif && haveSerif ? "Noto Serif CJK JP" : "Noto Sans CJK JP";
}

int FontAscent(const TFont& font) {
    // The Japanese fonts' ideographic box runs from 0.88 em above the baseline to 0.12 below.
    return static_cast<int>(std::lround(font.Height * 0.88));
}

namespace {

QFont MakeQFont(const TFont& font) {
    QFont f(QString::fromStdString(InstalledFontFamily(font.Name)));
    f.setPixelSize(std::max(1, font.Height));
    f.setBold((font.Style & fsBold) != 0);
    f.setItalic((font.Style & fsItalic) != 0);
    f.setUnderline((font.Style & fsUnderline) != 0);
    return f;
}

struct LaidOutText {
    QList<QGlyphRun> runs;  // positioned with the baseline at 0
    int width = 0;
    bool laidOut = false;  // false: drawn as Qt draws a string (control characters in it)
};

// One font of the game with its metrics and the strings last drawn in it.
struct CachedFont {
    explicit CachedFont(const TFont& f)
        : name(f.Name), height(f.Height), style(f.Style), font(MakeQFont(f)), metrics(font) {}
    bool Is(const TFont& f) const { return f.Height == height && f.Style == style && f.Name == name; }

    std::string name;
    int height;
    TFontStyles style;
    QFont font;
    QFontMetrics metrics;
    std::unordered_map<std::string, LaidOutText> texts;
};

// The screens use a few dozen fonts: a list searched from the last one used is enough.
// It lives until the application goes (its Qt fonts must not outlive Qt's font system).
std::vector<std::unique_ptr<CachedFont>>& FontList() {
    static auto* fonts = new std::vector<std::unique_ptr<CachedFont>>();
    return *fonts;
}
CachedFont* lastFont = nullptr;

CachedFont& FontFor(const TFont& f) {
    if (lastFont && lastFont->Is(f)) return *lastFont;
    for (auto& c : FontList())
        if (c->Is(f)) return *(lastFont = c.get());
    FontList().push_back(std::make_unique<CachedFont>(f));
    return *(lastFont = FontList().back().get());
}

const LaidOutText& LaidOut(CachedFont& c, const std::string& text) {
    if (auto it = c.texts.find(text); it != c.texts.end()) return it->second;
    // Changing texts (a clock, a commentary line) would grow the list without end.
    if (c.texts.size() >= 2048) c.texts.clear();
    const QString s = QString::fromStdString(text);
    LaidOutText t;
    t.width = c.metrics.horizontalAdvance(s);
    // A line layout would break at a line feed where string drawing does not; underlines
    // are placed by string drawing too.
    const bool plain = std::none_of(text.begin(), text.end(), [](char ch) { return ch >= 0 && ch < 0x20; });
    if (!plain || (c.style & fsUnderline)) return c.texts.emplace(text, std::move(t)).first->second;
    t.laidOut = true;
    QTextLayout layout(s, c.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(1e6);
    layout.endLayout();
    if (line.isValid()) {
        t.runs = layout.glyphRuns();
        // drawGlyphRun puts the glyphs at their layout places: make the baseline 0.
        const qreal ascent = line.ascent();
        for (QGlyphRun& r : t.runs) {
            QList<QPointF> pos = r.positions();
            for (QPointF& p : pos) p.ry() -= ascent;
            r.setPositions(pos);
        }
    }
    return c.texts.emplace(text, std::move(t)).first->second;
}

}  // namespace

void ForgetCachedFonts() {
    lastFont = nullptr;
    FontList().clear();
}

QFont ToQFont(const TFont& font) { return FontFor(font).font; }

const QFont& CachedQFont(const TFont& font) { return FontFor(font).font; }

const QFontMetrics& CachedFontMetrics(const TFont& font) { return FontFor(font).metrics; }

int TextLineWidth(const TFont& font, const std::string& text) {
    if (text.empty()) return 0;
    return LaidOut(FontFor(font), text).width;
}

void DrawTextLine(QPainter& p, const TFont& font, int x, int top, const std::string& text) {
    if (text.empty()) return;
    CachedFont& c = FontFor(font);
    const QPointF baseline(x, top + FontAscent(font));
    const LaidOutText& t = LaidOut(c, text);
    if (!t.laidOut) {
        p.setFont(c.font);
        p.drawText(baseline, QString::fromStdString(text));
        return;
    }
    for (const QGlyphRun& r : t.runs) p.drawGlyphRun(baseline, r);
}

QColor ToQColor(TColor c) { return QColor((c >> 16) & 255, (c >> 8) & 255, c & 255); }

TColor FromQColor(const QColor& c) { return RGBColor(c.red(), c.green(), c.blue()); }

TMouseButton ToMouseButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::RightButton: return mbRight;
        case Qt::MiddleButton: return mbMiddle;
        default: return mbLeft;
    }
}

TShiftState ToShiftState(const QMouseEvent* e) {
    TShiftState s = 0;
    const auto m = e->modifiers();
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (m & Qt::AltModifier) s |= ssAlt;
    const auto b = e->buttons() | e->button();
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

namespace {
int guardDepth = 0;
}

void CallGuarded(const std::function<void()>& handler, bool refresh) {
    struct Depth {
        Depth() { ++guardDepth; }
        ~Depth() { --guardDepth; }
    };
    {
        Depth depth;
        try {
            handler();
        } catch (const std::exception& e) {
            ShowException(e.what());
        } catch (...) {
            ShowException("不明なエラーが発生しました");
        }
    }
    if (guardDepth == 0 && refresh) {
        RefreshWindows();
        if (Application) Application->WakeIdle();
    }
}

void CallPaintGuarded(const std::function<void()>& handler, std::string& lastError) {
    std::string message;
    try {
        handler();
        return;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "不明なエラーが発生しました";
    }
    if (message == lastError) return;
    lastError = message;
    QTimer::singleShot(0, [message] { ShowException(message); });
}

void ShowException(const std::string& message) { ShowErrorBox(message); }

void RefreshWindows() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* form = dynamic_cast<TForm*>(top);
        if (!form || !form->isVisible()) continue;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (auto* c = dynamic_cast<TControl*>(w)) c->RefreshChanged();
        }
        // A window that paints itself draws from the game's state.
        if (form->OnPaint) form->Client()->update();
    }
}

namespace {
quint64 DoubleClickTime() { return static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval()); }

int PageTurnsOf(const QWidget* window) {
    const auto* form = dynamic_cast<const TForm*>(window);
    return form ? form->PageTurns() : 0;
}

// What stood when the last press came, of the mouse or a key: every window shown, where,
// and the page it showed. A press within the double-click time of it comes too soon to be
// aimed at anything that press changed: it acts only on a window that stood as it was.
struct TStood {
    QPointer<QWidget> window;
    QRect frame;
    int pageTurns = 0;
    bool shownAgain = false;  // hidden and shown since: what it shows now is another showing
};
struct TLastPress {
    bool any = false;
    quint64 time = 0;
    std::vector<TStood> windows;
} lastPress;

bool Gone(const TStood& s) {
    return !s.window || !s.window->isVisible() || s.shownAgain || s.window->frameGeometry() != s.frame;
}

// Whether a press at `time` reaching `window` comes too soon after the last press to have
// seen what it lands on: `window` is new since that press (opened, or shown again), turned
// to another page, or uncovered (a window that stood over `covered` has gone).
bool Unseen(QWidget* window, quint64 time, const std::function<bool(const QRect&)>& covered) {
    if (!lastPress.any || time < lastPress.time || time - lastPress.time > DoubleClickTime()) return false;
    bool stood = false;
    for (const TStood& s : lastPress.windows) {
        if (Gone(s)) {
            if (covered(s.frame)) return true;
        } else if (s.window == window) {
            if (PageTurnsOf(window) != s.pageTurns) return true;
            stood = true;
        }
    }
    return !stood;
}

void RememberPress(quint64 time) {
    lastPress.any = true;
    lastPress.time = time;
    lastPress.windows.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::ToolTip)
            lastPress.windows.push_back({w, w->frameGeometry(), PageTurnsOf(w), false});
}

// A window opened since the last press: its release, were one to reach it, is no click.
bool NewSincePress(QWidget* window) {
    return std::none_of(lastPress.windows.begin(), lastPress.windows.end(),
                        [&](const TStood& s) { return s.window == window && !Gone(s); });
}

// The widget that took the first press of the burst under way: the double-click press, and
// the releases, that follow belong to it alone.
QPointer<QObject> pressReceiver;
bool dropRelease = false;

// The burst of presses under way: each press of one button follows the one before within
// the double-click time and distance (the presses of a double or triple click). Its first
// press acts; its second, on the widget the first went to, is the double click; every other
// press of it does nothing, whatever it lands on.
struct TBurst {
    bool started = false;
    int presses = 0;
    quint64 lastPress = 0;
    QPoint lastPos;
    Qt::MouseButton button = Qt::NoButton;
} burst;

bool ContinuesBurst(const QMouseEvent* e) {
    if (!burst.started || e->timestamp() < burst.lastPress || e->button() != burst.button) return false;
    const QPoint d = e->globalPosition().toPoint() - burst.lastPos;
    const int near = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    return e->timestamp() - burst.lastPress <= DoubleClickTime() && std::abs(d.x()) <= near && std::abs(d.y()) <= near;
}

// A control, the viewport a scrolling control takes the mouse in, or a form's client area.
bool IsGameWidget(QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return false;
    if (dynamic_cast<TControl*>(w)) return true;
    QWidget* parent = w->parentWidget();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(parent); area && area->viewport() == w)
        return dynamic_cast<TControl*>(parent) != nullptr;
    auto* form = dynamic_cast<TForm*>(parent);
    return form && form->Client() == w;
}

// A scroll bar or a spin edit's arrows step once for every press, as the player sees.
bool StepsOnEveryPress(QObject* o) {
    return qobject_cast<QAbstractSlider*>(o) || qobject_cast<QAbstractSpinBox*>(o);
}

// Menus and lists that pop up on a press handle the presses that follow themselves.
bool InPopup(QWidget* w) { return w->window()->windowType() == Qt::Popup; }

bool DropPress(QObject* receiver, QWidget* widget, const QMouseEvent* e) {
    const bool dblclick = e->type() == QEvent::MouseButtonDblClick;
    const QPoint at = e->globalPosition().toPoint();
    const bool unseen = !InPopup(widget) &&
                        Unseen(widget->window(), e->timestamp(), [&](const QRect& r) { return r.contains(at); });
    RememberPress(e->timestamp());
    // The toolkit's double-click press is the second of a burst whatever we measured.
    if (!ContinuesBurst(e)) burst.presses = dblclick ? 1 : 0;
    burst.started = true;
    ++burst.presses;
    burst.lastPress = e->timestamp();
    burst.lastPos = at;
    burst.button = e->button();
    if (unseen) {
        // Nor is the rest of its burst a double click of anything.
        pressReceiver = nullptr;
        dropRelease = true;
        return true;
    }
    if (burst.presses == 1 || InPopup(widget)) {
        if (!dblclick) pressReceiver = receiver;
        dropRelease = false;
        return false;
    }
    const bool same = receiver == pressReceiver;
    if (same && ((dblclick && burst.presses == 2) || StepsOnEveryPress(receiver))) {
        dropRelease = false;
        return false;
    }
    dropRelease = true;
    return true;
}

// The key under way: its auto-repeats, and its presses again within the double-click time
// of the last, belong to the window that was on top when it went down (none when its press
// was dropped).
struct TKeyBurst {
    int key = 0;
    quint64 lastPress = 0;
    QPointer<QWidget> window;
} keyBurst;
}  // namespace

bool DropStrayMouseEvent(QObject* receiver, QEvent* e) {
    // The window gets every event before the widget under the mouse does, the press of a
    // double click only the window.
    if (!receiver->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(receiver);
    switch (e->type()) {
        case QEvent::Show:
            if (widget->isWindow())
                for (TStood& s : lastPress.windows)
                    if (s.window == widget) s.shownAgain = true;
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return DropPress(receiver, widget, static_cast<QMouseEvent*>(e));
        case QEvent::MouseButtonRelease: {
            // The release of a dropped press, or one that reaches another widget than its
            // press did (a window that closed, or one that opened over it).
            const bool late = !InPopup(widget) && NewSincePress(widget->window()) && receiver != pressReceiver;
            const bool dropped = dropRelease;
            dropRelease = false;
            return dropped || late || (receiver != pressReceiver && IsGameWidget(receiver));
        }
        default: return false;
    }
}

bool DropStrayKeyEvent(QObject* receiver, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !receiver->isWidgetType()) return false;
    const auto* ke = static_cast<QKeyEvent*>(e);
    QWidget* window = static_cast<QWidget*>(receiver)->window();
    // A key has no place: it finds its window uncovered when a window that stood over any
    // of it has gone.
    const QRect frame = window->frameGeometry();
    const bool unseen = !InPopup(window) &&
                        Unseen(window, ke->timestamp(), [&](const QRect& r) { return r.intersects(frame); });
    RememberPress(ke->timestamp());
    const bool quick = ke->timestamp() >= keyBurst.lastPress &&
                       ke->timestamp() - keyBurst.lastPress <= DoubleClickTime();
    const bool continues = keyBurst.key == ke->key() && (ke->isAutoRepeat() || quick);
    keyBurst.lastPress = ke->timestamp();
    // A window freed since reads as none: what is on top now is another.
    if (continues) return unseen || window != keyBurst.window;
    // The repeat of a key whose press was not this one's (another key went down since).
    if (ke->isAutoRepeat()) return true;
    keyBurst.key = ke->key();
    keyBurst.window = unseen ? nullptr : window;
    return unseen;
}

std::string TComponent::Name() const { return self_->objectName().toStdString(); }

void TComponent::SetName(const std::string& name) { self_->setObjectName(QString::fromStdString(name)); }

TControl::TControl(QWidget* self, TObject* sender) : TComponent(self), widget_(self), sender_(sender) {
    // A control starts with its form's font.
    if (auto* f = dynamic_cast<TForm*>(self->window())) font_ = f->Font();
}

TControl::~TControl() = default;

TForm* TControl::Form() const { return dynamic_cast<TForm*>(widget_->window()); }

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }
void TControl::SetLeft(int left) { widget_->move(left, widget_->y()); }
void TControl::SetTop(int top) { widget_->move(widget_->x(), top); }
void TControl::SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
void TControl::SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
void TControl::SetPos(int left, int top) { widget_->move(left, top); }

void TControl::SetBounds(int left, int top, int width, int height) {
    widget_->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

TRect TControl::BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }

bool TControl::Visible() const { return !widget_->isHidden(); }
void TControl::SetVisible(bool visible) { widget_->setVisible(visible); }
bool TControl::Enabled() const { return widget_->isEnabled(); }
void TControl::SetEnabled(bool enabled) {
    widget_->setEnabled(enabled);
    widget_->update();
}

void TControl::SetCursor(TCursor cursor) {
    if (cursor == crHandPoint)
        widget_->setCursor(Qt::PointingHandCursor);
    else if (cursor == crHourGlass)
        widget_->setCursor(Qt::WaitCursor);
    else
        widget_->unsetCursor();
}

void TControl::BringToFront() { widget_->raise(); }
void TControl::SendToBack() { widget_->lower(); }

void TControl::SetFont(const TFont& font) {
    font_ = font;
    Refresh();
}

void TControl::SetColor(TColor color) {
    color_ = color;
    parentColor_ = false;
    Refresh();
}

TColor TControl::EffectiveColor() const {
    if (parentColor_) {
        if (TForm* f = Form()) return f->Color();
    }
    return color_;
}

void TControl::Refresh() { widget_->update(); }

void TControl::RefreshChanged() {
    if (ShownStateChanged()) widget_->update();
}

bool TControl::ShownStateChanged(std::uint64_t extra) {
    const TColor color = EffectiveColor();
    const bool enabled = widget_->isEnabled();
    if (shown_.valid && shown_.color == color && shown_.enabled == enabled && shown_.extra == extra &&
        shown_.font == font_)
        return false;
    shown_ = Shown{font_, color, enabled, extra, true};
    return true;
}
void TControl::Invalidate() { widget_->update(); }
void TControl::Repaint() {
    Refresh();
    widget_->repaint();
}

void TControl::BeginDrag() {
    dragging_ = true;
    dragTarget_ = nullptr;
    dragAccepted_ = false;
}

void TControl::EndDrag() {
    dragging_ = false;
    dragTarget_ = nullptr;
    dragAccepted_ = false;
}

bool TControl::TakesMouse() const {
    return OnClick || OnDblClick || OnMouseDown || OnMouseUp || OnMouseMove || PopupMenu;
}

bool TControl::Closing() const {
    const TForm* f = Form();
    return f && f->Released();
}

bool TControl::MousePress(QMouseEvent* e) {
    if (!widget_->isEnabled() || !TakesMouse()) return false;
    // A released window takes the rest of the mouse and acts no more.
    if (Closing()) return true;
    const TMouseButton b = ToMouseButton(e->button());
    const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
    const QPoint global = e->globalPosition().toPoint();
    const TShiftState shift = ToShiftState(e);
    QPointer<QWidget> alive(widget_);
    pressed_ = b == mbLeft;
    CallGuarded([&] {
        BeforeMouseDown(b, x, y);
        if (alive && !Closing() && OnMouseDown) OnMouseDown(sender_, b, shift, x, y);
    });
    if (!alive || Closing()) return true;
    if (b == mbRight && PopupMenu && PopupMenu->AutoPopup) PopupMenu->Popup(global.x(), global.y());
    return true;
}

bool TControl::MouseDouble(QMouseEvent* e) {
    if (!widget_->isEnabled() || !TakesMouse()) return false;
    if (Closing()) return true;
    const TMouseButton b = ToMouseButton(e->button());
    const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
    const TShiftState shift = ToShiftState(e) | ssDouble;
    QPointer<QWidget> alive(widget_);
    // The second press of a double click is no click: the first one was. It brings the
    // double-click event, then the press with ssDouble; a grid keeps its selection.
    pressed_ = false;
    if (b == mbLeft && OnDblClick) CallGuarded([&] { OnDblClick(sender_); });
    if (!alive || Closing() || !OnMouseDown) return true;
    CallGuarded([&] { OnMouseDown(sender_, b, shift, x, y); });
    return true;
}

bool TControl::MouseRelease(QMouseEvent* e) {
    if (dragging_) {
        QPointer<QWidget> target = dragTarget_;
        const bool accepted = dragAccepted_;
        const QPoint p = dragPoint_;
        EndDrag();
        if (accepted && target && !Closing()) {
            if (auto* t = dynamic_cast<TControl*>(target.data()); t && t->OnDragDrop)
                CallGuarded([&] { t->OnDragDrop(t->sender_, sender_, p.x(), p.y()); });
        }
        pressed_ = false;
        return true;
    }
    if (!widget_->isEnabled() || !TakesMouse()) return false;
    if (Closing()) return true;
    const TMouseButton b = ToMouseButton(e->button());
    const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
    const TShiftState shift = ToShiftState(e);
    const bool click = b == mbLeft && pressed_ && widget_->rect().contains(x, y);
    pressed_ = false;
    QPointer<QWidget> alive(widget_);
    if (click && OnClick) CallGuarded([&] { OnClick(sender_); });
    if (alive && !Closing() && OnMouseUp) CallGuarded([&] { OnMouseUp(sender_, b, shift, x, y); });
    return true;
}

bool TControl::MouseMove(QMouseEvent* e) {
    if (dragging_) {
        QWidget* parent = widget_->parentWidget();
        if (!parent) return true;
        const QPoint clientPos = parent->mapFromGlobal(e->globalPosition().toPoint());
        TControl* target = DragTarget(clientPos);
        dragTarget_ = target ? target->widget_ : nullptr;
        dragAccepted_ = false;
        if (target) {
            const QPoint p = target->widget_->mapFromGlobal(e->globalPosition().toPoint());
            dragPoint_ = p;
            bool accept = false;
            CallGuarded([&] { target->OnDragOver(target->sender_, sender_, p.x(), p.y(), dsDragMove, accept); });
            dragAccepted_ = accept;
        }
        return true;
    }
    if (!widget_->isEnabled() || !OnMouseMove) return false;
    if (Closing()) return true;
    const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
    const TShiftState shift = ToShiftState(e);
    CallGuarded([&] { OnMouseMove(sender_, shift, x, y); });
    return true;
}

TControl* TControl::DragTarget(QPoint clientPos) const {
    // The topmost visible control under the mouse that takes dragged controls.
    QWidget* parent = widget_->parentWidget();
    const QObjectList& kids = parent->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* w = qobject_cast<QWidget*>(*it);
        if (!w || w == widget_ || w->isHidden() || !w->geometry().contains(clientPos)) continue;
        auto* c = dynamic_cast<TControl*>(w);
        if (c && c->OnDragOver) return c;
    }
    return nullptr;
}
