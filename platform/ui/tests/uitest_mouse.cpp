// The mouse as the windows meet it: what a click and a double click bring to each kind of
// control, and that a press which closes a window acts on nothing else.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QStyleHints>
#include <QInputDialog>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Numeric.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTesting.h"

namespace {

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTestApplication();
        form = new TForm();
        form->SetBounds(200, 130, 640, 480);
        form->Show();
    }
    void TearDown() override {
        if (form) form->Free();
        PumpEvents();
    }

    // Every mouse event of the control, in order: down, down2 (with ssDouble), click, dbl, up.
    void record(TControl* c, bool withDblClick) {
        c->OnMouseDown = [this](TObject*, TMouseButton, TShiftState s, int, int) {
            seen.push_back(s & ssDouble ? "down2" : "down");
        };
        c->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { seen.push_back("up"); };
        c->OnClick = [this](TObject*) { seen.push_back("click"); };
        if (withDblClick) c->OnDblClick = [this](TObject*) { seen.push_back("dbl"); };
    }
    std::string events() const {
        std::string out;
        for (const std::string& e : seen) out += (out.empty() ? "" : " ") + e;
        return out;
    }

    // One control of each kind the windows click on.
    struct Kind {
        const char* name;
        std::function<TControl*(TForm*)> make;
    };
    static std::vector<Kind> kinds() {
        return {
            {"panel", [](TForm* f) { return static_cast<TControl*>(new TPanel(f)); }},
            {"label", [](TForm* f) { return static_cast<TControl*>(new TLabel(f)); }},
            {"image", [](TForm* f) { return static_cast<TControl*>(new TImage(f)); }},
            {"memo", [](TForm* f) { return static_cast<TControl*>(new TMemo(f)); }},
            {"grid",
             [](TForm* f) {
                 auto* g = new TStringGridView(f);
                 g->SetColCount(2);
                 g->SetRowCount(4);
                 return static_cast<TControl*>(g);
             }},
        };
    }
    static TControl* place(TControl* c) {
        c->SetBounds(100, 100, 150, 80);
        return c;
    }

    TFormRef<TForm> form;
    std::vector<std::string> seen;
};

TEST_F(MouseTest, ADoubleOrTripleClickIsOneClickThenTheDoubleClickEvent) {
    // The third press, and a fourth (the toolkit's double-click press again), add nothing;
    // the next press, later, is the player's again.
    for (const Kind& k : kinds()) {
        for (const bool withDblClick : {true, false}) {
            for (const int presses : {2, 3, 4}) {
                seen.clear();
                TControl* c = place(k.make(form));
                record(c, withDblClick);
                // Inside a grid's data cell, clear of a memo's text.
                DoubleClickAt(c, 70, 40);
                if (presses >= 3) ThirdPressAt(c, 70, 40);
                if (presses >= 4) SecondPressAt(c, 70, 40);
                const std::string burst = withDblClick ? "down click up dbl down2 up" : "down click up down2 up";
                EXPECT_EQ(events(), burst) << k.name << (withDblClick ? " with" : " without")
                                           << " a double-click handler, " << presses << " presses";
                ClickAt(c, 70, 40);
                EXPECT_EQ(events(), burst + " down click up") << k.name;
                delete c;
            }
        }
    }
}

TEST_F(MouseTest, AListKeepsItsDoubleClickOnceInABurst) {
    auto* list = new TListBox(form);
    list->SetBounds(100, 100, 150, 80);
    for (const char* s : {"GK", "DF", "MF", "FW"}) list->Items().Add(s);
    int dbl = 0, clicks = 0;
    list->OnDblClick = [&](TObject*) { ++dbl; };
    list->OnClick = [&](TObject*) { ++clicks; };
    TripleClickAt(list, 20, 5);
    SecondPressAt(list, 20, 5);
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list->ItemIndex(), 0);
    DoubleClickAt(list, 20, 5);
    EXPECT_EQ(dbl, 2);
}

TEST_F(MouseTest, TheRestOfABurstOnATurnedPageOrAControlThatAppearedDoesNothing) {
    // The first click turns a page (the same control shows another text) or puts another
    // control under the pointer; the rest of the triple click lands on what the player has
    // not seen yet.
    struct Tcase {
        const char* what;
        bool withDblClick;  // the first control takes double clicks
        bool hideFirst;     // the new control replaces the first rather than covering it
        bool sameControl;   // a page turned on the same control
    };
    const Tcase cases[] = {
        {"a page turned", false, false, true},
        {"a page turned, with a double-click handler", true, false, true},
        {"a control in the place of the pressed one", false, true, false},
        {"a control raised over the pressed one", true, false, false},
    };
    for (const Tcase& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        TControl* first = place(new TLabel(form));
        TControl* second = c.sameControl ? first : place(new TPanel(form));
        int page = 0;
        if (!c.sameControl) {
            second->Hide();
            record(second, true);
        }
        first->OnClick = [&](TObject*) {
            ++page;
            if (c.sameControl) return;
            if (c.hideFirst) first->Hide();
            second->Show();
            second->BringToFront();
        };
        if (c.withDblClick) first->OnDblClick = [&](TObject*) { seen.push_back("dbl"); };
        ClickAt(first, 70, 40);
        SecondPressAt(second, 70, 40);
        ThirdPressAt(second, 70, 40);
        EXPECT_EQ(page, 1);
        EXPECT_EQ(events(), c.sameControl && c.withDblClick ? "dbl" : "");
        delete first;
        if (second != first) delete second;
    }
}

TEST_F(MouseTest, APressFartherThanTheDoubleClickDistanceStartsANewBurst) {
    // Quick, but aimed elsewhere: a press on a control of the window beneath, clear of the
    // sheet that the first click closed, is the player's.
    auto* far = new TPanel(form);
    far->SetBounds(400, 300, 80, 30);
    record(far, true);
    auto* sheet = new TForm();
    sheet->SetBounds(200, 130, 300, 200);
    auto* close = place(new TPanel(sheet));
    close->OnClick = [&](TObject*) { sheet->Release(); };
    sheet->Show();
    ClickAt(close, 70, 40);
    PumpEvents();
    ThirdPressAt(far, 10, 10);
    EXPECT_EQ(events(), "down click up");
}

TEST_F(MouseTest, AQuickPressActsOnlyOnAWindowThatStoodAsItWas) {
    // The first press, at (100, 100), opened a window over the place of the second, closed
    // the one that stood there, turned its window's page or showed it anew, or did nothing;
    // the second comes within the double-click time, at a distance to the right, on what is
    // there now.
    enum Tfirst { opened, closed, turned, reshown, nothing };
    const char* const names[] = {"opened a window", "closed a window", "turned the page", "showed its window anew",
                                 "did nothing"};
    const int near = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    for (const Tfirst first : {opened, closed, turned, reshown, nothing}) {
        for (const int dx : {near, near + 1, near + 4, near + 15, 300}) {
            SCOPED_TRACE(std::string(names[first]) + ", " + std::to_string(dx) + " px away");
            seen.clear();
            // The second press's place on this window, whatever happens over it.
            auto* beneath = new TPanel(form);
            beneath->SetBounds(103, 90, 500, 20);
            record(beneath, true);
            TFormRef<TForm> sheet;
            if (first == closed) {
                sheet = new TForm();
                sheet->SetBounds(200, 130, 640, 480);
                sheet->Show();
            }
            auto* pressed = new TPanel(first == closed ? sheet.data() : form.data());
            pressed->SetBounds(98, 98, 4, 4);
            TFormRef<TForm> opening;
            TControl* onTop = nullptr;
            int acted = 0;
            pressed->OnClick = [&](TObject*) {
                ++acted;
                if (first == opened) {
                    opening = new TForm();
                    opening->SetBounds(200, 130, 640, 480);
                    onTop = new TPanel(opening);
                    onTop->SetBounds(0, 0, 640, 480);
                    record(onTop, true);
                    opening->Show();
                } else if (first == closed) {
                    sheet->Release();
                } else if (first == turned) {
                    form->MarkPageTurn();
                } else if (first == reshown) {
                    form->Hide();
                    form->Show();
                }
            };
            ClickAt(pressed, 2, 2);
            PumpEvents();
            ASSERT_EQ(acted, 1);
            if (onTop)
                QuickPressAt(onTop, 100 + dx, 100);
            else
                QuickPressAt(beneath, 100 + dx - 103, 10);
            const bool acts = first == nothing && dx > near;
            EXPECT_EQ(events(), acts ? "down click up" : "");
            // A press after a pause is the player's again.
            seen.clear();
            ClickAt(onTop ? onTop : beneath, 10, 10);
            EXPECT_EQ(events(), "down click up");
            if (opening) opening->Free();
            if (first != closed) delete pressed;
            delete beneath;
            PumpEvents();
        }
    }
}

TEST_F(MouseTest, ScrollBarsAndSpinEditsStepAtEveryPressOfABurst) {
    auto* bar = new TScrollBar(form);
    bar->SetBounds(100, 100, 200, 17);
    bar->SetParams(10, 0, 100);
    TripleClickAt(bar, 195, 8);  // the right arrow
    EXPECT_EQ(bar->Position(), 13);
    auto* spin = new TSpinEdit(form);
    spin->SetBounds(100, 200, 60, 22);
    spin->SetValue(5);
    TripleClickAt(spin, 52, 5);  // the up arrow
    EXPECT_EQ(spin->Value(), 8);
}

TEST_F(MouseTest, FormTakesTheDoubleClickOfItsClientAreaAsOneClick) {
    form->OnMouseDown = [this](TObject*, TMouseButton, TShiftState s, int, int) {
        seen.push_back(s & ssDouble ? "down2" : "down");
    };
    form->OnClick = [this](TObject*) { seen.push_back("click"); };
    // A label without handlers passes the mouse to its form.
    auto* l = new TLabel(form);
    l->SetBounds(10, 10, 60, 20);
    DoubleClickAt(l, 5, 5);
    ClickForm(form, 300, 300);
    EXPECT_EQ(events(), "down click down2 down click");
}

TEST_F(MouseTest, GridKeepsItsSelectionOnTheSecondPress) {
    auto* g = new TStringGridView(form);
    g->SetBounds(0, 0, 200, 200);
    g->SetColCount(2);
    g->SetRowCount(6);
    g->SetDefaultRowHeight(20);
    int rowAtDblClick = -1;
    g->OnDblClick = [&](TObject*) { rowAtDblClick = g->Row(); };
    const TRect first = g->CellRect(1, 2), second = g->CellRect(1, 3);
    ClickAt(g, first.Left + 5, first.Top + 5);
    SecondPressAt(g, second.Left + 5, second.Top + 5);
    EXPECT_EQ(rowAtDblClick, 2);
    EXPECT_EQ(g->Row(), 2);
}

TEST_F(MouseTest, TheRestOfABurstOnWhatLayBeneathAClosedWindowDoesNothing) {
    for (const Kind& k : kinds()) {
        for (const bool released : {true, false}) {
            seen.clear();
            TControl* beneath = place(k.make(form));
            record(beneath, true);
            auto* sheet = new TForm();
            sheet->SetBounds(200, 130, 640, 480);
            auto* close = new TPanel(sheet);
            place(close);
            close->OnClick = [&](TObject*) {
                if (released)
                    sheet->Release();
                else
                    sheet->Hide();
            };
            sheet->Show();
            // The first press closes the sheet; the second and third of a triple click land on
            // what lay beneath.
            ClickAt(close, 70, 40);
            PumpEvents();
            SecondPressAt(beneath, 70, 40);
            ThirdPressAt(beneath, 70, 40);
            EXPECT_EQ(events(), "") << k.name << (released ? " under a released window" : " under a hidden one");
            // The next click is a click again.
            ClickAt(beneath, 70, 40);
            EXPECT_EQ(events(), "down click up") << k.name;
            if (!released) sheet->Free();
            delete beneath;
            PumpEvents();
        }
    }
}

TEST_F(MouseTest, SecondPressOnAWindowTheFirstClickOpenedDoesNothing) {
    auto* opener = place(new TPanel(form));
    TFormRef<TForm> opened;
    TControl* onTop = nullptr;
    opener->OnClick = [&](TObject*) {
        opened = new TForm();
        opened->SetBounds(200, 130, 640, 480);
        onTop = place(new TPanel(opened));
        record(onTop, true);
        opened->Show();
    };
    ClickAt(opener, 70, 40);
    ASSERT_TRUE(onTop);
    SecondPressAt(onTop, 70, 40);
    EXPECT_EQ(events(), "");
    opened->Free();
}

TEST_F(MouseTest, ReleasedWindowActsNoMore) {
    // A handler that releases its window: the window takes the rest of the mouse, and
    // nothing of it reaches another control.
    const struct {
        const char* what;
        const char* releasingEvent;
        const char* expected;
    } cases[] = {
        {"released on the press", "down", "down"},
        {"released on the click", "click", "down click"},
        {"released on the double click", "dbl", "down click up dbl"},
    };
    for (const auto& k : cases) {
        seen.clear();
        auto* w = new TForm();
        w->SetBounds(200, 130, 640, 480);
        auto* c = place(new TPanel(w));
        record(c, true);
        const std::string releasing = k.releasingEvent;
        c->OnMouseDown = [&, releasing](TObject*, TMouseButton, TShiftState s, int, int) {
            seen.push_back(s & ssDouble ? "down2" : "down");
            if (releasing == "down") w->Release();
        };
        c->OnClick = [&, releasing](TObject*) {
            seen.push_back("click");
            if (releasing == "click") w->Release();
        };
        c->OnDblClick = [&, releasing](TObject*) {
            seen.push_back("dbl");
            if (releasing == "dbl") w->Release();
        };
        w->Show();
        // The window goes only after the event: a fast second press still finds it.
        DoubleClickAt(c, 70, 40);
        EXPECT_EQ(events(), k.expected) << k.what;
        PumpEvents();
    }
}

TEST_F(MouseTest, ReleaseOfAPressThatFreedItsWindowReachesNothingBeneath) {
    TControl* beneath = place(new TPanel(form));
    record(beneath, true);
    auto* w = new TForm();
    w->SetBounds(200, 130, 640, 480);
    auto* c = place(new TPanel(w));
    c->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { w->Free(); };
    w->Show();
    MouseDownAt(c, 70, 40);
    MouseUpAt(beneath, 70, 40);
    EXPECT_EQ(events(), "");
}

}  // namespace

namespace {

// The button of a box or dialog of the toolkit's own, by its text or its role.
QAbstractButton* boxbutton(QWidget* box, const QString& text, QDialogButtonBox::StandardButton role) {
    for (auto* bb : box->findChildren<QDialogButtonBox*>())
        if (QAbstractButton* b = bb->button(role)) return b;
    for (auto* b : box->findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

}  // namespace

TEST_F(MouseTest, ABoxThatOpensUnderTheMouseTakesNoPressOfTheBurstThatOpenedIt) {
    // The click, or double click, that opens the box goes on while the box stands under the
    // mouse: its next press lands on the box's button and must do nothing; an aimed click
    // afterwards answers the box.
    struct Tcase {
        const char* what;
        bool onDouble;  // opened by the double click, the third press goes on
        std::function<std::string()> open;
        const char* button;
        QDialogButtonBox::StandardButton role;
        std::string answered;  // what open() gives after the aimed click
    };
    const Tcase cases[] = {
        {"a message box, second press", false,
         [] {
             return IntToStr(MessageDlg("上書きしますか", mtConfirmation, mbOKCancel));
         },
         "OK", QDialogButtonBox::NoButton, IntToStr(mrOk)},
        {"an input box, second press", false, [] { return InputBox("コメント追加", "コメント", "なし"); }, "OK",
         QDialogButtonBox::Ok, "よろしく"},
        {"an input box, third press", true, [] { return InputBox("コメント追加", "コメント", "なし"); }, "OK",
         QDialogButtonBox::Ok, "よろしく"},
        {"a file dialog, third press", true,
         [this] {
             TOpenDialog open(form);
             return std::string(open.Execute() ? "chosen" : "cancelled");
         },
         "", QDialogButtonBox::Cancel, "cancelled"},
    };
    for (const Tcase& c : cases) {
        SCOPED_TRACE(c.what);
        auto* opener = place(new TPanel(form));
        std::string result = "(not opened)";
        (c.onDouble ? opener->OnDblClick : opener->OnClick) = [&](TObject*) { result = c.open(); };
        bool stood = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QAbstractButton* b = boxbutton(box, QString::fromUtf8(c.button), c.role);
            ASSERT_NE(b, nullptr);
            const QPoint mid = MoveUnderPointer(b, opener, 20, 20);
            ASSERT_EQ(b->mapToGlobal(mid), opener->Widget()->mapToGlobal(QPoint(20, 20)));
            if (c.onDouble)
                ThirdPressOnWidget(b, mid.x(), mid.y());
            else
                SecondPressOnWidget(b, mid.x(), mid.y());
            QCoreApplication::processEvents();
            stood = box->isVisible();
            if (auto* input = qobject_cast<QInputDialog*>(box)) input->setTextValue(QString::fromUtf8("よろしく"));
            ClickWidget(b, mid.x(), mid.y());
        });
        if (c.onDouble)
            DoubleClickAt(opener, 20, 20);
        else
            ClickAt(opener, 20, 20);
        EXPECT_TRUE(stood) << "the rest of the burst answered the box";
        EXPECT_EQ(result, c.answered);
        delete opener->Widget();
        PumpEvents();
    }
}

TEST_F(MouseTest, AWindowThatOpensUnderTheMouseTakesNoPressOfTheBurstThatOpenedIt) {
    // A double click opens a window whose button lies under the mouse: the third press of a
    // triple click is the same burst and does nothing there; a later click is the player's.
    for (TControl* (*make)(TForm*) : {+[](TForm* f) { return static_cast<TControl*>(new TPanel(f)); },
                                      +[](TForm* f) { return static_cast<TControl*>(new TLabel(f)); }}) {
        auto* opener = place(new TPanel(form));
        TFormRef<TForm> opened;
        TControl* onTop = nullptr;
        opener->OnDblClick = [&](TObject*) {
            opened = new TForm();
            opened->SetBounds(200, 130, 640, 480);
            onTop = place(make(opened));
            record(onTop, true);
            opened->Show();
        };
        TripleClickAt(opener, 70, 40);
        ASSERT_TRUE(onTop);
        ThirdPressAt(onTop, 70, 40);  // the press the window system sends it
        EXPECT_EQ(events(), "");
        ClickAt(onTop, 70, 40);
        EXPECT_EQ(events(), "down click up");
        seen.clear();
        opened->Free();
        delete opener->Widget();
    }
}
