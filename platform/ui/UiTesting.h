#pragma once
// Helpers for window tests: the application under Qt's offscreen platform, mouse input
// sent to a control as the window system sends it, the event pump, and rendering a
// window to a PNG file.
#include <string>

#include "platform/ui/Controls.h"

class QWidget;
class TForm;

// The application for a test program; chooses the offscreen platform unless one is set.
void InitTestApplication();

// Mouse input at (x, y) of the control (its own coordinates), through the window system's
// event delivery (a control that does not take the press passes it to its form).
void MouseDownAt(TControl* control, int x, int y, TMouseButton button = mbLeft);
void MouseUpAt(TControl* control, int x, int y, TMouseButton button = mbLeft);
// A move with the button held (dragging).
void MouseMoveAt(TControl* control, int x, int y, TMouseButton held = mbLeft);
void ClickAt(TControl* control, int x, int y, TMouseButton button = mbLeft);
// A double click: a click, then the double-click press and its release.
void DoubleClickAt(TControl* control, int x, int y);
// The second half alone, as the window system sends it to what lies under the mouse when
// the first click went to a window that has gone or that another one now covers.
void SecondPressAt(TControl* control, int x, int y);
void SecondPressOnWidget(QWidget* widget, int x, int y);
// A plain press and its release within the double-click time of the last press: the third
// press of a triple click, or the second press of a double click as the window system sends
// it to a window that appeared after the first.
void ThirdPressAt(TControl* control, int x, int y);
void ThirdPressOnWidget(QWidget* widget, int x, int y);
// A press and its release within the double-click time of the last press, wherever it
// lands, as the window system sends it: the second press of a double click when it comes
// within the double-click distance of a press that was no such second press, a plain
// press otherwise.
void QuickPressAt(TControl* control, int x, int y);
// A double click, then the third press on the same control.
void TripleClickAt(TControl* control, int x, int y);
// Moves the window of `widget` (a box that opened during a burst) so that the widget's
// centre lies under (x, y) of `control`, where the pointer of the burst stands; returns that
// centre in the widget's coordinates.
QPoint MoveUnderPointer(QWidget* widget, TControl* control, int x, int y);
// A click on a widget of the toolkit's own (a box's button), in its coordinates.
void ClickWidget(QWidget* widget, int x, int y);
// A click through the window system's own delivery, as a real mouse gives it: a window that
// a modal window blocks does not get it.
void WindowSystemClickAt(TControl* control, int x, int y);
// A key (Qt::Key_…) pressed and released in the window, through the window system.
void WindowSystemKey(TForm* form, int qtKey);
// A key (Qt::Key_…) pressed and released in a window, sent as the window system sends it
// to the window's focused widget (or the window): a new press long after the last input,
// the same key again within the double-click time, or (press alone) its auto-repeat while it
// is held.
enum TKeyStroke { ksPress, ksAgain, ksRepeat };
void KeyStrokeIn(QWidget* window, int qtKey, TKeyStroke stroke = ksPress);
// The same on a form's client area.
void ClickForm(TForm* form, int x, int y, TMouseButton button = mbLeft);

// Runs what is pending: posted events, painting, and windows released by Release.
void PumpEvents();

// Renders the window (with its menu bar) as it would show on screen; true when written.
bool RenderToPng(QWidget* window, const std::string& path);
