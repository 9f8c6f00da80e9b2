// Forms, controls, the idle event, the error boundary and the box doubles, under Qt's
// offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenuBar>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTesting.h"
#include "testsupport/Screens.h"
#include "testsupport/TempDir.h"

namespace {

// Each test starts with a fresh 640×480 form shown at (200, 130), a temporary current folder and
// the scripted boxes. TearDown frees the form unless the test already destroyed it, then pumps
// events so released windows are gone before the next test.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTestApplication();
        // Clears a termination an earlier test's loop may have left set, so this test's loop can
        // run.
        Application->ClearTerminated();
        // The error box takes this title as its caption, as the error-boundary test checks.
        Application->SetTitle("Quillomar 2");
        form = new TForm();
        form->SetBounds(200, 130, 640, 480);
        form->Show();
    }
    void TearDown() override {
        if (form) form->Free();
        PumpEvents();
        // Returns to the real clock after tests that installed a TManualClock.
        SetClock(nullptr);
    }
    // Runs the message loop, with a stop in case a test would otherwise never end.
    void RunLoop() {
        // Clearing the flag after Run lets a later Run in the same test start again.
        QTimer::singleShot(5000, [] { Application->Terminate(); });
        Application->Run();
        Application->ClearTerminated();
    }
    TempCurrentDir folder;  // the dialogs' folders and the drawn pictures
    // TFormRef reads null once its form is destroyed, which TearDown relies on to skip a form the
    // test already freed.
    TFormRef<TForm> form;
    // Tests that need the real boxes set the provider to null and hand it back to this object at
    // their end.
    TScriptedBoxes boxes;
};

TEST_F(FormsTest, PanelClickReachesItsHandlerWithItselfAsSender) {
    auto* p1 = new TPanel(form);
    auto* p2 = new TPanel(form);
    p1->SetBounds(10, 10, 80, 30);
    p2->SetBounds(100, 10, 80, 30);
    std::vector<TObject*> senders;
    // Both panels share one handler, so only the sender tells the clicks apart; clicking p2 first
    // checks that the sender is not just the last panel made.
    p1->OnClick = p2->OnClick = [&](TObject* s) { senders.push_back(s); };
    ClickAt(p2, 5, 5);
    ClickAt(p1, 40, 15);
    ASSERT_EQ(senders.size(), 2u);
    EXPECT_EQ(senders[0], static_cast<TObject*>(p2));
    EXPECT_EQ(senders[1], static_cast<TObject*>(p1));

    // A release outside the panel, a right click and a disabled panel make no click.
    MouseDownAt(p1, 5, 5);
    // The press lands inside at (5, 5), and the release at x = 200, outside the 80-pixel-wide
    // panel.
    MouseUpAt(p1, 200, 5);
    ClickAt(p1, 5, 5, mbRight);
    p2->SetEnabled(false);
    ClickAt(p2, 5, 5);
    EXPECT_EQ(senders.size(), 2u);
}

TEST_F(FormsTest, ReleasedFormIsGoneAfterTheEventAndItsVariableIsNil) {
    auto* other = new TForm();
    TFormRef<TForm> ref = other;
    int destroyed = 0;
    other->OnDestroy = [&](TObject*) { ++destroyed; };
    auto* back = new TPanel(other);
    back->SetBounds(0, 0, 50, 20);
    bool stillThereInHandler = false;
    back->OnClick = [&](TObject*) {
        // Release only schedules the destruction: the reference still holds inside the handler,
        // and turns null, with OnDestroy run once, after PumpEvents.
        other->Release();
        stillThereInHandler = ref != nullptr;
    };
    other->Show();
    ClickAt(back, 5, 5);
    EXPECT_TRUE(stillThereInHandler);
    PumpEvents();
    EXPECT_TRUE(ref.isNull());
    EXPECT_EQ(destroyed, 1);

    auto* third = new TForm();
    TFormRef<TForm> ref3 = third;
    // Free, unlike Release, destroys at once, so no pump is needed before the check.
    third->Free();
    EXPECT_TRUE(ref3.isNull());
}

TEST_F(FormsTest, CloseRequestsAreIgnoredAndShowRunsOnShowEachTime) {
    int shows = 0;
    auto* f = new TForm();
    f->OnShow = [&](TObject*) { ++shows; };
    f->Show();
    // The close request is ignored and the form stays visible; only Hide takes it off screen, and
    // the next Show runs OnShow again.
    f->close();
    EXPECT_TRUE(f->Visible());
    f->Hide();
    f->Show();
    EXPECT_EQ(shows, 2);
    f->Free();
    // Closing the last window does not end the program.
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
}

TEST_F(FormsTest, ACloseRequestGoesToOnCloseQueryWhichDecides) {
    struct Tcase {
        const char* what;
        bool canClose;
        bool throws;
    };
    // In the three cases the handler keeps the window, lets it go, or throws; a throw counts as a
    // refusal and ends in one error box.
    for (const Tcase& c : {Tcase{"kept", false, false}, Tcase{"released", true, false}, Tcase{"failing", true, true}}) {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        TFormRef<TForm> f = new TForm();
        int asked = 0;
        f->OnCloseQuery = [&](TObject* sender, bool& canClose) {
            ++asked;
            EXPECT_EQ(sender, f.data());
            EXPECT_FALSE(canClose) << "a window stays unless the handler says otherwise";
            if (c.throws) throw EGameError("refused");
            canClose = c.canClose;
        };
        f->Show();
        f->close();
        PumpEvents();
        EXPECT_EQ(asked, 1);
        // Only a handler that allows closing and does not throw leaves the window destroyed after
        // the pump.
        const bool gone = c.canClose && !c.throws;
        EXPECT_EQ(f.isNull(), gone);
        EXPECT_EQ(boxes.Texts(bkError), c.throws ? std::vector<std::string>{"refused"} : std::vector<std::string>{});
        // Kept windows are freed here so the next case starts without them.
        if (!gone) f->Free();
    }
}

TEST_F(FormsTest, ActivationRunsOnActivate) {
    auto* sheet = new TForm();
    int activations = 0;
    sheet->OnActivate = [&](TObject*) { ++activations; };
    sheet->Show();
    PumpEvents();
    // At least once, since a window may be activated more than once while it settles.
    EXPECT_GE(activations, 1);
    EXPECT_TRUE(sheet->Active());
    sheet->Free();
}

TEST_F(FormsTest, ClientAreaKeepsItsSizeUnderTheMainMenu) {
    auto* menu = new TMainMenu(form);
    int saves = 0, quits = 0;
    menu->Add("セーブ", [&](TObject*) { ++saves; });
    TMenuItem* game = menu->Add("ゲーム終了");
    game->Add("タイトル画面へ");
    game->AddSeparator();
    game->Add("終了", [&](TObject*) { ++quits; });
    // The menu bar adds to the form's height instead of taking from the client area: the client
    // stays 640×480 and sits just below the bar.
    EXPECT_EQ(form->Client()->width(), 640);
    EXPECT_EQ(form->Client()->height(), 480);
    EXPECT_EQ(form->height(), 480 + menu->Bar()->height());
    EXPECT_EQ(form->Client()->y(), menu->Bar()->height());
    // Find reaches an item inside a submenu; Items(0) is the first top entry.
    menu->Items().Find("終了")->Click();
    menu->Items().Items(0)->Click();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(quits, 1);
    // The bar lists the top entries in order.
    ASSERT_EQ(menu->Bar()->actions().size(), 2);
    EXPECT_EQ(menu->Bar()->actions()[1]->text().toStdString(), "ゲーム終了");
}

TEST_F(FormsTest, ComponentsAreFoundByNameIgnoringCase) {
    auto* l = new TLabel(form);
    l->SetName("Label05");
    auto* list = new TImageList(form, 12, 24);
    list->SetName("imgList1");
    // Lookups ignore case, and Find<T> also needs the type to match, so a label's name asked for
    // as a TPanel gives null.
    EXPECT_EQ(form->Find<TLabel>("label05"), l);
    EXPECT_EQ(form->Find<TImageList>("IMGLIST1"), list);
    EXPECT_EQ(form->FindComponent("label06"), nullptr);
    EXPECT_EQ(form->Find<TPanel>("label05"), nullptr);
}

TEST_F(FormsTest, ExceptionInHandlerEndsInTheErrorBoxAndTheProgramGoesOn) {
    auto* bad = new TPanel(form);
    auto* good = new TPanel(form);
    bad->SetBounds(0, 0, 50, 20);
    good->SetBounds(60, 0, 50, 20);
    int goodClicks = 0;
    bad->OnClick = [](TObject*) { throw EGameError("'x' is not a valid integer value"); };
    good->OnClick = [&](TObject*) { ++goodClicks; };
    // The thrown message goes to an error box, and the next click still reaches its own handler.
    ClickAt(bad, 5, 5);
    ClickAt(good, 5, 5);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].kind, bkError);
    EXPECT_EQ(boxes.Shown()[0].text, "'x' is not a valid integer value");
    EXPECT_EQ(boxes.Shown()[0].caption, "Quillomar 2");
    EXPECT_EQ(goodClicks, 1);

    // The same boundary holds for timers, idle handlers and menu commands.
    auto* timer = new TTimer(form);
    // Disabled so that only the explicit Tick below calls the handler.
    timer->SetEnabled(false);
    timer->OnTimer = [](TObject*) { throw EGameError("timer"); };
    timer->Tick();
    auto* popup = new TPopupMenu(form);
    // Add returns the new item, which is clicked at once.
    popup->Add("コーチ１", [](TObject*) { throw EGameError("menu"); })->Click();
    EXPECT_EQ(boxes.Texts(bkError), (std::vector<std::string>{"'x' is not a valid integer value", "timer", "menu"}));
}

TEST_F(FormsTest, TimerTicksWhileEnabled) {
    auto* timer = new TTimer(form);
    timer->SetInterval(5);
    int ticks = 0;
    timer->OnTimer = [&](TObject* s) {
        EXPECT_EQ(s, static_cast<TObject*>(timer));
        // The third tick stops the timer and ends the loop 30 ms later, so any tick after the stop
        // would show in the count.
        if (++ticks == 3) {
            timer->SetEnabled(false);
            QTimer::singleShot(30, [] { Application->Terminate(); });
        }
    };
    RunLoop();
    EXPECT_EQ(ticks, 3);
}

TEST_F(FormsTest, PaintHandlerErrorIsShownOnceAfterPainting) {
    form->OnPaint = [](TObject*) { throw EGameError("paint"); };
    // The window is painted twice with the same failing handler, yet after the pump only one error
    // box has been shown.
    RenderToPng(form, "uitest_paint_error.png");
    RenderToPng(form, "uitest_paint_error.png");
    PumpEvents();
    EXPECT_EQ(boxes.Texts(bkError), std::vector<std::string>{"paint"});
}

TEST_F(FormsTest, IdleRunsAtThePaceOfTheClockAndIsNeverReentered) {
    TManualClock clock(1000);
    SetClock(&clock);
    auto* events = new TApplicationEvents(form);
    // last starts at the clock's 1000, so the first frame falls at 1017 and the fifth at 1085,
    // when the handler terminates the loop.
    std::uint32_t last = timeGetTime();
    int calls = 0, frames = 0, reentered = 0;
    bool inside = false;
    events->OnIdle = [&](TObject*, bool& done) {
        // reentered counts any call that starts while another is still running, such as one from
        // the ProcessMessages below.
        if (inside) ++reentered;
        inside = true;
        ++calls;
        Application->ProcessMessages();  // the pump must not run the idle event again
        const std::uint32_t now = timeGetTime();
        done = false;
        if (now - last >= 17) {
            ++frames;
            last = now;
            if (frames == 5) Application->Terminate();
        } else {
            Sleep(1);
        }
        inside = false;
    };
    RunLoop();
    EXPECT_EQ(reentered, 0);
    EXPECT_EQ(frames, 5);
    // 17 sleeping passes of 1 ms, then the frame: 18 passes a frame.
    EXPECT_EQ(calls, 5 * 18);
    delete events;
}

TEST_F(FormsTest, ReleasedWindowGetsNoFurtherIdleEvent) {
    auto* match = new TForm();
    TFormRef<TForm> ref = match;
    auto* events = new TApplicationEvents(match);
    int frames = 0, after = 0;
    events->OnIdle = [&](TObject*, bool& done) {
        done = false;
        // after counts idle passes that run for a window already released; the 50 ms before
        // termination leaves room for such passes.
        if (match->Released()) ++after;
        if (++frames == 3) {
            match->Release();  // the final whistle
            QTimer::singleShot(50, [] { Application->Terminate(); });
        }
    };
    match->Show();
    RunLoop();
    EXPECT_TRUE(ref.isNull());
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(after, 0);
}

TEST_F(FormsTest, IdleWithDoneWaitsForTheNextMessage) {
    PumpEvents();  // the window's own show and activation messages
    auto* events = new TApplicationEvents(form);
    auto* p = new TPanel(form);
    p->SetBounds(0, 0, 40, 20);
    p->OnClick = [](TObject*) {};
    int calls = 0, callsAtClick = -1;
    events->OnIdle = [&](TObject*, bool& done) {
        ++calls;
        // done = true asks the loop to wait for the next message before the next idle pass.
        done = true;
    };
    // The click at 60 ms is the only message once the window has settled, so it should bring
    // exactly one more pass; the loop ends at 150 ms.
    QTimer::singleShot(60, [&] {
        callsAtClick = calls;
        ClickAt(p, 5, 5);
    });
    QTimer::singleShot(150, [] { Application->Terminate(); });
    RunLoop();
    // A few passes while the window settles (shown, activated), then none until the
    // click, then exactly one.
    EXPECT_GE(callsAtClick, 1);
    EXPECT_LE(callsAtClick, 3);
    EXPECT_EQ(calls, callsAtClick + 1);
    delete events;
}

TEST_F(FormsTest, ScriptedBoxesReturnTheirAnswersAndRecordWhatWasShown) {
    // Scripted answers are taken in order, one per box.
    boxes.AnswerButton(mrCancel);
    EXPECT_EQ(MessageDlg("同じ名前のファイルがあります。上書きしますか", mtWarning, mbOKCancel), mrCancel);
    // Without a scripted answer the first button answers.
    EXPECT_EQ(MessageDlg("移籍期間終了までセーブできません。準備はよろしいですか？", mtInformation, mbYesNo), mrYes);
    ShowMessage("現在この機能は使用できません");

    // InputBox gives the default back on cancel; InputQuery says it was cancelled.
    boxes.AnswerText(std::nullopt);
    EXPECT_EQ(InputBox("チーム名変更", "チーム名を入力してください", "浦和"), "浦和");
    boxes.AnswerText("横浜ＦＣ");
    EXPECT_EQ(InputBox("チーム名変更", "チーム名を入力してください", "浦和"), "横浜ＦＣ");
    std::string name = "old";
    boxes.AnswerText(std::nullopt);
    EXPECT_FALSE(InputQuery("新規ファイル名", "ファイル名を入力してください", name));
    EXPECT_EQ(name, "old");
    boxes.AnswerText("slot①");
    EXPECT_TRUE(InputQuery("新規ファイル名", "ファイル名を入力してください", name));
    EXPECT_EQ(name, "slot①");
    // The answer with a circled digit still fits CP932, while an emoji does not.
    EXPECT_TRUE(IsCp932Encodable(name));
    EXPECT_FALSE(IsCp932Encodable("slot😀"));

    const auto& shown = boxes.Shown();
    // The seven records are, in order, two MessageDlg calls, ShowMessage, two InputBox calls and
    // two InputQuery calls; ShowMessage takes the application title as its caption.
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[0].type, mtWarning);
    EXPECT_EQ(shown[0].buttons, mbOKCancel);
    EXPECT_EQ(shown[1].caption, "情報");
    EXPECT_EQ(shown[2].kind, bkMessage);
    EXPECT_EQ(shown[2].caption, "Quillomar 2");
    EXPECT_EQ(shown[3].caption, "チーム名変更");
    EXPECT_EQ(shown[3].defaultText, "浦和");
    EXPECT_EQ(shown[5].kind, bkInputQuery);
    // Every scripted answer was used up.
    EXPECT_EQ(boxes.Pending(), 0u);
}

// The window system's own boxes, answered by pressing their buttons.
TEST_F(FormsTest, WindowSystemBoxesAnswerWithTheButtonPressed) {
    // A null provider makes the dialogs show the real Qt boxes.
    SetBoxProvider(nullptr);
    auto press = [](const char* text) {
        // The zero-delay timer fires inside the box's own modal loop once the box is open, so the
        // button is pressed while MessageDlg still waits.
        QTimer::singleShot(0, [text] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            for (auto* b : box->findChildren<QAbstractButton*>())
                if (b->text() == QString::fromUtf8(text)) b->click();
        });
    };
    press("キャンセル");
    EXPECT_EQ(MessageDlg("上書きしますか", mtWarning, mbOKCancel), mrCancel);
    // The button text keeps its mnemonic marker, so the match uses it as the button shows it.
    press("はい(&Y)");
    EXPECT_EQ(MessageDlg("よろしいですか", mtInformation, mbYesNo), mrYes);
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->textValue().toStdString(), "浦和");
        dlg->setTextValue(QString::fromUtf8("横浜ＦＣ"));
        dlg->accept();
    });
    EXPECT_EQ(InputBox("チーム名変更", "チーム名を入力してください", "浦和"), "横浜ＦＣ");
    // Closing the input box counts as a cancel, so InputBox gives its default back.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(InputBox("チーム名変更", "チーム名を入力してください", "浦和"), "浦和");

    ForceDirectories("uitest_dialog");
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->directory().dirName().toStdString(), "uitest_dialog");
        // The chosen name has no extension, so DefaultExt adds .frm to it.
        dlg->selectFile("mine");
        static_cast<QDialog*>(dlg)->accept();
    });
    TSaveDialog save(form);
    save.InitialDir = "uitest_dialog";
    save.DefaultExt = "frm";
    save.Filter = "フォーメーション(*.frm)|*.frm";
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, GetCurrentDir() + "/uitest_dialog/mine.frm");
    // Hands the boxes back to the scripted provider.
    SetBoxProvider(&boxes);
}

TEST_F(FormsTest, FileDialogsAddTheDefaultExtensionAndConvertTheFolder) {
    TSaveDialog save(form);
    save.Filter = "フォーメーション(*.frm)|*.frm|すべてのファイル|*.*";
    save.InitialDir = "data\\formation";
    save.DefaultExt = "frm";
    // Three answers are queued for the three Execute calls: a name without an extension, a name
    // with its own extension inside a folder whose name has a dot, and a cancel.
    boxes.AnswerFile("/tmp/mine");
    boxes.AnswerFile("/tmp/v1.2/other.txt");
    boxes.AnswerFile(std::nullopt);
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "/tmp/mine.frm");
    ASSERT_TRUE(save.Execute());
    // The dot in "v1.2" is not taken for the file's extension, and .txt is kept, so nothing is
    // added.
    EXPECT_EQ(save.FileName, "/tmp/v1.2/other.txt");
    EXPECT_FALSE(save.Execute());
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].kind, bkSave);
    // The backslashes of InitialDir become slashes.
    EXPECT_EQ(boxes.Shown()[0].initialDir, "data/formation");
    EXPECT_EQ(boxes.Shown()[0].filter, save.Filter);

    TOpenPictureDialog pic(form);
    pic.Execute();
    EXPECT_EQ(boxes.Shown().back().kind, bkOpenPicture);

    // Each pattern once, the one filtered with.
    const std::pair<const char*, const char*> filters[] = {
        {"フォーメーション(*.frm)|*.frm|すべてのファイル|*.*", "フォーメーション (*.frm);;すべてのファイル (*.*)"},
        {"ビットマップ (*.bmp)|*.bmp", "ビットマップ (*.bmp)"},
        {"画像 (*.bmp;*.jpg)|*.bmp;*.jpg", "画像 (*.bmp *.jpg)"},
        {"古い説明 (*.txt)|*.frm", "古い説明 (*.frm)"},
        {"かっこ(案)付き|*.dat", "かっこ(案)付き (*.dat)"},
    };
    // A filter holds description|pattern pairs. The Qt form joins the pairs with ";;" and puts the
    // patterns in parentheses after each description, with spaces for semicolons. It replaces a
    // pattern already in parentheses in the description, so "(*.txt)" becomes "(*.frm)", while
    // other parentheses such as "(案)" stay.
    for (const auto& [filter, shown] : filters) EXPECT_EQ(QtFileFilter(filter), shown) << filter;
}

TEST_F(FormsTest, MarkerDragFollowsTheMouseOverTheImage) {
    auto* pitch = new TImage(form);
    pitch->SetBounds(0, 0, 640, 480);
    auto* marker = new TLabel(form);
    marker->SetBounds(100, 100, 12, 12);
    marker->SetCaption("02");
    int drops = 0;
    // A left press on the marker starts its drag, and from then on the pitch takes the drag-over
    // events and moves the marker.
    marker->OnMouseDown = [&](TObject* s, TMouseButton b, TShiftState, int, int) {
        if (b == mbLeft) dynamic_cast<TLabel*>(s)->BeginDrag();
    };
    pitch->OnDragOver = [&](TObject* s, TObject* src, int x, int y, TDragState, bool& accept) {
        EXPECT_EQ(s, static_cast<TObject*>(pitch));
        auto* m = dynamic_cast<TLabel*>(src);
        // Each drag-over centres the marker on the pointer, kept within 80–270 across and 50–430
        // down; 6 is half the marker's 12-pixel size.
        m->SetPos(std::clamp(x, 80, 270) - 6, std::clamp(y, 50, 430) - 6);
        accept = true;
    };
    pitch->OnDragDrop = [&](TObject*, TObject*, int, int) { ++drops; };
    MouseDownAt(marker, 6, 6);
    EXPECT_TRUE(marker->Dragging());
    MouseMoveAt(marker, 56, 26);  // pitch point (156, 126)
    // The marker sits at (100, 100) and the pitch at the form's origin, so marker point (56, 26)
    // is pitch point (156, 126), inside the bounds; subtracting 6 gives (150, 120).
    EXPECT_EQ(marker->Left(), 150);
    EXPECT_EQ(marker->Top(), 120);
    // The coordinates are relative to the marker where it now stands, (150, 120), hence the
    // subtraction.
    MouseMoveAt(marker, 10 - 150, 10 - 120);  // pitch point (10, 10): kept to the centre (80, 50)
    EXPECT_EQ(marker->Left(), 74);
    EXPECT_EQ(marker->Top(), 44);
    MouseUpAt(marker, 6, 6);
    EXPECT_FALSE(marker->Dragging());
    EXPECT_EQ(drops, 1);

    // Over no control that takes it, the drag moves nothing and drops nothing.
    MouseDownAt(marker, 6, 6);
    // From (74, 44), marker point (−200, −200) falls beyond the form's top-left corner.
    MouseMoveAt(marker, -200, -200);
    MouseUpAt(marker, -200, -200);
    EXPECT_EQ(marker->Left(), 74);
    EXPECT_EQ(drops, 1);
}

TEST_F(FormsTest, ControlsKeepTheirSettings) {
    auto* spin = new TSpinEdit(form);
    spin->SetMinValue(18);
    spin->SetMaxValue(39);
    spin->SetIncrement(3);
    spin->SetValue(39);
    // One step down from 39 by the increment of 3 gives 36, and a value above the maximum is
    // clamped to 39.
    spin->stepBy(-1);
    EXPECT_EQ(spin->Value(), 36);
    spin->SetValue(99);
    EXPECT_EQ(spin->Value(), 39);

    auto* bar = new TScrollBar(form);
    // The position is 3 in the range 2 to 6; positions outside the range are clamped to its ends,
    // so 9 becomes 6 and 1 becomes 2.
    bar->SetParams(3, 2, 6);
    bar->SetPosition(9);
    EXPECT_EQ(bar->Position(), 6);
    bar->SetPosition(1);
    EXPECT_EQ(bar->Position(), 2);

    auto* combo = new TComboBox(form);
    for (const char* s : {"ALL", "GK", "CB"}) combo->Items().Add(s);
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->Text(), "CB");
    EXPECT_FALSE(combo->isEditable());

    auto* memo = new TMemo(form);
    memo->Lines().Add("二行目");
    memo->Lines().Insert(0, "一行目");
    // Text ends every line with CR LF, the last one included, while the widget holds LF-separated
    // lines with no trailing break; index 2 is past the two lines.
    EXPECT_EQ(memo->Text(), "一行目\r\n二行目\r\n");
    EXPECT_EQ(memo->toPlainText().toStdString(), "一行目\n二行目");
    EXPECT_THROW(memo->Lines().Strings(2), EGameError);
    int memoClicks = 0;
    memo->OnClick = [&](TObject* s) {
        EXPECT_EQ(s, static_cast<TObject*>(memo));
        ++memoClicks;
    };
    ClickAt(memo, 10, 10);
    ClickAt(memo, 10, 10, mbRight);
    // Only the left click counts.
    EXPECT_EQ(memoClicks, 1);

    auto* list = new TListBox(form);
    list->SetBounds(300, 300, 120, 80);
    for (const char* s : {"a", "b", "c"}) list->Items().Add(s);
    int chosen = -2;
    list->OnClick = [&](TObject*) { chosen = list->ItemIndex(); };
    // visualItemRect is in the viewport's coordinates, the same ones ClickAt uses for a list box,
    // so the click lands on the middle of item 1.
    const QRect second = list->visualItemRect(list->item(1));
    ClickAt(list, second.center().x(), second.center().y());
    EXPECT_EQ(chosen, 1);

    // Controls start with the form's font.
    form->Font().Name = "ＭＳ 明朝";
    form->Font().Height = 16;
    auto* late = new TLabel(form);
    // A control made after the font change still starts with the new height.
    EXPECT_EQ(late->Font().Height, 16);
    EXPECT_EQ(InstalledFontFamily(late->Font().Name), "Noto Serif CJK JP");

    // A right-aligned label that sizes itself keeps its right edge.
    auto* l = new TLabel(form);
    l->SetAlignment(taRightJustify);
    l->SetPos(520, 120);
    l->SetCaption("ＡＢ");
    const int right = l->Left() + l->Width();
    // The wider caption makes the label grow to the left: Left moves so that Left + Width stays at
    // the right edge measured with the shorter caption.
    l->SetCaption("ＡＢＣＤ");
    EXPECT_EQ(l->Left() + l->Width(), right);
    EXPECT_EQ(l->Height(), 16);  // the form's character height
}

}  // namespace

namespace {

// A window of its own with a button that counts the clicks the window system lets through.
struct Tcounted {
    TFormRef<TForm> form;
    TPanel* button = nullptr;
    int clicks = 0;
    // Places the form at (left, 100), 200×150, with the counting panel at (10, 10) inside it; a
    // modal form is made modal before it is shown.
    explicit Tcounted(int left, bool modal = false) {
        form = new TForm();
        form->SetBounds(left, 100, 200, 150);
        if (modal) form->SetModal(true);
        button = new TPanel(form);
        button->SetBounds(10, 10, 80, 30);
        button->OnClick = [this](TObject*) {
            ++clicks;
            // std::exchange empties `then` before calling it, so an action runs for one click only
            // and may set a new action without that action being cleared afterwards.
            if (then) std::exchange(then, nullptr)();
        };
    }
    // What the next click does besides being counted.
    std::function<void()> then;
    // Whether a real click on the button reaches it.
    bool takes() {
        const int before = clicks;
        // The point (20, 15) lies inside the 80×30 panel, and the click goes through the window
        // system, so a window blocked by a modal one does not count it.
        WindowSystemClickAt(button, 20, 15);
        return clicks > before;
    }
};

}  // namespace

TEST_F(FormsTest, AWindowOpenedFromAModalWindowIsModalAboveItAndNeverBlocked) {
    // At x = 0 and 220, each 200 wide, the windows do not overlap, so each real click lands on its
    // own window.
    Tcounted beneath(0), modal(220, true);
    beneath.form->Show();
    modal.form->Show();
    ASSERT_FALSE(beneath.takes());
    ASSERT_TRUE(modal.takes());

    // Opened by the modal window's handler: it takes input, the modal window waits for it.
    std::unique_ptr<Tcounted> sheet, second;
    modal.then = [&] {
        sheet = std::make_unique<Tcounted>(440);
        sheet->form->Show();
    };
    // The click runs `then`, which opens the sheet from inside the modal window's handler.
    WindowSystemClickAt(modal.button, 20, 15);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->form->Modal());
    EXPECT_TRUE(sheet->takes());
    EXPECT_FALSE(modal.takes());
    EXPECT_FALSE(beneath.takes());
    // A window opened from that one stands above both, and stays so when its opener goes.
    sheet->then = [&] {
        second = std::make_unique<Tcounted>(660);
        second->form->Show();
    };
    // The click opens the second window from the sheet's handler.
    sheet->takes();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->takes());
    EXPECT_FALSE(sheet->takes());
    sheet->form->Release();
    PumpEvents();
    EXPECT_TRUE(second->takes());
    EXPECT_FALSE(modal.takes());
    second->form->Release();
    PumpEvents();
    // Gone: the modal window takes input again, the window beneath still waits.
    EXPECT_TRUE(modal.takes());
    EXPECT_FALSE(beneath.takes());
    // Freeing the last modal window unblocks the one beneath.
    modal.form->Free();
    EXPECT_TRUE(beneath.takes());
    beneath.form->Free();
}

TEST_F(FormsTest, AModalWindowThatHandsOverLeavesTheNewWindowAsItWasAsked) {
    // The modal window opens its successor and goes in the same event (a loaded slot opens
    // the main screen): the successor is modal no more, the windows beside it take input.
    struct Tcase {
        const char* what;
        bool releaseFirst;
    };
    // The two cases differ only in whether the modal window is released before or after its
    // successor is made.
    for (const Tcase& c : {Tcase{"opened, then released", false}, Tcase{"released, then opened", true}}) {
        SCOPED_TRACE(c.what);
        Tcounted beside(0), modal(220, true);
        beside.form->Show();
        modal.form->Show();
        std::unique_ptr<Tcounted> next, panel;
        modal.then = [&] {
            if (c.releaseFirst) modal.form->Release();
            next = std::make_unique<Tcounted>(440);
            // A window opened while the successor is made (the match window's data panel).
            panel = std::make_unique<Tcounted>(660);
            // Release only schedules the destruction, so in both cases both windows are made while
            // the modal window still exists.
            panel->form->Show();
            next->form->Show();
            if (!c.releaseFirst) modal.form->Release();
        };
        WindowSystemClickAt(modal.button, 20, 15);
        // The pump carries out the deferred release before the checks.
        PumpEvents();
        ASSERT_FALSE(modal.form);
        ASSERT_TRUE(next);
        EXPECT_FALSE(next->form->Modal());
        EXPECT_FALSE(panel->form->Modal());
        EXPECT_TRUE(next->takes());
        EXPECT_TRUE(panel->takes());
        EXPECT_TRUE(beside.takes());
        next->form->Free();
        panel->form->Free();
        beside.form->Free();
    }
}

TEST_F(FormsTest, KeysReachTheWindowFirst) {
    auto* f = new TForm();
    f->SetBounds(0, 0, 200, 150);
    std::vector<int> keys;
    f->OnKeyDown = [&](TObject*, int& key, TShiftState) {
        keys.push_back(key);
        if (key == VK_ESCAPE) key = 0;
    };
    f->Show();
    // Escape and Return arrive as their VK codes, Enter also as VK_RETURN and A as 'A', while F1
    // is not among the keys seen.
    for (int k : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_A), int(Qt::Key_F1)})
        WindowSystemKey(f, k);
    EXPECT_EQ(keys, (std::vector<int>{VK_ESCAPE, VK_RETURN, VK_RETURN, 'A'}));
    f->Free();
}

TEST_F(FormsTest, TheToolkitsOwnTextsAreJapanese) {
    // The message names the package that provides Qt's Japanese translations.
    ASSERT_TRUE(Application->UseJapaneseToolkitTexts()) << "qt6-translations-l10n is not installed";
    // The right-click menus of edits, spin edits and scroll bars, and the file dialogs.
    const std::pair<const char*, const char*> texts[] = {
        {"QWidgetTextControl", "&Copy"}, {"QWidgetTextControl", "Select All"},
        {"QLineEdit", "&Copy"},          {"QLineEdit", "Select All"},
        {"QAbstractSpinBox", "&Step up"}, {"QAbstractSpinBox", "Step &down"},
        {"QScrollBar", "Scroll here"},   {"QScrollBar", "Top"},
        {"QFileDialog", "Look in:"},     {"QFileDialog", "File &name:"},
        {"QFileDialog", "Files of type:"}, {"QFileDialog", "Open"},
        {"QPlatformTheme", "Cancel"},    {"QFileSystemModel", "Computer"},
    };
    for (const auto& [context, source] : texts) {
        const QString t = QCoreApplication::translate(context, source);
        EXPECT_NE(t, QString::fromUtf8(source)) << context << " " << source;
        bool english = false;
        // Two ASCII lower-case letters in a row count as English left untranslated. "Cancel" fails
        // this check while "キャンセル" passes, and a mnemonic such as "(&Y)" passes because its letter
        // is upper-case.
        for (int i = 0; i + 1 < t.size(); ++i) english |= t[i].isLower() && t[i + 1].isLower() && t[i].unicode() < 128;
        EXPECT_FALSE(english) << context << " " << source << " → " << t.toStdString();
    }

    // A picture dialog as the player sees it: every label and button Japanese, each
    // pattern once.
    SetBoxProvider(nullptr);
    ForceDirectories("uitest_emblems");
    // The two files give the dialog's listing entries to show.
    for (const char* f : {"uitest_emblems/浦和.bmp", "uitest_emblems/横浜.bmp"}) AtomicWriteFile(f, "x");
    std::vector<std::string> shown;
    // Runs inside the dialog's modal loop once the dialog is open. It gathers the title, the
    // visible labels, the visible button texts and every filter entry, saves a picture, then
    // rejects, so Execute returns false.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // Lets the dialog lay out and fill its listing before its texts are read.
        QCoreApplication::processEvents();
        shown.push_back(dlg->windowTitle().toStdString());
        for (auto* l : dlg->findChildren<QLabel*>())
            if (l->isVisible()) shown.push_back(l->text().toStdString());
        for (auto* b : dlg->findChildren<QAbstractButton*>())
            if (b->isVisible() && !b->text().isEmpty()) shown.push_back(b->text().toStdString());
        for (auto* c : dlg->findChildren<QComboBox*>())
            for (int i = 0; i < c->count(); ++i) shown.push_back(c->itemText(i).toStdString());
        dlg->resize(640, 420);
        QCoreApplication::processEvents();
        dlg->grab().save(QString::fromStdString(ScreenPath("filedialog.png")));
        dlg->reject();
    });
    TOpenPictureDialog pic(form);
    pic.Filter = "ビットマップ (*.bmp)|*.bmp";
    pic.InitialDir = "uitest_emblems";
    EXPECT_FALSE(pic.Execute());
    SetBoxProvider(&boxes);
    ASSERT_FALSE(shown.empty());
    for (const std::string& t : shown) {
        for (const char* word : {"Look in", "File name", "Files of type", "Cancel", "Open", "Computer", "Detail"})
            EXPECT_EQ(t.find(word), std::string::npos) << t;
    }
    // The filter shows in the type list in its Qt form, which for this filter is the same text.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "ビットマップ (*.bmp)"), shown.end());
}
