// The readers of the previous save layout: player lines, club, management and division
// blocks through the scratch files, the picture at the start and the history line.
#include <gtest/gtest.h>

#include <functional>

#include "converter/Uold.h"
#include "converter/tests/gamefolder.h"
#include "converter/tests/oldwriter.h"
#include "testsupport/Fields.h"
#include "testsupport/Fingerprint.h"
#include "testsupport/RecordFixture.h"

namespace {

using namespace oldwriter;
using Lines = std::vector<std::string>;

// Each test starts from the recorded game that recordfixture::game(false) builds and frees the
// game state afterwards; tests that need both divisions call game(true) again inside the test
// body.
class OldReaders : public ::testing::Test {
protected:
    void SetUp() override { recordfixture::game(false); }
    void TearDown() override { freegamestate(); }

    // Replaces the whole scratch file at oldloadpath() with these lines, so each case in a loop
    // starts from its own block rather than from what an earlier case left.
    static void scratch(const Lines& lines) { TStringList(lines).SaveToFile(oldloadpath()); }
    // Reads back what is still in the scratch file after a reader ran; comparing it with the lines
    // expected after the block shows the reader took exactly its own lines.
    static Lines rest() {
        TStringList l;
        l.LoadFromFile(oldloadpath());
        return l.Lines();
    }
    // The club as the game stores it (the emblem is not the readers' business).
    static std::string record(const Tteam& t) { return backupfileimage(t); }

    Tgamefolder folder;
};

// Round trip of teams[3]: its block is written with a foreign line after it and loaded into a new
// club of the same number, and the stored image must match; the emblem is copied first because the
// block does not carry it.
TEST_F(OldReaders, ClubBlockGivesBackEveryStoredFieldAndLeavesTheRest) {
    const Tteam& source = *teams[3];  // two youth players, one injured, eleven members
    Lines lines = teamblock(source);
    lines.push_back("next block");
    scratch(lines);

    Tteam t(3);
    t.emblem = source.emblem;
    t.oldteamload();
    EXPECT_EQ(record(t), record(source));
    ASSERT_EQ(t.injured.size(), 1u);
    // Only the one player on the injured list gets an injury from the block (2 here), while every
    // member keeps 0.
    EXPECT_EQ(t.injured[0]->injury, 2);
    for (const auto& p : t.menber) EXPECT_EQ(p->injury, 0);
    // Youth players take the number of the club they are loaded into, not a number from their own
    // lines.
    for (const auto& p : t.youth) EXPECT_EQ(p->team, 3);
    // Only the foreign line may remain, so the reader stops right after the last line of its
    // block.
    EXPECT_EQ(rest(), Lines{"next block"});
}

// Every field of the current layout is taken from the old lines or given its default: read
// over two objects that differ in every field, the same lines give the same object, but
// for the fields a reader leaves to its caller (named in each case). The fields are
// walked, so a field added later and missed by a reader fails here.
TEST_F(OldReaders, EveryFieldComesFromTheOldLinesOrIsGivenItsDefault) {
    using Names = std::vector<std::string>;
    {
        SCOPED_TRACE("a player: his injury and his club come from his club's block");
        const Tplayer& source = *teams[3]->menber[2];
        // a keeps the constructor's values and b has every player field altered, so after both
        // read the same line, the only fields that can still differ are the ones the line does not
        // set.
        Tplayer a(1, 6, 3);
        Tplayer b = a;
        fields::alterall(static_cast<Tplayerfields&>(b));
        a.oldplayerload(playerline(source));
        b.oldplayerload(playerline(source));
        // Injury and team stay different because the player line carries neither; the club block
        // sets them.
        EXPECT_EQ(fingerprint::differentfields<Tplayerfields>(a, b), (Names{"injury", "team"}));
    }
    {
        SCOPED_TRACE("a club: its emblem comes from the picture at the start of the file");
        Tteam a(3), b(3);
        fields::alterall(static_cast<Tteamfields&>(b));
        b.teamno = 3;  // the club's number is where the reader is called, not what it reads
        // The scratch file is rewritten before each load because a load takes its block out of the
        // file.
        for (Tteam* t : {&a, &b}) {
            scratch(teamblock(*teams[3]));
            t->oldteamload();
        }
        // The emblem is not in the block, so each club keeps the emblem it had and that is the
        // only difference.
        EXPECT_EQ(fingerprint::differentfields<Tteamfields>(a, b), Names{"emblem"});
        // The players are compared one by one as well, so fields the club reader sets on its
        // players, such as team and injury, must also agree between a and b.
        for (const auto& [x, y] : {std::pair{&a.menber, &b.menber}, std::pair{&a.youth, &b.youth},
                                   std::pair{&a.injured, &b.injured}}) {
            ASSERT_EQ(x->size(), y->size());
            for (std::size_t i = 0; i < x->size(); ++i)
                EXPECT_EQ(fingerprint::differentfields<Tplayerfields>(*(*x)[i], *(*y)[i]), Names{}) << i;
        }
    }
    {
        SCOPED_TRACE("a division: the match being booked and its place are not in the block");
        auto source = recordfixture::division({1, 9, 12, 13, 14, 15, 16, 17, 18, 19}, 2);
        ninedaycycle(*source);
        Tleague a({}, 2), b({}, 2);
        fields::alterall(static_cast<Tleaguefields&>(b));
        for (Tleague* l : {&a, &b}) {
            scratch(leagueblock(*source));
            l->oldleagueload();
        }
        // score and division are not in the block; the division stays as each constructor set it,
        // and both objects were built with 2.
        EXPECT_EQ(fingerprint::differentfields<Tleaguefields>(a, b), (Names{"score", "division"}));
    }
    {
        SCOPED_TRACE("the season manager, from a block with its season");
        Tleaguekanri a, b;
        fields::alterall(static_cast<Tleaguekanrifields&>(b));
        for (Tleaguekanri* k : {&a, &b}) {
            scratch(kanriblock(*leaguekanri));
            k->oldkanriload();
        }
        // The management block sets every field, so nothing may differ between a and b.
        EXPECT_EQ(fingerprint::differentfields<Tleaguekanrifields>(a, b), Names{});
    }
}

// With one line of any content before the block (empty, "-1" or a word) the club still reads in
// full, while two such lines make the load throw and leave the club without members.
TEST_F(OldReaders, LinesBeforeTheCount) {
    struct Case {
        Lines before;
        bool reads;
    };
    for (const Case& c : {Case{{""}, true}, Case{{"-1"}, true}, Case{{"club"}, true}, Case{{"x", "y"}, false},
                          Case{{"", ""}, false}, Case{{"-1", "-1"}, false}}) {
        SCOPED_TRACE(::testing::PrintToString(c.before));
        Lines lines = c.before;
        // teams[4] has eleven members, which is what the reading cases expect.
        const Lines block = teamblock(*teams[4]);
        lines.insert(lines.end(), block.begin(), block.end());
        scratch(lines);
        Tteam t(4);
        if (c.reads) {
            t.oldteamload();
            EXPECT_EQ(t.name, teams[4]->name);
            EXPECT_EQ(t.menber.size(), 11u);
        } else {
            EXPECT_THROW(t.oldteamload(), EGameError);
            EXPECT_TRUE(t.menber.empty());
        }
    }
}

// Each case breaks one line of teams[2]'s block; the load must throw EGameError and leave the
// club's fingerprint unchanged, so nothing read before the broken line may reach the club.
TEST_F(OldReaders, BrokenClubBlocksAreRefusedAndChangeNothing) {
    // Block lines: 0 count, 1 name, 2 money, 3 doctor, 4 formation, 5 teaching, 6..8 coaches,
    // 9 youth count, 10..11 youth, 12 injured count, 13 injured, 14.. members.
    using Edit = std::function<void(Lines&)>;
    // Sets the count to the number of lines after it, so a case that removes a line keeps the
    // count right and only the removed content is at fault.
    auto count = [](Lines& b) { b[0] = IntToStr(static_cast<std::int64_t>(b.size()) - 1); };
    const std::vector<std::pair<const char*, Edit>> cases = {
        {"count beyond the lines", [](Lines& b) { b[0] = IntToStr(static_cast<std::int64_t>(b.size())); }},
        {"negative count", [](Lines& b) { b[0] = "-3"; }},
        {"count not a number", [](Lines& b) { b[0] = "3x"; }},
        {"ten members",
         [&](Lines& b) {
             // Dropping the last member line leaves ten members, which the reader refuses.
             b.pop_back();
             count(b);
         }},
        {"money not a number", [](Lines& b) { b[2] = "1,000"; }},
        {"formation too short", [](Lines& b) { b[4].pop_back(); }},
        {"formation not digits", [](Lines& b) { b[4][7] = 'a'; }},
        {"teaching too short", [](Lines& b) { b[5].resize(13); }},
        {"coach too short", [](Lines& b) { b[8].resize(2); }},
        {"youth count beyond the block", [](Lines& b) { b[9] = "40"; }},
        {"negative youth count", [](Lines& b) { b[9] = "-1"; }},
        {"injured count beyond the block", [](Lines& b) { b[12] = "30"; }},
        {"injury not a number", [](Lines& b) { b[13][0] = 'x'; }},
        {"player line of 33 items",
         [&](Lines& b) {
             // Drops the last comma item, so the member line has 33 items.
             auto it = SplitCommaText(b[14]);
             it.pop_back();
             b[14] = JoinCommaText(it);
         }},
        {"growth of six digits",
         [&](Lines& b) {
             // Shortens item 22 of the line by one character, which the case name gives as six
             // digits.
             auto it = SplitCommaText(b[15]);
             it[22].pop_back();
             b[15] = JoinCommaText(it);
         }},
        {"age not a number",
         [&](Lines& b) {
             auto it = SplitCommaText(b[16]);
             // A letter O stands in place of a zero, so the age is not a number.
             it[1] = "2O";
             b[16] = JoinCommaText(it);
         }},
    };
    const Tteam& source = *teams[2];
    for (const auto& [what, edit] : cases) {
        SCOPED_TRACE(what);
        Lines block = teamblock(source);
        edit(block);
        scratch(block);
        Tteam t(2);
        // A name set before loading would show up in the fingerprint if the reader wrote anything
        // into the club before failing.
        t.name = "元";
        const fingerprint::Tprint before = fingerprint::club(t);
        EXPECT_THROW(t.oldteamload(), EGameError);
        // An empty difference means the failed load changed nothing in the club.
        EXPECT_EQ(fingerprint::difference(before, fingerprint::club(t)), "");
    }
}

// Items 14 and 32 are form and motivation: form below -10 is raised to -10 (-15 gives -10) while
// 15 is kept, and motivation is held to 0..100 (120 gives 100, -5 gives 0); an item after the last
// is ignored.
TEST_F(OldReaders, PlayerLineLimitsFormAndMotivationOnly) {
    const Tplayer& source = *teams[1]->menber[0];
    struct Case {
        int form, motivation, wantform, wantmotivation;
    };
    for (const Case& c : {Case{-15, 120, -10, 100}, Case{15, -5, 15, 0}, Case{-10, 0, -10, 0}, Case{3, 100, 3, 100}}) {
        auto it = playeritems(source);
        it[14] = IntToStr(c.form);
        it[32] = IntToStr(c.motivation);
        it.push_back("ignored");
        Tplayer p(1, 6, 1);
        // An injury set beforehand must survive, since the player line carries none.
        p.injury = 4;
        p.oldplayerload(JoinCommaText(it));
        EXPECT_EQ(p.form, c.wantform);
        EXPECT_EQ(p.motivation, c.wantmotivation);
        EXPECT_EQ(p.injury, 4);  // the line carries none
        EXPECT_EQ(p.name, source.name);
        EXPECT_EQ(p.career, source.career);
        EXPECT_EQ(p.growth, source.growth);
        EXPECT_EQ(p.exp, source.exp);
        EXPECT_EQ(p.oldability, source.oldability);
        // q differs from p only in motivation, so equal values show that changing motivation
        // afterwards leaves value as it was loaded.
        Tplayer q = p;
        q.setmotivation(0);
        EXPECT_EQ(p.value, q.value);  // valued from the line's worth and motivation
    }
}

// The injured line begins with two digits for the matchdays out: "03" gives 3, and the rest of the
// line is the player as on a member line.
TEST_F(OldReaders, InjuredLineStartsWithTheMatchdaysOut) {
    Lines block = teamblock(*teams[6]);
    block[13] = "03" + block[13].substr(2);
    scratch(block);
    Tteam t(6);
    t.oldteamload();
    ASSERT_EQ(t.injured.size(), 1u);
    EXPECT_EQ(t.injured[0]->injury, 3);
    EXPECT_EQ(t.injured[0]->name, teams[6]->injured[0]->name);
    for (const auto* list : {&t.youth, &t.menber})
        for (const auto& p : *list) EXPECT_EQ(p->injury, 0);
}

// The game's manager is set to season 7 and the fresh one to 3, so the new manager takes 7 only
// when the block has its season line; no division is built and the scratch file is left whole.
TEST_F(OldReaders, ManagementBlockWithAndWithoutSeasonBetweenSeasons) {
    leaguekanri->season = 7;
    for (bool withseason : {true, false}) {
        SCOPED_TRACE(withseason);
        scratch(kanriblock(*leaguekanri, withseason));
        Tleaguekanri k;
        k.season = 3;
        k.oldkanriload();
        EXPECT_EQ(k.season, withseason ? 7 : 3);
        EXPECT_EQ(k.div1list, leaguekanri->div1list);
        EXPECT_EQ(k.div2list, leaguekanri->div2list);
        EXPECT_EQ(k.mydiv, 1);
        EXPECT_FALSE(leagues[0]);
        EXPECT_FALSE(leagues[1]);
        EXPECT_EQ(rest(), kanriblock(*leaguekanri, withseason));  // left as it was
    }
    for (const char* mydiv : {"3", "0", "one"}) {
        Lines block = kanriblock(*leaguekanri);
        block[3] = mydiv;
        scratch(block);
        Tleaguekanri k;
        EXPECT_THROW(k.oldkanriload(), EGameError) << mydiv;
    }
}

// The management block is followed by both division blocks; the reader builds leagues[0] and
// leagues[1] from them and takes everything up to "after".
TEST_F(OldReaders, ManagementBlockWithBothDivisions) {
    recordfixture::game(true);
    for (auto& l : leagues) ninedaycycle(*l);
    Lines lines = kanriblock(*leaguekanri);
    for (const auto& l : leagues) {
        const Lines b = leagueblock(*l);
        lines.insert(lines.end(), b.begin(), b.end());
    }
    lines.push_back("after");
    scratch(lines);
    // The expected images are saved and the divisions dropped first, so any division found
    // afterwards can only have come from the reader.
    std::array<std::string, 2> want;
    for (int k = 0; k < 2; ++k) {
        TMemoryStream s;
        leagues[k]->streamsave(s);
        want[k] = s.Bytes();
        leagues[k].reset();
    }

    Tleaguekanri k;
    k.oldkanriload();
    EXPECT_EQ(k.season, 4);
    for (int d = 0; d < 2; ++d) {
        ASSERT_TRUE(leagues[d]);
        EXPECT_EQ(leagues[d]->division, d + 1);
        TMemoryStream s;
        leagues[d]->streamsave(s);
        EXPECT_EQ(s.Bytes(), want[d]);
    }
    EXPECT_EQ(rest(), Lines{"after"});
    // No card file may be left behind once the blocks are read.
    EXPECT_FALSE(FileExists(oldcardpath()));
}

// The block is written without ranking lists; the reader must still empty the stale scorer list
// and spread the nine fixture lines over all leaguedays.
TEST_F(OldReaders, DivisionBlockWithoutRankingsAndTheFixtureCycle) {
    recordfixture::game(true);
    Tleague& source = *leagues[1];
    for (int d = 0; d < 9; ++d)
        for (int j = 0; j < dayfixtures; ++j) source.schedule[d][j] = {(j + d) % 10, (9 - j + d) % 10};
    source.schedule[4] = {Tfixture{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}};
    Lines block = leagueblock(source, false);
    EXPECT_EQ(block[21 + 4], "0123456789");
    scratch(block);

    Tleague l({}, 2);
    l.goalranklist.Add("stale");
    l.oldleagueload();
    EXPECT_EQ(l.goalranklist.Count(), 0);
    EXPECT_EQ(l.asistranklist.Count(), 0);
    EXPECT_EQ(l.day, source.day);
    EXPECT_EQ(l.teamname, source.teamname);
    EXPECT_EQ(l.table, source.table);
    for (int d : {4, 13, 22})
        EXPECT_EQ(l.schedule[d], (Tmatchday{Tfixture{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}})) << d;
    for (int d = 0; d < leaguedays; ++d) EXPECT_EQ(l.schedule[d], source.schedule[d % 9]) << d;
    // The reader must take the whole block, leaving the scratch file empty.
    EXPECT_TRUE(rest().empty());
    EXPECT_FALSE(FileExists(oldcardpath()));
}

// Each case breaks one line of leagues[0]'s 37-line block; the load must throw, keep the day at 3
// and leave no card file.
TEST_F(OldReaders, BrokenDivisionBlocksAreRefused) {
    recordfixture::game(true);
    // Lines: 0 day, 1..20 names and standings, 21 "g", 22 count, 23..24 scorers, 25 "a",
    // 26 count, 27 assist, 28..36 fixtures.
    using Edit = std::function<void(Lines&)>;
    const std::vector<std::pair<const char*, Edit>> cases = {
        {"day not a number", [](Lines& b) { b[0] = "five"; }},
        {"club number 20", [](Lines& b) { b[2] = "20" + b[2].substr(b[2].find(',')); }},
        {"negative club number", [](Lines& b) { b[4] = "-1" + b[4].substr(b[4].find(',')); }},
        {"eight standings values", [](Lines& b) { b[6] = b[6].substr(0, b[6].rfind(',')); }},
        {"scorer count beyond the block", [](Lines& b) { b[22] = "99"; }},
        {"negative scorer count", [](Lines& b) { b[22] = "-2"; }},
        {"fixture line too short", [](Lines& b) { b[30].pop_back(); }},
        {"fixture slot not a digit", [](Lines& b) { b[33][3] = '-'; }},
        {"eight fixture lines", [](Lines& b) { b.pop_back(); }},
    };
    for (const auto& [what, edit] : cases) {
        SCOPED_TRACE(what);
        Lines block = leagueblock(*leagues[0]);
        ASSERT_EQ(block.size(), 37u);
        edit(block);
        scratch(block);
        Tleague l({}, 1);
        l.day = 3;
        EXPECT_THROW(l.oldleagueload(), EGameError);
        EXPECT_EQ(l.day, 3);
        EXPECT_FALSE(FileExists(oldcardpath()));
    }
}

// Every uncompressed bitmap form is written at three sizes with text after it; the reader must
// give back the same bitmap and the picture's byte length, which marks where the text begins.
TEST_F(OldReaders, PicturesOfEveryUncompressedForm) {
    const std::vector<Tbmpform> forms = {
        {.depth = 1},
        {.depth = 4},
        {.depth = 8},
        {.depth = 16},
        {.depth = 24},
        {.depth = 32},
        {.depth = 16, .bitfields = true},
        {.depth = 32, .bitfields = true},
        {.depth = 1, .core = true},
        {.depth = 4, .core = true},
        {.depth = 8, .core = true},
        {.depth = 24, .core = true},
        {.depth = 8, .colourcount = true},
        {.depth = 24, .topdown = true},
        {.depth = 4, .sizeslack = 2},
        {.depth = 24, .sizeslack = 2},
    };
    for (const Tbmpform& f : forms) {
        SCOPED_TRACE(::testing::Message()
                     << "depth " << f.depth << (f.core ? " core" : "") << (f.bitfields ? " masks" : "")
                     << (f.topdown ? " top-down" : "") << (f.sizeslack ? " slack" : ""));
        // Odd widths make rows that need padding: 13 pixels at 24 bits are 39 bytes, padded to 40.
        for (auto [w, h] : {std::pair{12, 12}, std::pair{13, 5}, std::pair{120, 24}}) {
            const Bitmap b = patternbitmap(f, w, h, w);
            const std::string bytes = bmpbytes(b, f);
            const Toldpicture p = oldpicture(bytes + "text\r\n");
            // The length counts only the picture's bytes, not the "text\r\n" after them.
            EXPECT_EQ(p.length, bytes.size());
            EXPECT_TRUE(p.bitmap == b);
        }
    }
}

// Refused: empty input, four extra bytes in front, a picture cut at 100 or 17 bytes, info header
// sizes 108 and 124 at offset 14, compression 1 at 30, height 0 at 22 and a very large width at
// 18.
TEST_F(OldReaders, PicturesThatAreNotOldBitmapsAreRefused) {
    const std::string good = bmpbytes(patternbitmap({}, 12, 12, 0), {});
    // Writes v little-endian over the four bytes starting at at.
    auto with = [&](std::size_t at, std::uint32_t v) {
        std::string s = good;
        for (int k = 0; k < 4; ++k) s[at + k] = static_cast<char>((v >> (8 * k)) & 255);
        return s;
    };
    for (const std::string& bad :
         {std::string(), std::string("\x1d\0\0\0", 4) + good, good.substr(0, 100), with(14, 108), with(14, 124),
          with(30, 1) /* run-length */, with(22, 0), with(18, 0x10000000), good.substr(0, 17)})
        EXPECT_THROW(oldpicture(bad), EGameError);
}

// Tiles are 12 pixels square, ten to a row, so tile 13 is in column 3 of row 1 and starts at (36,
// 12).
TEST_F(OldReaders, EmblemTilesAndTheSheetSize) {
    Bitmap sheet = patternbitmap({}, 240, 36, 1);
    const Bitmap tile = oldemblemtile(sheet, 13);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(tile.Pixel(x, y), sheet.Pixel(36 + x, 12 + y));
    // A sheet must be at least 120 by 24; one pixel less in either direction is refused.
    EXPECT_THROW(checkoldsheet(Bitmap(119, 24)), EGameError);
    EXPECT_THROW(checkoldsheet(Bitmap(120, 23)), EGameError);
    EXPECT_NO_THROW(checkoldsheet(Bitmap(120, 24)));
}

// Slashes and spaces both split lines; empty pieces between or after separators are kept, while an
// empty line gives no lines.
TEST_F(OldReaders, HistoryLineSplitsAtSlashes) {
    EXPECT_EQ(oldhistorylines("季,部,位/1,2,3/2,1,1"), (Lines{"季,部,位", "1,2,3", "2,1,1"}));
    EXPECT_EQ(oldhistorylines("/1,2"), (Lines{"", "1,2"}));
    EXPECT_EQ(oldhistorylines("1//2"), (Lines{"1", "", "2"}));
    EXPECT_EQ(oldhistorylines("1/"), (Lines{"1", ""}));
    EXPECT_EQ(oldhistorylines("1 2/3"), (Lines{"1", "2", "3"}));
    EXPECT_EQ(oldhistorylines(""), Lines{});
}

}  // namespace
