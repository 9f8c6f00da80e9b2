// The converter's window, offscreen: it converts while it is made, shows the one message
// and asks the program to end.
#include <gtest/gtest.h>

#include "converter/Fsave.h"
#include "converter/tests/gamefolder.h"
#include "converter/tests/oldsample.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UiTesting.h"
#include "testsupport/Screens.h"

namespace {

using vintport::save;
using vintport::Tsave;

// TearDown frees the window, handles any pending events and clears the ended flag, so the next
// test does not start with the program already asked to end.
class Vintport : public ::testing::Test {
protected:
    void SetUp() override {
        InitTestApplication();
        Application->ClearTerminated();
        Application->SetTitle("Quillomar 2");
    }
    void TearDown() override {
        if (save) save->Free();
        PumpEvents();
        Application->ClearTerminated();
    }
    // The window as the program makes it, but on the test's game folder.
    void open() {
        // The function given to Tsave moves into the test's game folder; conversion runs while the
        // window is being made, so the boxes are already recorded when open returns.
        save = new Tsave([this] { return SetCurrentDir(folder.path()); });
    }
    void shot(const std::string& name) {
        save->Show();
        PumpEvents();
        EXPECT_TRUE(RenderToPng(save, ScreenPath(name)));
    }
    // A file counts as converted when its first four bytes match the prefix of the current layout.
    static bool current(const std::string& path) {
        return ReadWholeFile(path).substr(0, 4) == std::string("\x1d\0\0\0", 4);
    }

    Tgamefolder folder;
    // Stands in for the message and error boxes and keeps their texts for the tests to read.
    TScriptedBoxes boxes;
};

TEST_F(Vintport, ConvertsShowsTheMessageAndEnds) {
    writeoldsample(folder.path(), false);
    open();
    EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>{"データは変換されました"});
    EXPECT_TRUE(Application->Terminated());
    for (const char* f :
         {"data/savedata/inseason.dat", "data/savedata/preseason.dat", "data/vs/club.dat", "data/vs/club4bit.dat"})
        EXPECT_TRUE(current(f)) << f;
    EXPECT_EQ(save->Caption(), "save");
    EXPECT_EQ(save->BorderStyle(), fbsNone);
    EXPECT_EQ(save->Color(), clBtnShadow);
    EXPECT_EQ(save->Left(), 190);
    EXPECT_EQ(save->Top(), 120);
    EXPECT_EQ(save->Width(), 700);
    EXPECT_EQ(save->Height(), 273);
    shot("vintport.png");
}

TEST_F(Vintport, AFailedFileGivesTheCounts) {
    // With the broken sample, one club file has ten members: four files convert, one is already
    // current, and the broken file stays byte for byte as it was.
    writeoldsample(folder.path(), true);
    const std::string broken = ReadWholeFile("data/vs/broken.dat");
    open();
    EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>{"変換できなかったファイルがあります\n"
                                                               "変換されたファイル: 4\n"
                                                               "すでに新しい形式のファイル: 1\n"
                                                               "変換できなかったファイル: 1\n"
                                                               "data/vs/broken.dat: 古い形式のデータを読めません: "
                                                               "メンバーが 10 人で、11人に足りません"});
    EXPECT_EQ(ReadWholeFile("data/vs/broken.dat"), broken);
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(Vintport, WithoutItsFolderItConvertsNothing) {
    writeoldsample(folder.path(), false);
    const std::string old = ReadWholeFile("data/vs/club.dat");
    // When the folder cannot be entered, one error box is shown instead of the message, no file
    // changes and the program still ends.
    save = new Tsave([] { return false; });
    EXPECT_TRUE(boxes.Texts(bkMessage).empty());
    EXPECT_EQ(boxes.Texts(bkError).size(), 1u);
    EXPECT_EQ(ReadWholeFile("data/vs/club.dat"), old);
    EXPECT_TRUE(Application->Terminated());
}

}  // namespace
