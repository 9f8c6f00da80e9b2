/*
 * Runs the application and its top-level windows on Qt. TApplication owns a QApplication whose
 * notify drops stray input, gives key presses to the form's OnKeyDown and turns escaped exceptions
 * into error boxes. An idle loop is driven by a zero-interval timer that input, timer ticks and
 * handler registration wake; each idle pass calls the registered TApplicationEvents and then
 * redraws the windows at most about once per 16 ms. TForm is a fixed-size top-level widget whose
 * ClientArea child paints its colour and OnPaint and reports clicks. Release defers deletion, Free
 * deletes at once, and both run OnDestroy once. Modal chains are handed over when a window goes.
 */
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QThread>
#include <QTranslator>
#include <algorithm>

#include "platform/core/Cp932.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Sound.h"

TApplication* Application = nullptr;

namespace {

// Every event the window system delivers passes here: nothing escapes into Qt.
class TQtApp : public QApplication {
public:
    // The try/catch in notify covers every event handler, so no exception unwinds through Qt's
    // event loop.
    TQtApp(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* e) override {
        // The stray-input filters run before the try, so they decide before any handler runs and
        // their exceptions are not caught here.
        if (DropStrayMouseEvent(receiver, e) || DropStrayKeyEvent(receiver, e)) return true;
        try {
            if (PreviewKey(receiver, e)) return true;
            return QApplication::notify(receiver, e);
        } catch (const std::exception& ex) {
            ShowException(ex.what());
        } catch (...) {
            ShowException("不明なエラーが発生しました");
        }
        // A handler that threw counts as not handling the event.
        return false;
    }
};

// Input wakes the idle event, as every message does on the desktop the game came from.
class WakeFilter : public QObject {
public:
    explicit WakeFilter(TApplication* app) : app_(app) {}
    // Installed on the application object, so it sees events for every object; it never consumes
    // them.
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Wheel:
            // Only input and activation wake the idle loop; paint and timer events do not, and
            // TTimer::Tick wakes it itself.
            case QEvent::WindowActivate: app_->WakeIdle(); break;
            default: break;
        }
        return false;
    }

private:
    TApplication* app_;
};

}  // namespace

TApplication::TApplication(int& argc, char** argv) {
    // Application is set right after the QApplication exists, so code run during the rest of
    // construction can already reach it.
    qt_ = std::make_unique<TQtApp>(argc, argv);
    Application = this;
    // Closing the last window does not end exec; only Terminate does.
    qt_->setQuitOnLastWindowClosed(false);
    // Qt's default font follows the game's default TFont, so native widgets start with it.
    qt_->setFont(ToQFont(TFont{}));
    idleTimer_ = new QTimer();
    // A zero interval fires whenever the event loop has nothing else to do, which is how OnIdle is
    // called repeatedly while handlers ask for more.
    idleTimer_->setInterval(0);
    QObject::connect(idleTimer_, &QTimer::timeout, [this] { IdleTimeout(); });
    idleRefresh_ = new QTimer();
    // Runs a deferred redraw when DoIdle found the last redraw too recent.
    idleRefresh_->setSingleShot(true);
    QObject::connect(idleRefresh_, &QTimer::timeout, [this] {
        RefreshWindows();
        sinceIdleRefresh_->restart();
    });
    sinceIdleRefresh_ = std::make_unique<QElapsedTimer>();
    sinceIdleRefresh_->start();
    wakeFilter_ = std::make_unique<WakeFilter>(this);
    qt_->installEventFilter(wakeFilter_.get());
}

TApplication::~TApplication() {
    // Windows are freed while the QApplication still exists, so their OnDestroy handlers run with
    // the application in place.
    FreeForms();
    StopSound();
    qt_->removeEventFilter(wakeFilter_.get());
    if (toolkitTexts_) qt_->removeTranslator(toolkitTexts_.get());
    toolkitTexts_.reset();
    delete idleTimer_;
    delete idleRefresh_;
    // Cleared before the font cache and the QApplication go, so later code sees no application.
    Application = nullptr;
    // Kept fonts are dropped before qt_ is reset, as Controls.h requires.
    ForgetCachedFonts();
    qt_.reset();
}

TApplication& InitApplication() {
    if (!Application) {
        // QApplication keeps references to argc and argv, so they are static and outlive it.
        static int argc = 1;
        static char name[] = "soccer";
        static char* argv[] = {name, nullptr};
        new TApplication(argc, argv);  // lives as long as the program
    }
    return *Application;
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    // With no display name set, the title given here is the application name that Qt and
    // AppTitle's callers see.
    qt_->setApplicationDisplayName(QString());
    qt_->setApplicationName(QString::fromStdString(title));
}

void TApplication::Run() {
    // A Terminate that came before Run makes Run return at once until ClearTerminated is called.
    if (terminated_) return;
    running_ = true;
    // running_ must be set first, since WakeIdle does nothing while it is false.
    WakeIdle();
    qt_->exec();
    running_ = false;
    // A zero-interval timer left running would fire in any later event loop.
    idleTimer_->stop();
}

void TApplication::Terminate() {
    terminated_ = true;
    // Without a running loop the flag alone is kept, for Run to see.
    if (running_) qt_->exit(0);
}

void TApplication::ClearTerminated() { terminated_ = false; }

void TApplication::ProcessMessages() {
    // While this count is above zero, idle processing is skipped, so a handler that pumps messages
    // never re-enters OnIdle.
    ++pumpDepth_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --pumpDepth_;
}

void TApplication::FreeForms() {
    // Each pass collects the forms that are top level at its start; a later pass, up to three in
    // all, frees any that remain after the previous one.
    for (int pass = 0; pass < 3; ++pass) {
        // A window may free others while it goes (the match window frees its panels, a form its popup menus), so
        // the windows of a pass are held by guarded pointers.
        std::vector<QPointer<TForm>> forms;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TForm*>(w)) forms.emplace_back(f);
        if (forms.empty()) break;
        for (const QPointer<TForm>& f : forms)
            if (f) f->Free();
    }
}

bool TApplication::UseJapaneseToolkitTexts() {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    if (toolkitTexts_) return true;
    // The translator is installed only once; later calls just set the default locale again.
    auto texts = std::make_unique<QTranslator>();
    // Returns false when Qt's Japanese translation file cannot be loaded; the locale is still set.
    if (!texts->load(QLocale(QLocale::Japanese), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    qt_->installTranslator(texts.get());
    toolkitTexts_ = std::move(texts);
    return true;
}

void TApplication::AddIdleHandler(TApplicationEvents* events) {
    // The same handler added twice is called twice per idle pass, and RemoveIdleHandler removes
    // every copy.
    idle_.push_back(events);
    WakeIdle();
}

void TApplication::RemoveIdleHandler(TApplicationEvents* events) {
    idle_.erase(std::remove(idle_.begin(), idle_.end(), events), idle_.end());
}

void TApplication::WakeIdle() {
    // Skipped inside an idle pass (DoIdle decides when it ends), with no handlers, or outside Run.
    if (inIdle_ || idle_.empty() || !running_) return;
    if (!idleTimer_->isActive()) idleTimer_->start();
}

void TApplication::IdleTimeout() {
    if (!running_ || terminated_ || idle_.empty()) {
        idleTimer_->stop();
        return;
    }
    // The timer keeps firing here, so the idle pass runs as soon as the nested pump ends.
    if (pumpDepth_ > 0 || inIdle_) return;  // comes back once the pump has returned
    // Level 1 is Run's exec; a deeper loop comes from a modal box. Input during it wakes the timer
    // again, which stops it again until the box closes.
    if (QThread::currentThread()->loopLevel() > 1) {
        // A modal box runs its own loop; the idle event waits for the next message.
        idleTimer_->stop();
        return;
    }
    // DoIdle returns false only when it ran nothing, and then the timer stops.
    if (!DoIdle()) idleTimer_->stop();
}

bool TApplication::DoIdle() {
    if (inIdle_ || pumpDepth_ > 0 || idle_.empty()) return false;
    inIdle_ = true;
    // A handler sets done to false to ask for another call; if every handler leaves it true, the
    // timer stops until the next wake.
    bool done = true;
    // The list is copied so handlers can add or remove handlers during the pass. The find check
    // skips any handler removed earlier in the same pass, and handlers added during the pass wait
    // for the next one.
    const std::vector<TApplicationEvents*> handlers = idle_;
    for (TApplicationEvents* h : handlers) {
        if (std::find(idle_.begin(), idle_.end(), h) == idle_.end() || !h->OnIdle) continue;
        // A released window gets no further events before it is freed.
        if (auto* owner = dynamic_cast<TForm*>(h->parent()); owner && owner->Released()) continue;
        // The redraw is done once below for the whole pass, not after each handler.
        CallGuarded([&] { h->OnIdle(h, done); }, false);
    }
    inIdle_ = false;
    constexpr qint64 frameMs = 16;
    const qint64 since = sinceIdleRefresh_->elapsed();
    // Redraws are throttled to one per 16 ms. For example, 5 ms after the last redraw, a
    // single-shot redraw is scheduled 11 ms later instead of redrawing now.
    if (since >= frameMs) {
        idleRefresh_->stop();
        RefreshWindows();
        sinceIdleRefresh_->restart();
    } else if (!idleRefresh_->isActive()) {
        idleRefresh_->start(static_cast<int>(frameMs - since));
    }
    if (done) idleTimer_->stop();
    return true;
}

// ---------------------------------------------------------------------------- TForm

class TForm::ClientArea : public QWidget {
public:
    explicit ClientArea(TForm* form) : QWidget(form), form_(form) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The form's colour is painted first, so OnPaint draws over it.
        p.fillRect(rect(), ToQColor(form_->color_));
        if (!form_->OnPaint) return;
        TCanvas canvas(&p);
        canvas.Font = form_->font_;
        // Canvas points at this painter only while OnPaint runs. Outside painting it points at
        // nullCanvas_, so no drawing can reach a painter that no longer exists.
        form_->canvas_ = &canvas;
        CallPaintGuarded([&] { form_->OnPaint(form_); }, form_->paintError_);
        form_->canvas_ = &form_->nullCanvas_;
    }
    void mousePressEvent(QMouseEvent* e) override { Press(e, 0); }
    // As on a control: the second press of a double click is a press and no click.
    void mouseDoubleClickEvent(QMouseEvent* e) override { Press(e, ssDouble); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A click needs a plain left press (not the second press of a double click) and a release
        // inside the client area; any release clears pressed_.
        const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        pressed_ = false;
        if (click && form_->OnClick && !form_->Released()) CallGuarded([&] { form_->OnClick(form_); });
    }

private:
    void Press(QMouseEvent* e, TShiftState extra) {
        // pressed_ is set before the handler check, so a form with OnClick but no OnMouseDown
        // still gets clicks.
        pressed_ = extra == 0 && e->button() == Qt::LeftButton;
        if (!form_->OnMouseDown || form_->Released()) return;
        const TMouseButton b = ToMouseButton(e->button());
        const TShiftState s = ToShiftState(e) | extra;
        // Positions are cut down to whole pixels in client-area coordinates.
        const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
        CallGuarded([&] { form_->OnMouseDown(form_, b, s, x, y); });
    }

    TForm* form_;
    bool pressed_ = false;
};

TForm::TForm(TForm* owner)
    : QWidget(owner, Qt::Window), TComponent(this), client_(new ClientArea(this)), canvas_(&nullCanvas_) {
    InitApplication();
    font_ = TFont{};
    ApplyFlags();
    Layout();
}

// Windows opened modally over this one are passed on before it goes, so none stays tied to a
// deleted opener.
TForm::~TForm() { HandOverModalHeirs(); }

std::string TForm::Caption() const { return caption_; }

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    setWindowTitle(QString::fromStdString(caption));
}

int TForm::Left() const { return x(); }
int TForm::Top() const { return y(); }
void TForm::SetLeft(int left) { move(left, y()); }
void TForm::SetTop(int top) { move(x(), top); }
void TForm::SetPosition(int left, int top) { move(left, top); }

void TForm::SetClientSize(int width, int height) {
    // Negative sizes are clamped to 0.
    clientWidth_ = std::max(0, width);
    clientHeight_ = std::max(0, height);
    Layout();
}

void TForm::SetBounds(int left, int top, int width, int height) {
    SetPosition(left, top);
    SetClientSize(width, height);
}

void TForm::Layout() {
    const int menuHeight = menuBar_ ? menuBar_->sizeHint().height() : 0;
    if (menuBar_) menuBar_->setGeometry(0, 0, clientWidth_, menuHeight);
    client_->setGeometry(0, menuHeight, clientWidth_, clientHeight_);
    // The window's fixed size holds the menu bar above the client area: a 640 by 480 client area
    // with a 20-pixel bar gives a 640 by 500 window.
    setFixedSize(clientWidth_, clientHeight_ + menuHeight);
}

void TForm::AttachMenu(TMainMenu* menu, QWidget* bar) {
    menu_ = menu;
    menuBar_ = bar;
    Layout();
}

void TForm::ApplyFlags() {
    Qt::WindowFlags f = Qt::Window;
    if (border_ == fbsNone)
        f |= Qt::FramelessWindowHint;
    else
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    // setWindowFlags hides the window and may move it, so the position and visibility are
    // restored. reflagging_ keeps OnShow and OnHide from firing for this hide and show.
    const bool wasVisible = isVisible();
    const QPoint at = pos();
    reflagging_ = true;
    setWindowFlags(f);
    move(at);
    if (wasVisible) show();
    reflagging_ = false;
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    // Setting the same style does nothing, which avoids the hide and show that ApplyFlags does.
    if (style == border_) return;
    border_ = style;
    ApplyFlags();
}

void TForm::SetColor(TColor color) {
    color_ = color;
    client_->update();
    // Controls showing the form's colour paint over the client area themselves.
    for (QWidget* w : client_->findChildren<QWidget*>())
        if (auto* c = dynamic_cast<TControl*>(w); c && c->ParentColor()) w->update();
}

namespace {
// The offscreen platform (window tests) has no stacking of windows.
bool CanRaise() { return QGuiApplication::platformName() != "offscreen"; }
}  // namespace

void TForm::Show() {
    // The modal chain is joined only when the window is being shown, not when a visible one is
    // brought forward again.
    if (!isVisible()) FollowModalOpener();
    show();
    if (CanRaise()) raise();
    activateWindow();
}

void TForm::FollowModalOpener() {
    // A window whose modality was set with SetModal keeps it.
    if (modalAsked_) return;
    // A modal window that is going hands over to what it opens: that one stands alone.
    auto* top = dynamic_cast<TForm*>(QApplication::activeModalWidget());
    while (top && top->Released()) top = top->modalOpener_;
    if (!top || top == this) return;
    modalOpener_ = top;
    // Becoming application modal keeps the new window usable above the modal one that was on top.
    setWindowModality(Qt::ApplicationModal);
}

void TForm::HandOverModalHeirs() {
    // A released opener counts as none.
    TForm* opener = modalOpener_ && !modalOpener_->Released() ? modalOpener_.data() : nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* f = dynamic_cast<TForm*>(w);
        if (!f || f == this || f->modalOpener_ != this) continue;
        // A window opened from one opened from a modal window stays above that one.
        f->modalOpener_ = opener;
        if (opener) continue;
        // Modal no more: neither is what it opened in turn.
        f->HandOverModalHeirs();
        if (!f->isVisible()) {
            f->setWindowModality(Qt::NonModal);
            continue;
        }
        // Qt takes a new modality only when the window is shown again.
        const QPoint at = f->pos();
        f->reflagging_ = true;
        // The hide and show are hidden from OnHide and OnShow by reflagging_, and the position is
        // put back afterwards.
        f->hide();
        f->setWindowModality(Qt::NonModal);
        f->show();
        f->move(at);
        f->reflagging_ = false;
        if (CanRaise()) f->raise();
        f->activateWindow();
    }
}

void TForm::SetModal(bool modal) {
    modalAsked_ = modal;
    // An explicit choice detaches the window from any opener chain.
    modalOpener_ = nullptr;
    setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

// Any modality counts, whether set here or taken from an opener.
bool TForm::Modal() const { return windowModality() != Qt::NonModal; }

void TForm::Hide() { hide(); }

void TForm::SetVisible(bool visible) {
    if (visible)
        Show();
    else
        Hide();
}

bool TForm::Active() const { return isActiveWindow(); }

void TForm::BringToFront() {
    if (CanRaise()) raise();
    activateWindow();
}

void TForm::Invalidate() { client_->update(); }

void TForm::Repaint() {
    // Windows are brought up to date from their data first, then this window is painted at once
    // instead of when the event ends.
    RefreshWindows();
    repaint();
}

void TForm::Release() {
    // The flag makes handlers, the idle pass, timers and close requests ignore the window until it
    // is deleted.
    released_ = true;
    HandOverModalHeirs();
    // The deferred deletion posts a DeferredDelete event, which event() uses to run OnDestroy
    // first.
    deleteLater();
}

void TForm::Free() {
    // OnDestroy runs while the form is still whole; destroyed_ keeps it from running again.
    RunOnDestroy();
    delete this;
}

void TForm::RunOnDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (OnDestroy) CallGuarded([&] { OnDestroy(this); });
}

TComponent* TForm::FindComponent(std::string_view name) const {
    for (QObject* o : findChildren<QObject*>()) {
        auto* c = dynamic_cast<TComponent*>(o);
        // Names are compared case-insensitively for ASCII letters. Unnamed objects never match,
        // and the first match in findChildren's order wins.
        if (c && !o->objectName().isEmpty() && SameTextAscii(o->objectName().toStdString(), name)) return c;
    }
    return nullptr;
}

void TForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Shows from the window system, such as restoring a minimised window, and the re-show in
    // ApplyFlags do not fire OnShow.
    if (reflagging_ || e->spontaneous()) return;
    // With OnShow, CallGuarded redraws the windows after it; without it they are redrawn here, so
    // controls show their data when the window appears.
    if (OnShow)
        CallGuarded([&] { OnShow(this); });
    else
        RefreshWindows();
}

void TForm::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (reflagging_ || e->spontaneous()) return;
    if (OnHide) CallGuarded([&] { OnHide(this); });
}

void TForm::closeEvent(QCloseEvent* e) {
    // The close is always refused here. Without OnCloseQuery the close button does nothing, and
    // the handler must set canClose to true to let the window go, by Release.
    e->ignore();
    if (!OnCloseQuery || released_) return;
    bool canClose = false;
    CallGuarded([&] { OnCloseQuery(this, canClose); });
    if (canClose) Release();
}

bool PreviewKey(QObject* receiver, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !receiver->isWidgetType()) return false;
    auto* form = dynamic_cast<TForm*>(static_cast<QWidget*>(receiver)->window());
    // Only key presses to widgets in a form window that has OnKeyDown and is not released are
    // handled.
    if (!form || !form->OnKeyDown || form->released_) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    const int qk = ke->key();
    int key = 0;
    // Return and Enter map to VK_RETURN and Escape to VK_ESCAPE. For space, 0 to 9 and A to Z,
    // Qt's key code is the ASCII code and is passed on unchanged; other keys are not handled here.
    if (qk == Qt::Key_Return || qk == Qt::Key_Enter)
        key = VK_RETURN;
    else if (qk == Qt::Key_Escape)
        key = VK_ESCAPE;
    else if (qk == Qt::Key_Space || (qk >= Qt::Key_0 && qk <= Qt::Key_9) || (qk >= Qt::Key_A && qk <= Qt::Key_Z))
        key = qk;
    if (key == 0) return false;
    TShiftState shift = 0;
    if (ke->modifiers() & Qt::ShiftModifier) shift |= ssShift;
    if (ke->modifiers() & Qt::ControlModifier) shift |= ssCtrl;
    if (ke->modifiers() & Qt::AltModifier) shift |= ssAlt;
    CallGuarded([&] { form->OnKeyDown(form, key, shift); });
    return key == 0;
}

bool TForm::event(QEvent* e) {
    // A Release ends in this event, so OnDestroy runs before Qt deletes the form.
    if (e->type() == QEvent::DeferredDelete) RunOnDestroy();
    if (e->type() == QEvent::WindowActivate && OnActivate) CallGuarded([&] { OnActivate(this); });
    return QWidget::event(e);
}

// ---------------------------------------------------------------------------- components

TApplicationEvents::TApplicationEvents(QObject* owner) : QObject(owner), TComponent(this) {
    // Creates the application if it does not exist yet, and wakes the idle loop so the new handler
    // is called.
    InitApplication().AddIdleHandler(this);
}

TApplicationEvents::~TApplicationEvents() {
    // The application may already be gone when its windows are freed during shutdown.
    if (Application) Application->RemoveIdleHandler(this);
}

TTimer::TTimer(QObject* owner) : QObject(owner), TComponent(this) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    Update();
}

void TTimer::SetInterval(int ms) {
    interval_ = ms;
    Update();
}

void TTimer::SetEnabled(bool on) {
    enabled_ = on;
    Update();
}

void TTimer::Update() {
    // Each call restarts the countdown from the full interval; an interval of 0 or less stops the
    // timer.
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

void TTimer::Tick() {
    // Ticks of a timer owned by a released form are ignored until the form is deleted.
    if (auto* owner = dynamic_cast<TForm*>(parent()); owner && owner->Released()) return;
    if (OnTimer) CallGuarded([&] { OnTimer(this); });
    // Timer events do not wake the idle loop through WakeFilter, so each tick wakes it here and
    // idle handlers see what the tick changed.
    if (Application) Application->WakeIdle();
}
