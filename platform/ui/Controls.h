#pragma once
// Base of every window control: geometry, visibility, tag and name, font, mouse events,
// dragging, and the error boundary every event runs in.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Bitmap.h"
#include "platform/core/Geometry.h"
#include "platform/core/TObject.h"

class QPainter;
class TForm;
class TPopupMenu;

// The named colours the screens use (0xRRGGBB).
constexpr TColor clBlack = 0x000000, clWhite = 0xFFFFFF, clRed = 0xFF0000, clLime = 0x00FF00, clBlue = 0x0000FF,
                 clYellow = 0xFFFF00, clFuchsia = 0xFF00FF, clAqua = 0x00FFFF, clMaroon = 0x800000, clGreen = 0x008000,
                 clNavy = 0x000080, clOlive = 0x808000, clPurple = 0x800080, clTeal = 0x008080, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clCream = 0xFFFBF0, clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xA6CAF0,
                 clMedGray = 0xA0A0A4, clBtnFace = 0xF0F0F0, clBtnShadow = 0xA0A0A0, clBtnHighlight = 0xFFFFFF,
                 cl3DDkShadow = 0x696969, clWindow = 0xFFFFFF, clWindowText = 0x000000, clHighlight = 0x0078D7,
                 clHighlightText = 0xFFFFFF, clGrayText = 0x6D6D6D;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TCursor { crDefault, crHandPoint, crArrow, crHourGlass };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TBorderStyle { bsNone, bsSingle };

using TFontStyles = unsigned;
constexpr TFontStyles fsBold = 1, fsItalic = 2, fsUnderline = 4;

// A font as the screens give it: a Windows font name (mapped to an installed Japanese font),
// a pixel height and styles.
struct TFont {
    std::string Name = "ＭＳ Ｐゴシック";
    int Height = 12;  // character height in pixels
    TColor Color = clWindowText;
    TFontStyles Style = 0;

    // Point size at 96 dots per inch (Size 10 is 13 pixels).
    int Size() const;
    void SetSize(int points);
    bool operator==(const TFont&) const = default;
};
// The installed family that stands in for a Windows font name.
std::string InstalledFontFamily(std::string_view windowsName);
// Distance from the top of a text line to its baseline, and the line height, in pixels:
// text is laid out in a cell as high as the character height, as the game's fonts are.
int FontAscent(const TFont& font);

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;

// The error boundary: runs an event handler; an exception that escapes it is shown in the
// standard error box and the program goes on. Afterwards every visible window is redrawn
// from its tables (cell writes are not notified); painting handlers pass refresh = false.
void CallGuarded(const std::function<void()>& handler, bool refresh = true);
// For handlers that run while a window paints: an escaped exception is shown once the
// painting is over, and the same message only once in a row (a handler that fails at every
// paint would otherwise bring the box back for ever).
void CallPaintGuarded(const std::function<void()>& handler, std::string& lastError);
// The standard error box (the application's title as caption, the message as text).
void ShowException(const std::string& message);
// Draws again what changed in every visible window (see TControl::RefreshChanged) and
// brings the native controls' fonts and colours up to date; Qt paints it all at once when
// the current event is over.
void RefreshWindows();

// Every mouse event passes here first (the application's notify): true drops it. A press
// within the double-click time of the press before it (mouse or key), wherever it lands,
// does nothing on a window that press opened, uncovered or turned (TForm::MarkPageTurn).
// A burst of presses (each within the double-click time and distance of the one before)
// acts once: its first press acts, its second is the double click of the control the first
// went to, and every other press, and the release of a dropped press, does nothing. A
// scroll bar or spin edit still steps at every press on it.
bool DropStrayMouseEvent(QObject* receiver, QEvent* e);
// Every key press passes here first: true drops a press within the double-click time of the
// press before it that reaches a window that press opened, uncovered or turned, and an
// auto-repeat, or a quick press again of the same key, that reaches another window than the
// one on top when the key went down.
bool DropStrayKeyEvent(QObject* receiver, QEvent* e);

// Name and Tag of every component, visual or not. Components belong to a form.
class TComponent {
public:
    explicit TComponent(QObject* self) : self_(self) {}
    virtual ~TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name() const;
    void SetName(const std::string& name);
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    QObject* QtObject() const { return self_; }

private:
    QObject* self_;
    int tag_ = 0;
};

// A control at a fixed place and size in its form's client area; it starts with its form's
// font and shows its form's colour until given one.
class TControl : public TComponent {
public:
    TControl(QWidget* self, TObject* sender);
    ~TControl() override;

    QWidget* Widget() const { return widget_; }
    TObject* Sender() const { return sender_; }
    TForm* Form() const;

    int Left() const;
    int Top() const;
    virtual int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    virtual void SetWidth(int width);
    void SetHeight(int height);
    void SetPos(int left, int top);
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const;

    virtual bool Visible() const;
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    void SetCursor(TCursor cursor);
    void BringToFront();
    void SendToBack();

    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // True until a colour is set: the control shows its form's colour.
    bool ParentColor() const { return parentColor_; }
    TColor EffectiveColor() const;

    // Shown on a right click after OnMouseDown (when the menu pops up automatically).
    TPopupMenu* PopupMenu = nullptr;

    // Draws again from the control's data (and applies font and colour to native controls).
    virtual void Refresh();
    // What RefreshWindows does for each control of a shown window: draws again only when
    // what the control shows from changed since the last time (its font and colour, set or
    // written through Font(), and the settings and data of its own kind); a control whose
    // drawing depends on outside state (an owner-drawn grid) draws again every time.
    // Native controls bring their font and colour up to date when those changed.
    virtual void RefreshChanged();
    void Invalidate();
    void Repaint();

    // Dragging: started from OnMouseDown; while the button is held, the control under the
    // mouse gets OnDragOver, and OnDragDrop when it accepted the last move.
    void BeginDrag();
    void EndDrag();
    bool Dragging() const { return dragging_; }

    TNotifyEvent OnClick, OnDblClick;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

    // Mouse plumbing for the widget classes; true when the event was taken.
    bool MousePress(QMouseEvent* e);
    bool MouseRelease(QMouseEvent* e);
    bool MouseDouble(QMouseEvent* e);
    bool MouseMove(QMouseEvent* e);

protected:
    // Runs after the control's own press handling (a grid moves its selection first).
    virtual void BeforeMouseDown(TMouseButton, int, int) {}
    // Whether the control keeps a press for itself; one without mouse handlers lets it
    // reach its form (as does a disabled control).
    virtual bool TakesMouse() const;
    // True when the font, colour or enabled state, or `extra` (settings of the control's
    // kind folded into one number), differ from the previous call; the first call is true.
    bool ShownStateChanged(std::uint64_t extra = 0);

private:
    TControl* DragTarget(QPoint clientPos) const;
    // True once the control's window was released: it takes the mouse and does nothing.
    bool Closing() const;

    QWidget* widget_;
    TObject* sender_;
    TFont font_;
    TColor color_ = clBtnFace;
    bool parentColor_ = true;
    bool dragging_ = false;
    bool pressed_ = false;  // a left press that a release inside makes a click
    QPointer<QWidget> dragTarget_;
    bool dragAccepted_ = false;
    QPoint dragPoint_;
    // What the control showed at the last ShownStateChanged.
    struct Shown {
        TFont font;
        TColor color = 0;
        bool enabled = false;
        std::uint64_t extra = 0;
        bool valid = false;
    };
    Shown shown_;
};

TMouseButton ToMouseButton(Qt::MouseButton b);
TShiftState ToShiftState(const QMouseEvent* e);
// The Qt font for a game font.
QFont ToQFont(const TFont& font);
// The same font and its metrics, made once per name, height and style (the colour is no
// part of a font) and kept while the application lives.
const QFont& CachedQFont(const TFont& font);
const QFontMetrics& CachedFontMetrics(const TFont& font);
// Width in pixels of one line of text, and drawing it in the painter's pen with the top
// of its line at (x, top) (the baseline FontAscent below). Recent strings are kept laid
// out per font, so drawing the same texts again costs no text shaping.
int TextLineWidth(const TFont& font, const std::string& text);
void DrawTextLine(QPainter& p, const TFont& font, int x, int top, const std::string& text);
// Drops the kept fonts (the application does it before the window system goes).
void ForgetCachedFonts();
// 0xRRGGBB <-> Qt colour.
QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);

// A Qt widget class joined to the control plumbing; ObjBase gives the TObject that handlers
// receive as Sender. Native controls (Native = true) handle the mouse themselves first
// (selection, text) and then fire the game's mouse events.
template <class QBase, class ObjBase = TObject, bool Native = false>
class TQtControl : public QBase, public ObjBase, public TControl {
public:
    // Controls start visible, also on a form that is already shown.
    explicit TQtControl(QWidget* parent) : QBase(parent), TControl(this, this) { QBase::show(); }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (Native) QBase::mousePressEvent(e);
        if (!MousePress(e) && !Native) QBase::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (Native) QBase::mouseReleaseEvent(e);
        if (!MouseRelease(e) && !Native) QBase::mouseReleaseEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (Native) QBase::mouseDoubleClickEvent(e);
        if (!MouseDouble(e) && !Native) QBase::mouseDoubleClickEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (Native) QBase::mouseMoveEvent(e);
        if (!MouseMove(e) && !Native) QBase::mouseMoveEvent(e);
    }
};
