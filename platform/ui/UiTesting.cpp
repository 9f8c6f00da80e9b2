#include "platform/ui/UiTesting.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>

#include "platform/ui/Forms.h"

void InitTestApplication() {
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

void Send(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held) {
    // Scrolling controls (memo, list box) take the mouse in their viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
    const QPointF local(x, y);
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent e(type, local, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

void MouseDownAt(TControl* control, int x, int y, TMouseButton button) {
    const Qt::MouseButton b = QtButton(button);
    Send(control->Widget(), QEvent::MouseButtonPress, x, y, b, b);
}

void MouseUpAt(TControl* control, int x, int y, TMouseButton button) {
    Send(control->Widget(), QEvent::MouseButtonRelease, x, y, QtButton(button), Qt::NoButton);
}

void MouseMoveAt(TControl* control, int x, int y, TMouseButton held) {
    Send(control->Widget(), QEvent::MouseMove, x, y, Qt::NoButton, QtButton(held));
}

void ClickAt(TControl* control, int x, int y, TMouseButton button) {
    QPointer<QWidget> w = control->Widget();
    MouseDownAt(control, x, y, button);
    if (w) MouseUpAt(control, x, y, button);
}

void SecondPressAt(TControl* control, int x, int y) {
    QPointer<QWidget> w = control->Widget();
    Send(w, QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton);
    if (w) Send(w, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

void DoubleClickAt(TControl* control, int x, int y) {
    QPointer<QWidget> w = control->Widget();
    ClickAt(control, x, y);
    if (w) SecondPressAt(control, x, y);
}

void ClickForm(TForm* form, int x, int y, TMouseButton button) {
    const Qt::MouseButton b = QtButton(button);
    Send(form->Client(), QEvent::MouseButtonPress, x, y, b, b);
    Send(form->Client(), QEvent::MouseButtonRelease, x, y, b, Qt::NoButton);
}

void PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool RenderToPng(QWidget* window, const std::string& path) {
    RefreshWindows();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return window->grab().save(QString::fromStdString(path), "PNG");
}
