/*
 * Synthesizes mouse and key input for window tests, and runs the event pump and PNG rendering
 * around it. Most helpers build Qt events and hand them straight to a widget with
 * QApplication::sendEvent, so no modality or window stacking is consulted. WindowSystemClickAt and
 * WindowSystemKey go instead through Qt's window-system entry points, where a blocked window
 * misses the input. The file-scope eventTime stamps the synthetic events, and each helper advances
 * it by a fixed gap, so whether presses form a double click follows from which helpers run in
 * which order. Send records where each press landed, and QuickPressAt reads that record to choose
 * its kind of press.
 */
#include "platform/ui/UiTesting.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyleHints>
#include <QWindow>
#include <cstdlib>

#include "platform/ui/Forms.h"

void InitTestApplication() {
    // Set only when QT_QPA_PLATFORM is unset or empty, so a run can still pick another platform.
    // It is set before InitApplication, so the choice is in place when the application starts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    InitApplication();
}

namespace {

Qt::MouseButton QtButton(TMouseButton b) {
    switch (b) {
        case mbRight: return Qt::RightButton;
        case mbMiddle: return Qt::MiddleButton;
        default: return Qt::LeftButton;
    }
}

// The event time of the synthetic input, in milliseconds as the window system counts them.
// A gesture starts long after the last one, so each is a burst of its own unless it says it
// continues one. The count starts days ahead of the toolkit's own clock, which times the
// keys WindowSystemKey sends: no such key comes within the double-click time of a synthetic
// press, nor one of them within that time of the key.
quint64 eventTime = quint64{1} << 30;
// These are the gaps added before an event. newGesture, far longer than a usual double-click
// interval, starts a fresh gesture; withinBurst keeps a follow-up press in the same burst;
// withinGesture separates a press from its release or a move; repeatDelay spaces auto-repeated
// keys. DoubleClickAt thus stamps press, release, double press and release at T, T+20, T+120 and
// T+140.
constexpr quint64 newGesture = 10000, withinBurst = 100, withinGesture = 20, repeatDelay = 30;

// Where the last press went, and whether it was the second press of a double click.
QPoint lastPressAt;
bool lastPressDouble = false;

QWidget* MouseTarget(QWidget* w) {
    // Scrolling controls (memo, list box) take the mouse in their viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->viewport();
    return w;
}

// Delivery is synchronous and bypasses Qt's own double-click detection: the type passed decides
// whether the widget sees a press or a double click. A press or double-click press records its
// global point for QuickPressAt.
void Send(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held) {
    w = MouseTarget(w);
    const QPointF local(x, y);
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent e(type, local, local, global, button, held, Qt::NoModifier);
    e.setTimestamp(eventTime);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        lastPressAt = global.toPoint();
        lastPressDouble = type == QEvent::MouseButtonDblClick;
    }
    // Handlers run before sendEvent returns and may delete the widget, which is why callers take a
    // QPointer before sending a second event.
    QApplication::sendEvent(w, &e);
}

}  // namespace

void MouseDownAt(TControl* control, int x, int y, TMouseButton button) {
    const Qt::MouseButton b = QtButton(button);
    eventTime += newGesture;
    Send(control->Widget(), QEvent::MouseButtonPress, x, y, b, b);
}

void MouseUpAt(TControl* control, int x, int y, TMouseButton button) {
    eventTime += withinGesture;
    Send(control->Widget(), QEvent::MouseButtonRelease, x, y, QtButton(button), Qt::NoButton);
}

void MouseMoveAt(TControl* control, int x, int y, TMouseButton held) {
    eventTime += withinGesture;
    Send(control->Widget(), QEvent::MouseMove, x, y, Qt::NoButton, QtButton(held));
}

void ClickAt(TControl* control, int x, int y, TMouseButton button) {
    // The release is sent only if the control's widget survives the press handler.
    QPointer<QWidget> w = control->Widget();
    MouseDownAt(control, x, y, button);
    if (w) MouseUpAt(control, x, y, button);
}

void SecondPressAt(TControl* control, int x, int y) { SecondPressOnWidget(control->Widget(), x, y); }

// Only the double-click press and its release are sent, 100 ms after the last event; whatever was
// sent before stands for the first click.
void SecondPressOnWidget(QWidget* widget, int x, int y) {
    QPointer<QWidget> w = widget;
    eventTime += withinBurst;
    Send(w, QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton);
    eventTime += withinGesture;
    if (w) Send(w, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

void ThirdPressOnWidget(QWidget* widget, int x, int y) {
    QPointer<QWidget> w = widget;
    eventTime += withinBurst;
    Send(w, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    eventTime += withinGesture;
    if (w) Send(w, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

void ThirdPressAt(TControl* control, int x, int y) { ThirdPressOnWidget(control->Widget(), x, y); }

// With a double-click distance of 5 and the last press at global (300, 200), a point mapping to
// (303, 198) gives d = (3, -2), which is near enough, so a second press follows unless that last
// press was itself a double one. A point 10 pixels off, or any point after a double press, gets a
// plain third press.
void QuickPressAt(TControl* control, int x, int y) {
    const QPoint d = MouseTarget(control->Widget())->mapToGlobal(QPoint(x, y)) - lastPressAt;
    const int near = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    if (!lastPressDouble && std::abs(d.x()) <= near && std::abs(d.y()) <= near)
        SecondPressAt(control, x, y);
    else
        ThirdPressAt(control, x, y);
}

void DoubleClickAt(TControl* control, int x, int y) {
    QPointer<QWidget> w = control->Widget();
    ClickAt(control, x, y);
    if (w) SecondPressAt(control, x, y);
}

void TripleClickAt(TControl* control, int x, int y) {
    QPointer<QWidget> w = control->Widget();
    DoubleClickAt(control, x, y);
    if (w) ThirdPressAt(control, x, y);
}

// Shifts the top-level window by the difference between the target's global point and the widget
// centre's global point. For example, a target at (400, 300) and a centre at (250, 180) move the
// window by (150, 120).
QPoint MoveUnderPointer(QWidget* widget, TControl* control, int x, int y) {
    const QPoint mid = widget->rect().center();
    QWidget* window = widget->window();
    window->move(window->pos() + control->Widget()->mapToGlobal(QPoint(x, y)) - widget->mapToGlobal(mid));
    return mid;
}

void ClickForm(TForm* form, int x, int y, TMouseButton button) {
    const Qt::MouseButton b = QtButton(button);
    eventTime += newGesture;
    Send(form->Client(), QEvent::MouseButtonPress, x, y, b, b);
    eventTime += withinGesture;
    Send(form->Client(), QEvent::MouseButtonRelease, x, y, b, Qt::NoButton);
}

void ClickWidget(QWidget* widget, int x, int y) {
    QPointer<QWidget> w = widget;
    eventTime += newGesture;
    Send(w, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    eventTime += withinGesture;
    if (w) Send(w, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

// The window system's entry points that Qt's own test library drives (exported by QtGui).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace {
// Null when the top-level widget has no native window yet, for example before it has been shown.
QWindow* Handle(QWidget* w) {
    QWidget* top = w->window();
    return top->windowHandle();
}
}  // namespace

// Qt finds the receiving widget itself from the window-relative point, as it does for real input,
// and applies modal blocking on the way.
void WindowSystemClickAt(TControl* control, int x, int y) {
    QWidget* w = control->Widget();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
    QWindow* window = Handle(w);
    if (!window) return;
    const QPointF local = w->mapTo(w->window(), QPointF(x, y));
    const QPointF global = w->mapToGlobal(QPointF(x, y));
    eventTime += newGesture;
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, static_cast<int>(eventTime));
    eventTime += withinGesture;
    // The release follows only if the window outlives the press handler.
    if (QPointer<QWindow> alive = window; alive)
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                            Qt::NoModifier, static_cast<int>(eventTime));
}

void WindowSystemKey(TForm* form, int qtKey) {
    QPointer<QWindow> window = form->windowHandle();
    if (!window) return;
    qt_handleKeyEvent(window, QEvent::KeyPress, qtKey, Qt::NoModifier, QString(), false, 1);
    if (window) qt_handleKeyEvent(window, QEvent::KeyRelease, qtKey, Qt::NoModifier, QString(), false, 1);
}

void KeyStrokeIn(QWidget* window, int qtKey, TKeyStroke stroke) {
    eventTime += stroke == ksPress ? newGesture : stroke == ksAgain ? withinBurst : repeatDelay;
    const bool repeat = stroke == ksRepeat;
    QString text;
    // Qt::Key_C gives "c", because letters are lower-cased. Digits and space use their own code as
    // the character, both Return keys give '\r', and any other key sends empty text.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        text = QChar(qtKey - Qt::Key_A + 'a');
    else if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || qtKey == Qt::Key_Space)
        text = QChar(qtKey);
    else if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter)
        text = QChar('\r');
    // The target is chosen once, before the press, so a focus change made by the press handler
    // does not redirect the release.
    QPointer<QWidget> to = window->focusWidget() ? window->focusWidget() : window;
    // A held key repeats its press alone; it is released once, later.
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        if (!to || (repeat && type == QEvent::KeyRelease)) return;
        QKeyEvent e(type, qtKey, Qt::NoModifier, text, repeat);
        e.setTimestamp(eventTime);
        QApplication::sendEvent(to, &e);
        eventTime += withinGesture;
    }
}

void PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // processEvents alone may leave objects scheduled with deleteLater in place, so deferred
    // deletions are sent here explicitly. The second pass then handles whatever those deletions
    // post.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Pending paints are run first so that grab renders the current state. The result is
// QPixmap::save's, false when the file could not be written.
bool RenderToPng(QWidget* window, const std::string& path) {
    RefreshWindows();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return window->grab().save(QString::fromStdString(path), "PNG");
}
