// The keyboard as the windows meet it: a key held, or pressed again at once, answers only
// the window it went down in; Return answers a box with its default button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTesting.h"

namespace {

class KeysTest : public ::testing::Test {
protected:
    void SetUp() override { InitTestApplication(); }
    void TearDown() override {
        for (auto& s : sheets)
            if (s) s->Free();
        PumpEvents();
    }

    // Three sheets stacked at one place, the last on top; Return answers a sheet and
    // closes it, as an answer sheet of the game does.
    void stack() {
        for (int i = 0; i < 3; ++i) {
            auto* s = new TForm();
            s->SetBounds(200, 130, 300, 200);
            // Each sheet records its index with R for Return, E for Escape or ? for any other key,
            // then releases itself, so one answered key removes only that sheet; Return in the top
            // sheet records "2R".
            s->OnKeyDown = [this, s, i](TObject*, int& key, TShiftState) {
                answered.push_back(std::to_string(i) + (key == VK_RETURN ? "R" : key == VK_ESCAPE ? "E" : "?"));
                s->Release();
            };
            s->Show();
            sheets.emplace_back(s);
        }
    }
    // Joins the records with single spaces, so {"2R", "1R"} becomes "2R 1R", the form the expected
    // strings use.
    std::string answers() const {
        std::string out;
        for (const std::string& a : answered) out += (out.empty() ? "" : " ") + a;
        return out;
    }

    std::vector<TFormRef<TForm>> sheets;
    std::vector<std::string> answered;
};

TEST_F(KeysTest, AHeldOrQuicklyRepeatedKeyAnswersOnlyTheSheetItWentDownIn) {
    // The key answers the top sheet; what follows reaches the sheet beneath, now on top.
    struct Tcase {
        const char* what;
        std::vector<std::pair<int, TKeyStroke>> after;
        const char* expected;
    };
    // Only the plain later press reaches sheet 1; repeated strokes and strokes within the
    // double-click time are dropped, so those cases stay at "2R".
    const Tcase cases[] = {
        {"held", {{Qt::Key_Return, ksRepeat}, {Qt::Key_Return, ksRepeat}, {Qt::Key_Return, ksRepeat}}, "2R"},
        {"pressed twice quickly", {{Qt::Key_Return, ksAgain}}, "2R"},
        {"held, then again at once", {{Qt::Key_Return, ksRepeat}, {Qt::Key_Return, ksAgain}}, "2R"},
        {"another key at once", {{Qt::Key_Escape, ksAgain}}, "2R"},
        {"pressed again later", {{Qt::Key_Return, ksPress}}, "2R 1R"},
    };
    for (const Tcase& c : cases) {
        SCOPED_TRACE(c.what);
        answered.clear();
        stack();
        KeyStrokeIn(sheets[2], Qt::Key_Return);
        PumpEvents();
        // The first Return must already have released the top sheet, or the follow-up keys would
        // go to the wrong window.
        ASSERT_TRUE(sheets[2].isNull());
        for (const auto& [key, stroke] : c.after) {
            // Once sheet 1 has answered and released itself, no later key is sent to it.
            if (!sheets[1]) break;  // answered already
            KeyStrokeIn(sheets[1], key, stroke);
            PumpEvents();
        }
        EXPECT_EQ(answers(), c.expected);
        // Each case stacks three new sheets, so they are freed and the list cleared before the
        // next case.
        for (auto& s : sheets)
            if (s) s->Free();
        sheets.clear();
        PumpEvents();
    }
}

TEST_F(KeysTest, AQuickKeyActsOnlyOnAWindowThatStoodAsItWas) {
    // The press before, a key or a click on the top window, opened a window over it, closed
    // it (uncovering the one beneath), turned its page or did nothing; then a key comes within
    // the double-click time, or after a pause, in the window on top now.
    enum Tbefore { opened, closed, turned, nothing };
    const char* const names[] = {"opened a window", "closed the window", "turned the page", "did nothing"};
    struct Tthen {
        const char* what;
        bool click;  // the press before was a click, not Return
        int key;
        TKeyStroke stroke;
    };
    const Tthen thens[] = {
        {"Return again at once", false, Qt::Key_Return, ksAgain},
        {"another key at once", false, Qt::Key_Escape, ksAgain},
        {"a key at once after a click", true, Qt::Key_Return, ksAgain},
        {"a key after a pause", false, Qt::Key_Escape, ksPress},
    };
    // Every effect of the press before is crossed with every follow-up, sixteen combinations in
    // all.
    for (const Tbefore before : {opened, closed, turned, nothing}) {
        for (const Tthen& then : thens) {
            SCOPED_TRACE(std::string(names[before]) + ", " + then.what);
            answered.clear();
            TFormRef<TForm> opening;
            bool done = false;
            // Carries out the press's effect once; done set here makes later keys in sheet 1 be
            // recorded instead of acting again.
            const auto act = [&](TForm* top) {
                done = true;
                if (before == opened) {
                    opening = new TForm();
                    opening->SetBounds(200, 130, 300, 200);
                    // The opened window records "opened" for any key, which is why its expected
                    // text has no key letter.
                    opening->OnKeyDown = [&](TObject*, int&, TShiftState) { answered.push_back("opened"); };
                    opening->Show();
                    sheets.emplace_back(opening);
                } else if (before == closed) {
                    top->Release();
                } else if (before == turned) {
                    top->MarkPageTurn();
                }
            };
            for (int i = 0; i < 2; ++i) {
                auto* s = new TForm();
                s->SetBounds(200, 130, 300, 200);
                s->OnKeyDown = [&, s, i](TObject*, int& key, TShiftState) {
                    // The first key in sheet 1 performs the effect rather than being recorded.
                    if (i == 1 && !done)
                        act(s);
                    else
                        answered.push_back(std::to_string(i) + (key == VK_RETURN ? "R" : "E"));
                };
                sheets.emplace_back(s);
                s->Show();
            }
            TForm* top = sheets[1];
            // In the click variant a panel inside the top sheet performs the effect on click, so
            // no key went down before the follow-up.
            if (then.click) {
                auto* button = new TPanel(top);
                button->SetBounds(10, 10, 80, 30);
                button->OnClick = [&, top](TObject*) { act(top); };
                ClickAt(button, 5, 5);
            } else {
                KeyStrokeIn(top, Qt::Key_Return);
            }
            PumpEvents();
            ASSERT_TRUE(done);
            // The follow-up goes to the window on top now: the opened one, else sheet 1 if it
            // survived, else sheet 0 when sheet 1 was closed.
            QWidget* now = opening ? opening.data() : sheets[1] ? sheets[1].data() : sheets[0].data();
            KeyStrokeIn(now, then.key, then.stroke);
            // The follow-up counts only when nothing changed or after a pause; "closed the window,
            // Return again at once" expects "", while "turned the page, a key after a pause"
            // expects "1E".
            const bool acts = before == nothing || then.stroke == ksPress;
            const std::string reached = opening ? "opened" : sheets[1] ? "1" : "0";
            const std::string key = opening ? "" : then.key == Qt::Key_Return ? "R" : "E";
            EXPECT_EQ(answers(), acts ? reached + key : "");
            for (auto& s : sheets)
                if (s) s->Free();
            sheets.clear();
            PumpEvents();
        }
    }
}

TEST_F(KeysTest, AHeldKeyDoesNotAnswerABoxItsPressOpened) {
    auto* w = new TForm();
    w->SetBounds(200, 130, 300, 200);
    sheets.emplace_back(w);
    int result = mrNone;
    w->OnKeyDown = [&](TObject*, int& key, TShiftState) {
        if (key == VK_RETURN) result = MessageDlg("次へ進みますか", mtConfirmation, mbYesNo);
    };
    w->Show();
    bool stood = false;
    // MessageDlg blocks inside the key handler, so this zero-delay timer runs while the box is the
    // active modal widget.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        // The held and quickly repeated Return must leave the box open; only the plain press at
        // the end answers it, with Yes as the default of a Yes/No box.
        KeyStrokeIn(box, Qt::Key_Return, ksRepeat);
        KeyStrokeIn(box, Qt::Key_Return, ksAgain);
        QCoreApplication::processEvents();
        stood = box->isVisible();
        KeyStrokeIn(box, Qt::Key_Return);  // read, then answered
    });
    // Returns only after the box is answered, so stood and result are both set when checked below.
    KeyStrokeIn(w, Qt::Key_Return);
    EXPECT_TRUE(stood) << "the rest of the key answered the box";
    EXPECT_EQ(result, mrYes);
}

TEST_F(KeysTest, TypingAndRepeatsInTheSameWindowKeepWorking) {
    auto* w = new TForm();
    w->SetBounds(200, 130, 300, 200);
    sheets.emplace_back(w);
    int downs = 0;
    // Counts only key downs for A, so five strokes of any kind must give five.
    w->OnKeyDown = [&](TObject*, int& key, TShiftState) { downs += key == 'A'; };
    auto* memo = new TMemo(w);
    memo->SetBounds(10, 10, 200, 100);
    memo->SetReadOnly(false);
    w->Show();
    memo->Widget()->setFocus();
    // Focus must be in the memo for the strokes to land as text.
    ASSERT_EQ(w->focusWidget(), memo->Widget());
    // One press, two repeats and two quick presses in the same window all type, unlike the cases
    // where the window changed.
    for (const TKeyStroke s : {ksPress, ksRepeat, ksRepeat, ksAgain, ksAgain}) KeyStrokeIn(w, Qt::Key_A, s);
    EXPECT_EQ(memo->toPlainText().toStdString(), "aaaaa");
    EXPECT_EQ(downs, 5);
}

TEST_F(KeysTest, ReturnAnswersABoxWithItsDefaultButton) {
    struct Tcase {
        const char* what;
        TMsgDlgButtons buttons, defaultButton;
        int expected;
    };
    // A default of 0 leaves the box its own default, Yes for Yes/No and OK for OK/Cancel, as the
    // expected results show.
    const Tcase cases[] = {
        {"a question", mbYesNo, 0, mrYes},
        {"a question whose Yes gives the game up", mbYesNo, mbNo, mrNo},
        {"a confirmation", mbOKCancel, 0, mrOk},
        {"a confirmation that cancels first", mbOKCancel, mbCancel, mrCancel},
    };
    for (const Tcase& c : cases) {
        SCOPED_TRACE(c.what);
        // Presses Return in the real box once MessageDlg has opened it, so the first call returns
        // what the default button gives.
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            KeyStrokeIn(box, Qt::Key_Return);
        });
        EXPECT_EQ(MessageDlg("ゲームを終了しますか？", mtConfirmation, c.buttons, c.defaultButton), c.expected);
        // The test double records the default and, unscripted, answers with it.
        TScriptedBoxes boxes;
        EXPECT_EQ(MessageDlg("ゲームを終了しますか？", mtConfirmation, c.buttons, c.defaultButton), c.expected);
        // Only the second call is recorded, since the double is created after the first box was
        // answered.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].defaultButton, c.defaultButton);
    }
}

}  // namespace
