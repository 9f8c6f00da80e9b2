// Drawing: the canvas, transparency, image lists, Japanese text with real glyphs, and a
// window holding every control rendered offscreen to a PNG.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include "platform/core/Bitmap.h"
#include "platform/core/Files.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTesting.h"
#include "testsupport/Screens.h"
#include "testsupport/TempDir.h"

namespace {

// Each test first initialises the test application; the folder member is where the tests write
// their picture files, which they then load again by bare names such as pic.bmp.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { InitTestApplication(); }
    TempCurrentDir folder;  // the picture files drawn from
};

// Keeps only the low 24 bits of the QRgb and drops the alpha byte, so any pixel can be compared
// with a TColor constant, whatever its alpha.
TColor At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

// Counts the pixels of colour c in r, edges included: QRect::bottom() is top + height - 1, so
// QRect(0, 12, 12, 12) scans rows 12 to 23 and columns 0 to 11. r must lie inside the image.
int CountColor(const QImage& img, const QRect& r, TColor c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (At(img, x, y) == c) ++n;
    return n;
}

TEST_F(RenderTest, CanvasDrawsShapesAndTextOnItsBrush) {
    // The whole bitmap is filled blue first, so every pixel no later shape reaches must still read
    // clBlue.
    TBitmap b(40, 30);
    TCanvas* c = b.Canvas();
    c->Brush.Color = clBlue;
    c->FillRect(Rect(0, 0, 40, 30));
    c->Brush.Color = clYellow;
    c->Pen.Color = clRed;
    // The pen draws the red outline on pixels 2 and 11, the yellow brush fills 3 to 10, and column
    // 12 is left blue.
    c->Rectangle(2, 2, 12, 12);
    EXPECT_EQ(At(b.Image(), 2, 2), clRed);
    EXPECT_EQ(At(b.Image(), 11, 11), clRed);  // right and bottom are exclusive
    EXPECT_EQ(At(b.Image(), 12, 12), clBlue);
    EXPECT_EQ(At(b.Image(), 6, 6), clYellow);
    // The yellow brush fills the ellipse in the box 20..36 by 2..18, so its centre (28, 10) is
    // yellow.
    c->Ellipse(20, 2, 36, 18);
    EXPECT_EQ(At(b.Image(), 28, 10), clYellow);
    EXPECT_EQ(At(b.Image(), 20, 2), clBlue);  // the box's corner is outside the ellipse
    // The line from x 0 to x 10 colours pixels 0 to 9 only.
    c->MoveTo(0, 25);
    c->LineTo(10, 25);
    EXPECT_EQ(At(b.Image(), 9, 25), clRed);
    EXPECT_EQ(At(b.Image(), 10, 25), clBlue);  // the end point is not drawn

    // Text sits on the brush colour (the sprites' number background).
    TBitmap s(12, 24);
    // TextOut at y 12 fills the text cell below that point with the green brush; row 0 is never
    // painted, so a new TBitmap must start white.
    s.Canvas()->Brush.Color = RGBColor(0, 128, 0);
    s.Canvas()->Font.Color = clWhite;
    s.Canvas()->TextOut(0, 12, "01");
    EXPECT_EQ(At(s.Image(), 0, 12), RGBColor(0, 128, 0));
    EXPECT_EQ(At(s.Image(), 0, 0), clWhite);  // untouched white above
    // More than 5 white pixels in rows 12 to 23 show that the glyphs drew over their green cell.
    EXPECT_GT(CountColor(s.Image(), QRect(0, 12, 12, 12), clWhite), 5);
    // A text height of 12 fills exactly the lower half of this 12 by 24 sprite.
    EXPECT_EQ(s.Canvas()->TextHeight("01"), 12);
}

// A Bitmap that is turned into a TBitmap and back must come out equal, red pixel included.
TEST_F(RenderTest, BitmapsConvertAndTransparencyUsesTheBottomLeftPixel) {
    Bitmap core(4, 3, clGreen);
    core.SetPixel(1, 1, clRed);
    TBitmap b(core);
    EXPECT_EQ(b.ToBitmap(), core);

    // With Transparent set, the fuchsia of pixel (0, 3) is the key. Drawn at (1, 1), the fuchsia
    // pixels leave black showing, and the white pixel (1, 1) lands on (2, 2).
    TBitmap ball(4, 4);
    ball.Canvas()->Brush.Color = clFuchsia;  // the key: bottom-left pixel
    ball.Canvas()->FillRect(Rect(0, 0, 4, 4));
    ball.Canvas()->SetPixel(1, 1, clWhite);
    ball.Transparent = true;
    TBitmap back(6, 6);
    back.Canvas()->Brush.Color = clBlack;
    back.Canvas()->FillRect(Rect(0, 0, 6, 6));
    back.Canvas()->Draw(1, 1, ball);
    EXPECT_EQ(At(back.Image(), 1, 1), clBlack);
    EXPECT_EQ(At(back.Image(), 2, 2), clWhite);

    // Image 0 goes in without a key, because Transparent was turned off just before. Image 1 is
    // masked with fuchsia. Drawing each shows the difference at (0, 0).
    TImageList list(nullptr, 4, 4);
    ball.Transparent = false;
    list.Add(ball);
    list.AddMasked(ball, clFuchsia);
    // The brush is still black from the earlier fill, so this clears back to black before the list
    // draws.
    back.Canvas()->FillRect(Rect(0, 0, 6, 6));
    list.Draw(back.Canvas(), 0, 0, 1);
    EXPECT_EQ(At(back.Image(), 0, 0), clBlack);
    EXPECT_EQ(At(back.Image(), 1, 1), clWhite);
    list.Draw(back.Canvas(), 0, 0, 0);
    EXPECT_EQ(At(back.Image(), 0, 0), clFuchsia);
    TBitmap got;
    list.GetBitmap(1, got);
    EXPECT_EQ(got.Width(), 4);
    EXPECT_EQ(At(got.Image(), 1, 1), clWhite);
    // Index 2 is past the two images that were added, and drawing it must throw.
    EXPECT_THROW(list.Draw(back.Canvas(), 0, 0, 2), std::exception);
}

TEST_F(RenderTest, OnlyABitmapFileHasATransparentColour) {
    // A picture of blue with a green bottom-left corner and green again in its middle, as a
    // file of each kind.
    Bitmap pic(16, 16, 0x2060C0);
    // Rows 8 to 15 of columns 0 to 7 turn green, and so does the patch at x 6 to 9, y 4 to 7: x +
    // 4 for x from 2 to 5, and y + 2 for y from 2 to 5. Pixel (8, 5) is therefore green in the
    // middle, and (0, 15) is the green corner.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            pic.SetPixel(x, 8 + y, 0x30B040);
            if (x >= 2 && x < 6 && y >= 2 && y < 6) pic.SetPixel(x + 4, y + 2, 0x30B040);
        }
    const struct {
        const char* file;
        std::string bytes;
        bool keyed;
    } cases[] = {{"pic.bmp", WriteBmp24(pic), true}, {"pic.jpg", EncodeJpeg(pic, 100), false}};
    for (const auto& k : cases) {
        const std::string path = k.file;
        AtomicWriteFile(path, k.bytes);
        TForm form;
        form.SetBounds(0, 0, 40, 40);
        form.SetColor(clYellow);
        auto* img = new TImage(&form);
        img->SetBounds(0, 0, 16, 16);
        img->SetTransparent(true);
        img->Picture()->LoadFromFile(path);
        // A copy drawn on a yellow canvas checks the same key outside the control, next to the
        // shown form.
        TBitmap copy;
        copy.Assign(*img->Picture());
        copy.Transparent = true;
        TBitmap back(16, 16);
        back.Canvas()->Brush.Color = clYellow;
        back.Canvas()->FillRect(Rect(0, 0, 16, 16));
        back.Canvas()->Draw(0, 0, copy);
        form.Show();
        const QImage shown = form.Client()->grab().toImage();
        // The grabbed window and the canvas copy must agree on all three pixels: the green middle,
        // the green corner and the blue at (3, 3).
        for (const QImage& drawn : {shown, back.Image()}) {
            EXPECT_EQ(At(drawn, 8, 5) == clYellow, k.keyed) << k.file;
            EXPECT_EQ(At(drawn, 0, 15) == clYellow, k.keyed) << k.file;
            EXPECT_NE(At(drawn, 3, 3), clYellow) << k.file;
        }
    }
}

TEST_F(RenderTest, APictureCutToItsControlKeepsTheColourKeyOfTheWholePicture) {
    // Blue with a green patch in its top half; its bottom-left pixel, the key, is green, and
    // the top 16 rows the control keeps end in blue.
    Bitmap pic(16, 32, 0x2060C0);
    // The green patch covers x 4 to 7, y 4 to 7. Pixel (0, 31), the bottom-left of the full 16 by
    // 32 picture, is made green as well.
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x) pic.SetPixel(x, y, 0x30B040);
    pic.SetPixel(0, 31, 0x30B040);
    AtomicWriteFile("pic.bmp", WriteBmp24(pic));
    TForm form;
    form.SetBounds(0, 0, 40, 40);
    form.SetColor(clYellow);
    auto* img = new TImage(&form);
    img->SetBounds(0, 0, 16, 16);
    img->SetTransparent(true);
    // Only 16 rows are kept, and their bottom-left pixel (0, 15) is blue. The key must still be
    // the green of row 31.
    img->Picture()->LoadFromFile("pic.bmp", {16, 16, TPictureDraw::plain});
    ASSERT_EQ(img->Picture()->Height(), 16);
    EXPECT_EQ(img->Picture()->TransparentColor(), 0x30B040u);
    form.Show();
    const QImage shown = form.Client()->grab().toImage();
    // (5, 5) is in the patch and so shows the form's yellow; (0, 15) is blue, not the key, so it
    // stays blue.
    EXPECT_EQ(At(shown, 5, 5), clYellow);
    EXPECT_EQ(At(shown, 0, 15), 0x2060C0u);
    // A copy keeps the key; another picture put in its place has its own.
    TBitmap copy(*img->Picture());
    EXPECT_EQ(copy.TransparentColor(), 0x30B040u);
    // After Assign, the key comes from the new picture's own bottom-left pixel, which is red here.
    copy.Assign(Bitmap(4, 4, clRed));
    EXPECT_EQ(copy.TransparentColor(), clRed);
}

TEST_F(RenderTest, JapaneseTextHasRealGlyphs) {
    const std::string texts[] = {"新規スタート", "所持金：", "（ここを左クリックで次へ進みます）",
                                 "ﾕｰｽ",          "ＮＥＸＴ", "①"};
    // Every code point of every text, taken one UTF-32 character at a time, must be in each of the
    // three fonts at height 21.
    for (const char* name : {"ＭＳ Ｐゴシック", "HG丸ｺﾞｼｯｸM-PRO", "ＭＳ 明朝"}) {
        TFont f;
        f.Name = name;
        f.Height = 21;
        const QFontMetrics fm(ToQFont(f));
        for (const std::string& t : texts)
            for (char32_t ch : QString::fromStdString(t).toStdU32String())
                EXPECT_TRUE(fm.inFontUcs4(ch)) << name << " lacks U+" << std::hex << static_cast<unsigned>(ch);
    }
    // Two different characters give two different pictures (missing glyphs would draw the
    // same box), and each has ink.
    auto draw = [](const char* s) {
        TBitmap b(24, 24);
        b.Canvas()->Font.Height = 21;
        b.Canvas()->TextOut(0, 0, s);
        return b.Image();
    };
    const QImage a = draw("戦"), b = draw("術");
    EXPECT_NE(a, b);
    EXPECT_GT(CountColor(a, QRect(0, 0, 24, 24), clBlack), 20);
}

// Text drawn from the kept layouts shows exactly what Qt's own string drawing shows.
TEST_F(RenderTest, KeptTextDrawsAsQtDrawsTheString) {
    // The texts cover full-width spaces, half-width kana, descenders, a tab with a newline, and
    // digits after the colon.
    const char* texts[] = {"山田　太郎", "ｶﾙﾛｽ", "Spe gjpq", "所持金：1500", "a\tb\nc", "①ＮＥＸＴ"};
    const TFontStyles styles[] = {0, fsBold, fsItalic, fsUnderline, fsBold | fsItalic};
    for (const char* name : {"ＭＳ Ｐゴシック", "ＭＳ 明朝"})
        for (TFontStyles style : styles)
            for (const char* text : texts) {
                TFont f;
                f.Name = name;
                f.Height = 13;
                f.Style = style;
                f.Color = clNavy;
                // Each pass builds a fresh bitmap. Because the second pass reuses the layout kept
                // by the first, both must give the same pixels as QPainter.
                for (int pass = 0; pass < 2; ++pass) {  // the second draws from the kept layout
                    TBitmap kept(120, 24);
                    kept.Canvas()->Font = f;
                    // bsClear leaves the bitmap's starting white under the text, which matches the
                    // white that the Qt image is filled with.
                    kept.Canvas()->Brush.Style = bsClear;
                    kept.Canvas()->TextOut(3, 4, text);
                    QImage qt(120, 24, QImage::Format_RGB32);
                    qt.fill(Qt::white);
                    QPainter p(&qt);
                    p.setFont(ToQFont(f));
                    p.setPen(ToQColor(clNavy));
                    // QPainter::drawText takes the baseline while TextOut takes the top of the
                    // text, so the ascent is added to y 4.
                    p.drawText(QPointF(3, 4 + FontAscent(f)), QString::fromStdString(text));
                    p.end();
                    EXPECT_EQ(kept.Image(), qt) << name << " " << style << " " << text;
                    // The measured width must equal Qt's horizontal advance for the same font and
                    // string.
                    EXPECT_EQ(kept.Canvas()->TextWidth(text),
                              QFontMetrics(ToQFont(f)).horizontalAdvance(QString::fromStdString(text)));
                }
            }
}

// A window with every control, drawn as the screens will use them.
TEST_F(RenderTest, WindowWithEveryControlRendersToPng) {
    auto* f = new TForm();
    f->SetCaption("戦術");
    f->SetBounds(200, 130, 660, 480);
    f->SetColor(RGBColor(0, 153, 0));
    auto* menu = new TMainMenu(f);
    menu->Add("セーブ");
    menu->Add("ゲーム終了")->Add("タイトル画面へ");
    menu->Add("バージョン");

    // Background picture from a JPEG file, stretched.
    Bitmap pitch(66, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 66; ++x) pitch.SetPixel(x, y, RGBColor(0, 120 + (x + y) % 2 * 40, 0));
    AtomicWriteFile("uitest_pitch.jpg", EncodeJpeg(pitch, 95));
    auto* image1 = new TImage(f);
    image1->SetBounds(0, 0, 660, 480);
    image1->SetStretch(true);
    image1->Picture()->LoadFromFile("uitest_pitch.jpg");

    // A drawn figure on an image canvas: head, feet, body frame.
    auto* fig = new TImage(f);
    fig->SetBounds(10, 10, 200, 150);
    TCanvas* c = fig->Canvas();
    c->Brush.Color = clBlack;
    c->FillRect(Rect(0, 0, 200, 150));
    c->Brush.Color = clFuchsia;
    c->Ellipse(50, 5, 110, 65);
    c->Brush.Color = clRed;
    c->Ellipse(30, 120, 80, 140);
    c->Brush.Color = clGray;
    c->Ellipse(90, 120, 140, 140);
    c->Brush.Color = clWhite;
    // The white body is outlined with the pen as it is at this point; the red pen is set only
    // afterwards, for the diagonal line.
    c->Rectangle(58, 68, 102, 112);
    c->Pen.Color = clRed;
    c->MoveTo(0, 0);
    c->LineTo(199, 149);
    c->Brush.Color = RGBColor(0, 128, 0);
    c->Font.Color = clYellow;
    c->Font.Height = 16;
    c->TextOut(120, 10, "無所属");

    // Sprites through an image list, drawn on a transparent ball image.
    TImageList sprites(nullptr, 12, 24);
    // Each sprite has a coloured upper half (red for the first, blue for the others) and a number
    // from 01 to 03 on green in its lower half.
    for (int i = 0; i < 3; ++i) {
        TBitmap s(12, 24);
        s.Canvas()->Brush.Color = i == 0 ? clRed : clBlue;
        s.Canvas()->FillRect(Rect(0, 0, 12, 12));
        s.Canvas()->Brush.Color = RGBColor(0, 128, 0);
        s.Canvas()->Font.Color = clWhite;
        s.Canvas()->TextOut(0, 12, "0" + std::to_string(i + 1));
        sprites.Add(s);
    }
    auto* field = new TImage(f);
    field->SetBounds(220, 10, 90, 40);
    field->Canvas()->Brush.Color = RGBColor(0, 100, 0);
    field->Canvas()->FillRect(Rect(0, 0, 90, 40));
    // The three sprites land at x 5, 33 and 61, y 8, inside the field.
    for (int i = 0; i < 3; ++i) sprites.Draw(field->Canvas(), 5 + 28 * i, 8, i);
    auto* ball = new TImage(f);
    ball->SetBounds(315, 20, 8, 8);
    // Its fuchsia fill is the bottom-left key, so only the circle should cover the picture
    // beneath.
    ball->SetTransparent(true);
    ball->Canvas()->Brush.Color = clFuchsia;
    ball->Canvas()->FillRect(Rect(0, 0, 8, 8));
    ball->Canvas()->Brush.Color = clWhite;
    ball->Canvas()->Pen.Color = clBlack;
    ball->Canvas()->Ellipse(1, 1, 7, 7);

    // Labels: transparent on the picture, coloured, centred, bold italic.
    auto* money = new TLabel(f);
    money->SetPos(20, 170);
    money->Font().Height = 21;
    money->Font().Color = clWhite;
    money->Font().Style = fsBold;
    money->SetTransparent(true);
    money->SetCaption("所持金：1500");
    auto* goal = new TLabel(f);
    goal->SetBounds(200, 60, 217, 49);
    goal->SetAlignment(taCenter);
    goal->Font().Height = 48;
    goal->Font().Color = clRed;
    goal->Font().Style = fsBold | fsItalic;
    goal->SetTransparent(true);
    goal->SetCaption("GOAL！！");
    auto* home = new TLabel(f);
    home->SetPos(20, 200);
    home->Font().Height = 21;
    home->Font().Color = clRed;
    home->SetColor(clYellow);
    home->SetCaption("HOME");
    auto* marker = new TLabel(f);
    marker->SetBounds(120, 205, 12, 12);
    marker->SetColor(clTeal);
    marker->Font().Color = clWhite;
    marker->SetCaption("02");

    // Panel buttons.
    const char* captions[] = {"新規スタート", "ロード", "データ対戦", "ゲーム終了"};
    TPanel* buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = new TPanel(f);
        buttons[i]->SetBounds(20 + 100 * i, 430, 90, 30);
        buttons[i]->SetColor(clCream);
        buttons[i]->Font().Style = fsBold;
        buttons[i]->Font().Height = 15;
        buttons[i]->SetCursor(crHandPoint);
        buttons[i]->SetCaption(captions[i]);
    }
    // The last of the four buttons is disabled.
    buttons[3]->SetEnabled(false);

    // The member list, owner drawn as the screens do it.
    auto* grid = new TStringGridView(f);
    grid->SetBounds(320, 60, 330, 160);
    grid->SetColCount(5);
    grid->SetRowCount(12);
    grid->SetFixedCols(0);
    grid->SetDefaultColWidth(40);
    grid->SetDefaultRowHeight(20);
    grid->SetColWidths(0, 120);
    grid->SetScrollBars(ssVertical);
    grid->RowSelect = true;
    grid->SetColor(clCream);
    grid->SetRowCommaText(0, "Name,Age,AT,Spe,cond");
    const char* names[] = {"山田　太郎", "鈴木　一郎", "ｶﾙﾛｽ", "佐藤　健", "高橋　優"};
    for (int r = 1; r < 12; ++r)
        grid->SetRowCommaText(r, std::string(names[r % 5]) + "," + std::to_string(18 + r) + ",FW," +
                                     std::to_string(40 + r) + "," + std::to_string(r % 3 - 1));
    // With RowSelect set, row 2 becomes the selected band that the clHighlight count measures.
    grid->SetRow(2);
    // Row 0 holds the header text, so only rows from 1 on are parsed. Column 4 is r % 3 - 1: row 1
    // gives 0, row 2 gives 1 (fuchsia, lightened because it is selected) and row 3 gives -1
    // (teal).
    grid->OnDrawCell = [grid](TObject*, int col, int row, TRect rect, TGridDrawState st) {
        TCanvas* cv = grid->Canvas();
        cv->FillRect(rect);
        if (row >= 1) {
            const int cond = std::stoi(grid->Cells(4, row));
            if (cond > 0) cv->Font.Color = (st & gdSelected) ? RGBColor(254, 179, 254) : clFuchsia;
            if (cond < 0) cv->Font.Color = (st & gdSelected) ? RGBColor(215, 253, 215) : clTeal;
        }
        cv->DrawText(grid->Cells(col, row), Rect(rect.Left, rect.Top + 2, rect.Right, rect.Bottom), DT_CENTER);
    };

    auto* memo = new TMemo(f);
    memo->SetBounds(0, 360, 400, 64);
    memo->Font().Name = "HG丸ｺﾞｼｯｸM-PRO";
    memo->Font().Height = 25;
    memo->SetScrollBars(ssVertical);
    memo->Lines().Add("クラブTVの時間になりました");
    memo->Lines().Add("（ここを左クリックで次へ進みます）");

    auto* list = new TListBox(f);
    list->SetBounds(420, 230, 110, 70);
    for (const char* s : {"exported1", "東京ＦＣ", "大阪"}) list->Items().Add(s);
    list->SetItemIndex(1);
    auto* combo = new TComboBox(f);
    combo->SetBounds(540, 230, 100, 22);
    for (const char* s : {"ALL", "GK", "CB"}) combo->Items().Add(s);
    combo->SetItemIndex(0);
    auto* spin = new TSpinEdit(f);
    spin->SetBounds(540, 260, 60, 22);
    spin->SetMinValue(18);
    spin->SetMaxValue(39);
    spin->SetValue(39);
    auto* watch = new TRadioButton(f);
    watch->SetBounds(420, 310, 120, 18);
    watch->Font().Color = clWhite;
    watch->SetCaption("試合観戦");
    watch->SetChecked(true);
    auto* skip = new TRadioButton(f);
    skip->SetBounds(420, 330, 120, 18);
    skip->Font().Color = clWhite;
    skip->SetCaption("試合を飛ばす");
    auto* speed = new TScrollBar(f);
    speed->SetBounds(540, 300, 90, 16);
    // The first argument is the position, just as the scroll bar test's position 10 steps to 13;
    // here it is 3, between 2 and 6.
    speed->SetParams(3, 2, 6);
    auto* bevel = new TBevel(f);
    bevel->SetBounds(410, 225, 240, 130);

    f->Show();
    // The PNG is written before the window is grabbed for the pixel checks.
    ASSERT_TRUE(RenderToPng(f, ScreenPath("every_control.png")));
    const QImage img = f->grab().toImage();
    // The grab covers the whole window, so px moves client coordinates down by the client area's
    // offset, which lies below the menu.
    const int top = f->Client()->y();
    auto px = [&](int x, int y) { return At(img, x, y + top); };
    EXPECT_EQ(px(23, 433), clCream);                                        // a panel button
    // (90, 40) is (80, 30) on the figure, inside the head ellipse 50..110 by 5..65.
    EXPECT_EQ(px(10 + 80, 10 + 30), clFuchsia);                             // the head on the figure
    // The ball's keyed corner must show the same colour as its left neighbour, which lies outside
    // the ball.
    EXPECT_EQ(px(315, 20), px(314, 20));                                    // the ball's corner shows through
    EXPECT_EQ(px(319, 24), clWhite);                                        // the ball itself
    // (222, 18) is field pixel (2, 8), to the left of the first sprite at x 5.
    EXPECT_EQ(px(222, 18), RGBColor(0, 100, 0));                            // between the sprites
    // (230, 20) is field pixel (10, 10), inside sprite 01's red upper half, which spans 5..16 by
    // 8..19.
    EXPECT_EQ(px(230, 20), clRed);                                          // sprite 01's emblem half
    EXPECT_EQ(px(21, 201), clYellow);                                       // the coloured label
    EXPECT_GT(CountColor(img, QRect(200, 60 + top, 217, 49), clRed), 200);  // "GOAL！！"
    // The fuchsia and teal are the text of rows whose cond is positive or negative, drawn by
    // OnDrawCell.
    EXPECT_GT(CountColor(img, QRect(322, 62 + top, 300, 150), clFuchsia), 10);
    EXPECT_GT(CountColor(img, QRect(322, 62 + top, 300, 150), clTeal), 10);
    EXPECT_GT(CountColor(img, QRect(322, 62 + top, 300, 150), clHighlight), 100);  // the selected row
    f->Free();
}

}  // namespace
