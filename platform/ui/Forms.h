#pragma once
// The application (title, message loop, quit only by command, idle event, event pump),
// top-level windows (TForm), window timers and the idle-event component.
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

class QApplication;
class QTranslator;
class TApplicationEvents;
class TMainMenu;

constexpr int VK_RETURN = 13, VK_ESCAPE = 27, VK_SPACE = 32;
using TKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;

// Every key event passes here first (the application's notify): the window's OnKeyDown
// sees it before the control; true when the window took it.
bool PreviewKey(QObject* receiver, QEvent* e);

// A form variable: reads as nil once its window is freed.
template <class T>
using TFormRef = QPointer<T>;

class TApplication : public TObject {
public:
    // Creates the window system's application object (once per program).
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    std::string Title() const { return title_; }
    void SetTitle(const std::string& title);

    // Runs the message loop until Terminate. Closing a window never ends the program.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Lets Run start again after a Terminate (tests run the loop more than once).
    void ClearTerminated();
    // Lets the window system process pending input and painting, then returns. The idle
    // event does not run inside it.
    void ProcessMessages();

    // Frees every window still open (each runs its OnDestroy).
    void FreeForms();

    // The toolkit's own texts (file dialogs, context menus of edits and scroll bars) in
    // Japanese, whatever the machine's language; false when the translation is not installed.
    bool UseJapaneseToolkitTexts();

    // The idle event (used by TApplicationEvents).
    void AddIdleHandler(TApplicationEvents* events);
    void RemoveIdleHandler(TApplicationEvents* events);
    // Makes the idle event run once more when the loop is next idle.
    void WakeIdle();
    // Runs one pass of the idle event as the loop does; false when it could not run now
    // (re-entered, inside ProcessMessages or a nested loop, or no handler).
    bool DoIdle();

private:
    void IdleTimeout();

    std::unique_ptr<QApplication> qt_;
    std::string title_;
    bool terminated_ = false;
    bool running_ = false;
    bool inIdle_ = false;
    int pumpDepth_ = 0;
    std::vector<TApplicationEvents*> idle_;
    QTimer* idleTimer_ = nullptr;
    // Windows are redrawn after idle passes at most once a display frame: the match loop
    // passes every millisecond.
    QTimer* idleRefresh_ = nullptr;
    std::unique_ptr<QElapsedTimer> sinceIdleRefresh_;
    std::unique_ptr<QObject> wakeFilter_;
    std::unique_ptr<QTranslator> toolkitTexts_;
};

// The application object of the program (nullptr before it is created).
extern TApplication* Application;
// The application, created with a placeholder command line when none exists yet.
TApplication& InitApplication();

enum TFormBorderStyle { fbsSingle, fbsNone };

// A top-level window: a fixed client area at a screen place, caption, colour, border (no
// close box: close requests go to OnCloseQuery), optional main menu above the client area.
class TForm : public QWidget, public TObject, public TComponent {
public:
    explicit TForm(TForm* owner = nullptr);
    ~TForm() override;

    // The area that holds the controls; coordinates of controls and mouse are in it.
    QWidget* Client() const { return client_; }

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // Screen place of the window.
    int Left() const;
    int Top() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetPosition(int left, int top);
    // Width and height of the client area (the menu bar is outside it).
    int Width() const { return clientWidth_; }
    int Height() const { return clientHeight_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void SetWidth(int width) { SetClientSize(width, clientHeight_); }
    void SetHeight(int height) { SetClientSize(clientWidth_, height); }
    void SetClientSize(int width, int height);
    void SetBounds(int left, int top, int width, int height);

    TFormBorderStyle BorderStyle() const { return border_; }
    void SetBorderStyle(TFormBorderStyle style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont& Font() { return font_; }
    bool DoubleBuffered() const { return doubleBuffered_; }
    // Drawing is always double buffered; kept for the screens that switch it.
    void SetDoubleBuffered(bool on) { doubleBuffered_ = on; }

    // A window shown while a modal window is up is modal above it (the modal window's own
    // handlers open it): it takes input and the modal window waits until it is gone. When the
    // modal window goes first (it handed over to this one), this one is modal no more.
    void Show();
    // A modal window takes all input until it is freed; the windows beneath it wait.
    // Set before the window is first shown.
    void SetModal(bool modal);
    bool Modal() const;
    void Hide();
    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible);
    bool Active() const;
    void BringToFront();
    void Invalidate();
    void Repaint();

    // Marks that the window turned to another page (another page of a programme, the next
    // step of a machine): a press that comes within the double-click time of the one that
    // turned it was not aimed at the new page and does nothing on the window.
    void MarkPageTurn() { ++pageTurns_; }
    int PageTurns() const { return pageTurns_; }

    // Frees the window once the current event has finished.
    void Release();
    // Runs OnDestroy, then frees the window now. Never call it on the window whose event
    // is running: use Release.
    void Free();
    bool Released() const { return released_; }

    // The window's canvas while OnPaint runs; outside it, drawing goes nowhere.
    TCanvas* Canvas() { return canvas_; }

    // The component of that name among the window's controls and components, ignoring
    // ASCII letter case; nullptr when there is none.
    TComponent* FindComponent(std::string_view name) const;
    template <class T>
    T* Find(std::string_view name) const {
        return dynamic_cast<T*>(FindComponent(name));
    }

    TMainMenu* Menu() const { return menu_; }

    TNotifyEvent OnShow, OnHide, OnActivate, OnPaint, OnClick, OnDestroy;
    TMouseEvent OnMouseDown;
    // A key pressed in the window or any of its controls reaches the window first (Key is
    // VK_RETURN, VK_ESCAPE, VK_SPACE, '0'..'9' or 'A'..'Z'); setting Key to 0 keeps it from
    // the control.
    TKeyEvent OnKeyDown;
    // A close request of the window system (there is no close box) asks this handler;
    // the window is released only when it sets CanClose. Without a handler it is ignored.
    std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;

    // Used by TMainMenu to put its bar above the client area.
    void AttachMenu(TMainMenu* menu, QWidget* bar);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    friend bool PreviewKey(QObject* receiver, QEvent* e);
    void FollowModalOpener();
    void HandOverModalHeirs();
    class ClientArea;
    void ApplyFlags();
    void Layout();
    void RunOnDestroy();

    QWidget* client_;
    TMainMenu* menu_ = nullptr;
    QWidget* menuBar_ = nullptr;
    std::string caption_;
    int clientWidth_ = 320, clientHeight_ = 240;
    TFormBorderStyle border_ = fbsSingle;
    TColor color_ = clBtnFace;
    TFont font_;
    bool doubleBuffered_ = false;
    bool released_ = false;
    bool destroyed_ = false;
    bool reflagging_ = false;
    bool modalAsked_ = false;
    int pageTurns_ = 0;
    // The modal window this one was opened from, while it stands.
    QPointer<TForm> modalOpener_;
    TCanvas* canvas_;
    TCanvas nullCanvas_;
    std::string paintError_;
};

// The application's idle event, as a component of a form: OnIdle runs when the message
// loop has nothing to do; with done left false it runs again at once (after pending
// messages), with done true only after the next message. It is never re-entered.
class TApplicationEvents : public QObject, public TObject, public TComponent {
public:
    explicit TApplicationEvents(QObject* owner);
    ~TApplicationEvents() override;
    std::function<void(TObject* Sender, bool& Done)> OnIdle;
};

// A window timer: OnTimer every Interval milliseconds while Enabled.
class TTimer : public QObject, public TObject, public TComponent {
public:
    explicit TTimer(QObject* owner);
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    TNotifyEvent OnTimer;
    // Runs OnTimer as one timer tick does (tests drive timers with it).
    void Tick();

private:
    void Update();
    QTimer timer_;
    int interval_ = 1000;
    bool enabled_ = true;
};
