// What a player meets on the roads of the game: a tactics window left over the prepared
// main screen, and an installation with a supplied picture or sound missing or broken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "MainScreen.h"
#include "game/Fnews.h"
#include "game/Fsave.h"
#include "match/Fmatch.h"
#include "match/Fmatchdat.h"
#include "match/Ftactics.h"
#include "platform/core/Files.h"
#include "testsupport/PlayerText.h"
#include "platform/ui/Dialogs.h"
#include "testsupport/Pictures.h"
#include "transfer/Ftrade.h"

namespace {

namespace fs = std::filesystem;

template <class T>
bool isopen(const TFormRef<T>& f) {
    return f && !f->Released();
}

// The tactics windows open now, the in-match panel included.
std::vector<Ttactics*> tacticswindows() {
    std::vector<Ttactics*> out;
    for (QWidget* q : QApplication::topLevelWidgets())
        if (auto* t = dynamic_cast<Ttactics*>(q); t && !t->Released()) out.push_back(t);
    return out;
}

std::vector<const Tplayer*> memberorder() {
    std::vector<const Tplayer*> out;
    for (const auto& p : teams[0]->menber) out.push_back(p.get());
    return out;
}

// What can stand in a supplied file's place, put there by `spoil`.
struct Tspoil {
    const char* what;
    std::function<void(const std::string& file)> spoil;
};
const Tspoil missing{"missing", [](const std::string&) {}};
const Tspoil broken{"broken",
                    [](const std::string& f) { std::ofstream(f, std::ios::binary) << "not what it should be"; }};
const Tspoil fifo{"a FIFO", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0) << f; }};
const Tspoil zerolink{"a link to /dev/zero", [](const std::string& f) { fs::create_symlink("/dev/zero", f); }};
const Tspoil afolder{"a folder", [](const std::string& f) { fs::create_directory(f); }};
// Sparse: one byte beyond what a file of its kind can hold.
const Tspoil toobig{"too big", [](const std::string& f) {
                        std::ofstream(f, std::ios::binary) << "x";
                        fs::resize_file(f, FileSizeCap(f) + 1);
                    }};

}  // namespace

class Installation : public MainScreenTest {
protected:
    static void click(TControl* c) {
        ClickAt(c, 5, 5);
        PumpEvents();
    }
    void problemsfree(const std::string& when) {
        std::string all;
        for (const auto& b : boxes.Shown())
            if (b.kind == bkError || b.kind == bkMessage) all += b.text + "\n";
        EXPECT_TRUE(all.empty()) << when << ":\n" << all;
        boxes.Clear();
    }
    // Title and new game, as the player starts one (whatever boxes it shows).
    Tmain* startgame() {
        title = new Ttitle();
        title->Show();
        PumpEvents();
        click(title->Pnew);
        return mainform;
    }
    // A new game in its first matchday, the main screen fresh.
    Tmain* inseason() {
        startgame();
        startseason();
        return reopen();
    }
    // The first NEXT of a matchday, watching or skipping.
    void prepare(bool watch) {
        click(watch ? static_cast<TControl*>(mainform->mwatchy) : mainform->mwatchn);
        click(mainform->Pnext);
        ASSERT_EQ(mainform->nextstep(), 2);
    }
    void frame() {
        clock.Advance(17);
        Application->DoIdle();
    }
    void frames(int n) {
        for (int i = 0; i < n && isopen(MATCH) && !MATCH->ended(); ++i) frame();
    }
    // The watched match from its first frame through a post and a goal (the goal and home
    // sounds) to the final whistle and the news.
    void watchmatch() {
        ASSERT_TRUE(isopen(MATCH));
        frames(3);
        ASSERT_TRUE(MATCH->game);
        MATCH->game->ball.post = true;
        frames(2);
        // The home side scores, so that the home sound is heard too.
        ASSERT_TRUE(matchdata);
        const int side = matchdata->lbhome->Visible() ? matchdata->lbhome->Left() / 450 : 0;
        MATCH->game->kick.last = {side, 10};
        MATCH->game->kick.prev = {};
        MATCH->game->goalin(side);
        frames(75);
        MATCH->tick = 54008;
        for (int i = 0; i < 5000 && isopen(MATCH) && !MATCH->ended(); ++i) frame();
        PumpEvents();
    }
    // The news clicked through to its end.
    void readnews() {
        for (int i = 0; i < 30 && isopen(news); ++i) click(news->memomes);
    }
    // Every road that reads a supplied picture or sound, with the file spoilt each way in
    // turn: the road goes on, and its one message names the file in Japanese.
    void everyroad(const std::vector<Tspoil>& spoils) {
        using Walk = std::function<void()>;
        const Walk titleroad = [this] {
            startgame();
            ASSERT_TRUE(isopen(mainform));
        };
        const Walk saveroad = [this] {
            startgame();
            mainform->menusave->Click();
            PumpEvents();
            ASSERT_TRUE(isopen(save));
        };
        const Walk traderoad = [this] {
            startgame();
            boxes.AnswerButton(mrYes);
            click(mainform->Pnext);
            ASSERT_TRUE(isopen(tradetop));
        };
        const Walk newsroad = [this] {
            inseason();
            const int day = leagues[0]->day;
            prepare(false);
            click(mainform->Pnext);
            ASSERT_TRUE(isopen(news));
            readnews();
            ASSERT_TRUE(isopen(mainform)) << "the news did not end";
            EXPECT_EQ(leagues[0]->day, day + 1);
        };
        const Walk tacticsroad = [this] {
            startgame();
            click(mainform->Ptact);
            ASSERT_TRUE(isopen(tactics));
            markersonformation(*tactics);
        };
        const Walk matchroad = [this] {
            inseason();
            prepare(true);
            click(mainform->Pnext);
            ASSERT_TRUE(isopen(MATCH));
            ASSERT_TRUE(isopen(tactics));
            markersonformation(*tactics);
            frames(2);
            ASSERT_TRUE(MATCH->game);
            for (int i = 1; i <= 10; ++i) EXPECT_EQ(MATCH->game->man[0][i].homex, teams[0]->pos[i].X) << i;
            watchmatch();
            ASSERT_TRUE(isopen(news)) << "the match did not hand over to the news";
        };
        struct Case {
            const char* file;
            const Walk* road;
        };
        const Case cases[] = {
            {"data/skin/title.jpg", &titleroad},  {"data/skin/main.jpg", &titleroad},
            {"data/skin/save.jpg", &saveroad},    {"data/skin/trade.jpg", &traderoad},
            {"data/skin/news.jpg", &newsroad},    {"data/skin/caster.jpg", &newsroad},
            {"data/skin/caster2.bmp", &newsroad}, {"data/skin/pitch.jpg", &tacticsroad},
            {"data/skin/pitch.jpg", &matchroad},  {"data/sound/mstart.wav", &matchroad},
            {"data/sound/post.wav", &matchroad},  {"data/sound/goal.wav", &matchroad},
            {"data/sound/home.wav", &matchroad},  {"data/sound/mend.wav", &matchroad},
        };
        const std::string pristine = (folder() / "data.pristine").string();
        fs::copy("data", pristine, fs::copy_options::recursive);
        for (const Case& c : cases)
            for (const Tspoil& s : spoils) {
                SCOPED_TRACE(std::string(c.file) + " " + s.what);
                fs::remove(c.file);
                s.spoil(c.file);
                (*c.road)();
                const auto errors = boxes.Texts(bkError);
                ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0] + " / " + errors.back());
                EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
                EXPECT_TRUE(japanese(errors[0], c.file)) << errors[0];
                EXPECT_TRUE(boxes.Texts(bkMessage).empty());
                // The next case starts from a whole installation and no game.
                startover(pristine);
            }
    }
    // No game and no window, and the whole installation kept in `pristine` back in place.
    void startover(const std::string& pristine) {
        Application->FreeForms();
        PumpEvents();
        freegamestate();
        StopSound();
        boxes.Clear();
        forgetsuppliedreports();
        fs::remove_all("data");
        fs::copy(pristine, "data", fs::copy_options::recursive);
    }
    // Where a supplied picture is shown: the road to its window gives the picture control
    // and the plain colour that stands in for the picture.
    struct Tshown {
        TImage* image;
        TColor plain;
        bool ground = false;  // the match's pitch, brought to the window whatever its size
    };
    struct Tpictureroad {
        const char* file;
        std::function<Tshown()> open;
    };
    std::vector<Tpictureroad> pictureroads() {
        static constexpr TColor pitch = RGBColor(0, 153, 0);
        const auto newsroad = [this](const char* file, TImage* Tnews::*image) {
            return Tpictureroad{file, [this, image] {
                                    inseason();
                                    prepare(false);
                                    click(mainform->Pnext);
                                    EXPECT_TRUE(isopen(news));
                                    return Tshown{news.data()->*image, news->Color()};
                                }};
        };
        return {
            {"data/skin/title.jpg",
             [] {
                 title = new Ttitle();
                 title->Show();
                 PumpEvents();
                 return Tshown{title->Image1, title->Color()};
             }},
            {"data/skin/main.jpg",
             [this] {
                 startgame();
                 return Tshown{mainform->Image1, mainform->Color()};
             }},
            {"data/skin/save.jpg",
             [this] {
                 startgame();
                 mainform->menusave->Click();
                 PumpEvents();
                 return Tshown{save->Image1, save->Color()};
             }},
            {"data/skin/trade.jpg",
             [this] {
                 startgame();
                 boxes.AnswerButton(mrYes);
                 click(mainform->Pnext);
                 return Tshown{tradetop->Image1, tradetop->Color()};
             }},
            newsroad("data/skin/news.jpg", &Tnews::Image1),
            newsroad("data/skin/caster.jpg", &Tnews::Image2),
            newsroad("data/skin/caster2.bmp", &Tnews::Image3),
            {"data/skin/pitch.jpg",
             [this] {
                 startgame();
                 click(mainform->Ptact);
                 return Tshown{tactics->Image1, pitch};
             }},
            // The match draws its pitch every frame, the men and the ball over it.
            {"data/skin/pitch.jpg",
             [this] {
                 inseason();
                 prepare(true);
                 click(mainform->Pnext);
                 frames(2);
                 return Tshown{MATCH->imgomote, pitch, true};
             }},
        };
    }
    // Each road with its picture put in place by `spoil`, then `check` on what it shows; the
    // next road starts from a whole installation and no game.
    void eachpicture(const std::function<void(const std::string& file)>& spoil,
                     const std::function<void(const std::string& file, const Tshown&)>& check) {
        const std::string pristine = (folder() / "data.pristine").string();
        fs::copy("data", pristine, fs::copy_options::recursive);
        for (const Tpictureroad& road : pictureroads()) {
            SCOPED_TRACE(road.file);
            spoil(road.file);
            const Tshown shown = road.open();
            check(road.file, shown);
            startover(pristine);
        }
    }
    // The picture's colour near each of its corners, clear of the men on the pitch.
    static std::vector<TColor> corners(const TBitmap& picture) {
        const QImage& image = picture.Image();
        const int r = image.width() - 3, b = image.height() - 3;
        std::vector<TColor> out;
        for (const auto& [x, y] : {std::pair{2, 2}, {r, 2}, {2, b}, {r, b}})
            out.push_back(image.pixel(x, y) & 0xFFFFFFu);
        return out;
    }

    // Each field marker of the tactics window stands on club 0's formation point.
    static void markersonformation(const Ttactics& t) {
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(t.marker[i]->Left() + 6, teams[0]->pos[i].X) << "marker " << i;
            EXPECT_EQ(t.marker[i]->Top() + 6, teams[0]->pos[i].Y) << "marker " << i;
        }
    }
};

// ---- the tactics window over the prepared main screen -----------------------------------

TEST_F(Installation, TheTacticsWindowOverAPreparedMatchdayGoesWithTheMainScreen) {
    struct Road {
        const char* name;
        bool watch;
        std::function<void()> take;
        std::function<bool()> arrived;
    };
    const Road roads[] = {
        {"NEXT to the watched match", true, [] { mainform->PnextClick(nullptr); }, [] { return isopen(MATCH); }},
        {"NEXT to the news", false, [] { mainform->PnextClick(nullptr); }, [] { return isopen(news); }},
        {"menu back to the title", true, [] { mainform->tomenu->Click(); }, [] { return isopen(title); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        inseason();
        prepare(road.watch);
        click(mainform->Ptact);
        ASSERT_TRUE(isopen(tactics));
        Ttactics* over = tactics;
        EXPECT_EQ(over->BorderStyle(), fbsNone);
        EXPECT_TRUE(over->Modal()) << "it must take all input while it covers the main screen";
        EXPECT_TRUE(isopen(mainform));
        const TFormRef<Tmain> was = mainform.data();
        road.take();
        PumpEvents();
        ASSERT_TRUE(road.arrived());
        EXPECT_FALSE(isopen(was));
        for (Ttactics* t : tacticswindows()) {
            EXPECT_NE(t, over) << "the window over the main screen is still open";
            EXPECT_TRUE(t->inmatch());
        }
        EXPECT_EQ(tacticswindows().size(), road.watch && isopen(MATCH) ? 1u : 0u);
        problemsfree(road.name);
        Application->FreeForms();
        PumpEvents();
        freegamestate();
    }
}

TEST_F(Installation, DuringTheMatchOnlyThePanelChangesTheLineUp) {
    inseason();
    prepare(true);
    click(mainform->Pnext);
    ASSERT_TRUE(isopen(MATCH));
    frames(3);
    // A tactics window other than the panel, as one left open would be.
    auto* stray = new Ttactics();
    stray->SetBorderStyle(fbsNone);
    stray->Show();
    PumpEvents();
    const auto order = memberorder();
    const auto pos = teams[0]->pos;
    boxes.Clear();
    // Two positions exchanged in its list, then OK, the coach's choice and the preview.
    stray->menberlist->SetRow(1);
    stray->menberselect(1);
    click(stray->Pok);
    click(stray->Pauto);
    click(stray->Pmove);
    click(stray->Pmove);
    EXPECT_EQ(memberorder(), order);
    EXPECT_EQ(teams[0]->pos, pos);
    EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>(3, "現在この機能は使用できません"));
    // The panel still makes the one substitution, with a man from the bench.
    const std::string sub = teams[0]->getmenber(11)->name;
    tacticsmatch.selectedrow = [] { return 12; };
    MouseDownAt(tactics->marker[3], 6, 6, mbRight);
    MouseUpAt(tactics->marker[3], 6, 6, mbRight);
    resettacticsmatch();
    ASSERT_TRUE(MATCH->game);
    EXPECT_EQ(MATCH->game->man[0][3].name.str(), sub);
    for (int s = 0; s <= 10; ++s)
        if (s != 3) {
            EXPECT_NE(MATCH->game->man[0][s].name.str(), sub) << "the substitute is twice on the pitch";
        }
}

// ---- a broken installation --------------------------------------------------------------

TEST_F(Installation, EveryRoadGoesOnWithoutASuppliedFile) { everyroad({missing, broken}); }

// Neither waits for ever nor fills the memory: the road goes on as without the file.
TEST_F(Installation, EveryRoadGoesOnWithAFifoOrAnEndlessFile) { everyroad({fifo, zerolink}); }

TEST_F(Installation, EveryRoadGoesOnWithAFolderOrAHugeFile) { everyroad({afolder, toobig}); }

// A supplied table that is no file of its kind takes the player where its absence does,
// with as many messages, each naming the table.
TEST_F(Installation, AnUnreadableTableIsAsAMissingOne) {
    using Walk = std::function<void()>;
    const Walk newgame = [this] { startgame(); };
    const Walk transfer = [this] {
        if (!startgame()) return;
        boxes.AnswerButton(mrYes);
        click(mainform->Pnext);
    };
    const Walk match = [this] {
        startgame();
        if (!isopen(mainform)) return;
        startseason();
        reopen();
        prepare(true);
        click(mainform->Pnext);
        if (isopen(MATCH)) watchmatch();
    };
    const auto where = [] {
        if (isopen(news)) return "news";
        if (isopen(MATCH)) return "match";
        if (isopen(tradetop)) return "transfer window";
        if (isopen(mainform)) return "main screen";
        if (isopen(title)) return "title";
        return "no window";
    };
    // rewritten: the road writes the file again, which a folder in its place refuses too.
    const struct {
        const char* file;
        const Walk* road;
        bool rewritten = false;
    } tables[] = {
        {"data/name/name1-1.txt", &newgame}, {"data/name/name3.txt", &newgame}, {"data/name/teamname.txt", &newgame},
        {"data/formation.txt", &newgame},    {"data/teamimage.bmp", &newgame},  {"data/history.txt", &newgame},
        {"data/trade.txt", &transfer},       {"data/msp.dat", &match, true},
    };
    const std::string pristine = (folder() / "data.pristine").string();
    fs::copy("data", pristine, fs::copy_options::recursive);
    for (const auto& t : tables) {
        std::string reached;
        std::size_t messages = 0;
        for (const Tspoil& s : {missing, fifo, zerolink, afolder, toobig}) {
            SCOPED_TRACE(std::string(t.file) + " " + s.what);
            fs::remove(t.file);
            s.spoil(t.file);
            // Where the program itself stops on it (the title window's creation), so here.
            std::vector<std::string> shown;
            bool thrown = false;
            try {
                (*t.road)();
            } catch (const std::exception& e) {
                thrown = true;
                shown.push_back(e.what());
            }
            for (const std::string& m : boxes.Texts(bkError)) shown.push_back(m);
            for (const std::string& m : boxes.Texts(bkMessage)) shown.push_back(m);
            const std::string now = std::string(where()) + (thrown ? ", stopped" : "");
            if (reached.empty()) {  // missing comes first
                reached = now;
                messages = shown.size();
            }
            std::string all;
            for (const std::string& m : shown) {
                all += m + "\n";
                EXPECT_NE(m.find(t.file), std::string::npos) << m;
                // Another file it names (a copy's target) is no English either.
                std::string words = m;
                for (std::size_t at; (at = words.find("data/")) != std::string::npos;)
                    words.erase(at, std::min(words.find(' ', at), words.size()) - at);
                EXPECT_TRUE(japanese(words, "")) << m;
            }
            EXPECT_EQ(now, reached) << all;
            EXPECT_EQ(shown.size(), messages + (t.rewritten && std::string(s.what) == afolder.what)) << all;
            startover(pristine);
        }
    }
}

// The match as the player sees it without the pitch picture: plain green, the men where
// their formation puts them, and the panel's markers on their places.
TEST_F(Installation, AMatchWithoutThePitchPicture) {
    fs::remove("data/skin/pitch.jpg");
    inseason();
    prepare(true);
    click(mainform->Pnext);
    ASSERT_TRUE(isopen(MATCH));
    frames(300);
    ASSERT_TRUE(MATCH->game);
    EXPECT_EQ(boxes.Texts(bkError).size(), 1u);
    const QImage shown = MATCH->imgomote->Picture()->Image();
    EXPECT_EQ(shown.pixel(2, 2) & 0xFFFFFFu, RGBColor(0, 153, 0));
    markersonformation(*tactics);
    RenderToPng(MATCH, ScreenPath("nopitch_match.png"));
    RenderToPng(tactics, ScreenPath("nopitch_panel.png"));
    ASSERT_TRUE(matchdata);
    RenderToPng(matchdata, ScreenPath("nopitch_data.png"));
}

// A photo dropped in as any supplied picture is shown as its control draws it, brought
// once, when it is read, to the part and size that is drawn: a plain control shows its
// top-left at 1:1, a stretched one (and the match's pitch) the whole of it.
TEST_F(Installation, ALargePictureIsKeptAsItIsDrawn) {
    const std::string photo = EncodeJpeg(pictures::textured(4000, 3000));
    // A BMP within the 16 MB a picture file may hold.
    const Bitmap drawing = pictures::textured(2000, 1500);
    const Bitmap wholephoto = DecodeJpeg(photo);
    eachpicture([&](const std::string& file) {
                    AtomicWriteFile(file, file.ends_with(".bmp") ? WriteBmp24(drawing) : photo);
                },
                [&](const std::string& file, const Tshown& shown) {
                    ASSERT_NE(shown.image, nullptr);
                    for (const std::string& e : boxes.Texts(bkError)) ADD_FAILURE() << e;
                    const TBitmap& picture = *shown.image->Picture();
                    EXPECT_EQ(picture.Width(), shown.image->Width());
                    EXPECT_EQ(picture.Height(), shown.image->Height());
                    if (!shown.image->Stretch() && !shown.ground) {
                        const Bitmap& whole = file.ends_with(".bmp") ? drawing : wholephoto;
                        const Bitmap kept = picture.ToBitmap();
                        Bitmap corner(kept.Width(), kept.Height());
                        for (int y = 0; y < kept.Height(); ++y)
                            for (int x = 0; x < kept.Width(); ++x) corner.SetPixel(x, y, whole.Pixel(x, y));
                        EXPECT_TRUE(kept == corner) << "not the picture's top-left at 1:1";
                        return;
                    }
                    const std::vector<TColor> seen = corners(picture);
                    for (int q = 0; q < 4; ++q)
                        for (int shift : {16, 8, 0})
                            EXPECT_NEAR(static_cast<int>((seen[static_cast<std::size_t>(q)] >> shift) & 255),
                                        static_cast<int>((pictures::quadrantcolours[q] >> shift) & 255), 12)
                                << "corner " << q << " channel shift " << shift;
                });
}

// A picture whose header claims more pixels than any photo has is refused as a damaged
// one: one box naming it, and the window shows its plain colour in the picture's place.
TEST_F(Installation, APictureBeyondTheSaneSizeIsRefusedAsADamagedOne) {
    const Bitmap small = pictures::quadrants(64, 48);
    const std::string photo = pictures::jpegclaiming(EncodeJpeg(small), 9000, 9000);
    const std::string drawing = pictures::bmpclaiming(WriteBmp24(small), 9000, 9000);
    eachpicture([&](const std::string& file) { AtomicWriteFile(file, file.ends_with(".bmp") ? drawing : photo); },
                [&](const std::string& file, const Tshown& shown) {
                    ASSERT_NE(shown.image, nullptr);
                    const auto errors = boxes.Texts(bkError);
                    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0] + " / " + errors.back());
                    EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
                    EXPECT_TRUE(japanese(errors[0], file)) << errors[0];
                    const TBitmap& picture = *shown.image->Picture();
                    EXPECT_EQ(picture.Width(), shown.image->Width());
                    EXPECT_EQ(picture.Height(), shown.image->Height());
                    for (TColor c : corners(picture)) EXPECT_EQ(c, shown.plain);
                });
}
