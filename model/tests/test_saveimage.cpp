// Whole images of the save slot, the exported club and the club backup: round trips,
// refused files, and a failed load changing nothing.
#include <gtest/gtest.h>

#include "testsupport/RecordFixture.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/TStringList.h"
#include "testsupport/Fingerprint.h"
#include "testsupport/TempDir.h"

namespace {

using namespace recordfixture;

class SaveImage : public ::testing::Test {
protected:
    void SetUp() override { game(true); }
    void TearDown() override { freegamestate(); }
};

std::int32_t int32at(const std::string& s, std::size_t at) {
    std::uint32_t u = 0;
    for (int k = 3; k >= 0; --k) u = (u << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(k)]);
    return static_cast<std::int32_t>(u);
}

std::string withint32(std::string s, std::size_t at, std::int32_t v) {
    for (int k = 0; k < 4; ++k)
        s[at + static_cast<std::size_t>(k)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 255);
    return s;
}

std::size_t strrecord(const std::string& text) { return 4 + Cp932Length(text); }

TEST_F(SaveImage, SaveSlotLoadedIntoFreshObjectsIsWrittenAgainByteForByte) {
    for (bool inseason : {true, false}) {
        game(inseason);
        const std::string image = saveimage();
        ASSERT_EQ(int32at(image, 0), 29);
        Tsavegame g = readsavefile(image);
        EXPECT_EQ(g.leagues[0] != nullptr, inseason);
        EXPECT_EQ(g.history, history());
        EXPECT_EQ(g.teams[13]->teamno, 13);
        EXPECT_EQ(g.teams[13]->menber[4]->team, 13);
        EXPECT_EQ(savefileimage(g.teams, *g.leaguekanri, g.leagues, g.history), image) << inseason;
        // The game state is not touched by reading.
        EXPECT_EQ(teams[13]->menber.size(), 11u);
        EXPECT_NE(teams[13].get(), g.teams[13].get());
    }
}

// The clubs come before the manager: asking values follow the lists in force while reading.
TEST_F(SaveImage, AskingValuesUseTheListsInForceWhileTheClubsAreRead) {
    const std::string image = saveimage();
    leaguekanri = std::make_unique<Tleaguekanri>();  // clubs 0..9 in division 2
    Tsavegame g = readsavefile(image);
    auto p = player(0, 0);
    p->worth = g.teams[0]->menber[0]->worth;
    p->motivation = g.teams[0]->menber[0]->motivation;
    p->age = g.teams[0]->menber[0]->age;
    p->team = 0;
    p->setmotivation(0);
    EXPECT_EQ(g.teams[0]->menber[0]->value, p->value);
    EXPECT_EQ(g.leaguekanri->divofteam(0), 1);
    EXPECT_EQ(leaguekanri->divofteam(0), 2);
}

TEST_F(SaveImage, LoadReplacesTheGameOnlyWhenTheWholeFileIsGood) {
    const TempDir dir;
    const std::string slot = dir / "slot.dat", hist = dir / "history.txt";
    TStringList(history()).SaveToFile(hist);
    savegame(slot, hist);
    const std::string image = ReadWholeFile(slot);
    EXPECT_EQ(image, saveimage());

    // A refused slot: neither the clubs nor the history change.
    const std::string oldhistory = "季,部\r\n9,9\r\n";
    AtomicWriteFile(hist, ToCp932(oldhistory));
    AtomicWriteFile(slot, image.substr(0, image.size() / 2));
    const fingerprint::Tprint before = fingerprint::take();
    EXPECT_THROW(loadgame(slot, hist), EGameError);
    EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");
    EXPECT_EQ(FromCp932(ReadWholeFile(hist)), oldhistory);

    // A good slot saved between seasons: new clubs, no divisions, its history.
    freegamestate();
    game(false);
    savegame(slot, hist);
    game(true);
    teams[5]->name = "変更";
    AtomicWriteFile(hist, "x\r\n");
    loadgame(slot, hist);
    EXPECT_EQ(teams[5]->name, "クラブ5");
    EXPECT_FALSE(leagues[0]);
    EXPECT_FALSE(leagues[1]);
    EXPECT_EQ(leaguekanri->season, 4);
    EXPECT_EQ(FromCp932(ReadWholeFile(hist)), oldhistory);
}

TEST_F(SaveImage, ExportedClubAndBackupRoundTrip) {
    const std::string vs = vsfileimage(*teams[0], "なし　です");
    EXPECT_EQ(int32at(vs, 0), 29);
    EXPECT_EQ(int32at(vs, 4), 10);
    Tvsclub c = readvsfile(vs, 1);
    EXPECT_EQ(c.comment, "なし　です");
    EXPECT_EQ(c.team->teamno, 1);
    EXPECT_EQ(c.team->menber[0]->team, 1);
    EXPECT_EQ(vsfileimage(*c.team, c.comment), vs);

    const std::string backup = backupfileimage(*teams[7]);
    TMemoryStream s;
    teams[7]->streamsave(s);
    EXPECT_EQ(backup, s.Bytes());
    auto b = readbackupfile(backup, 7);
    EXPECT_EQ(backupfileimage(*b), backup);
    EXPECT_THROW(readbackupfile(backup + "x", 7), EGameError);
    EXPECT_THROW(readvsfile(vs + std::string(4, '\0'), 1), EGameError);
}

TEST_F(SaveImage, EveryTruncationIsRefused) {
    const std::string vs = vsfileimage(*teams[3], "コメント");
    for (std::size_t n = 0; n < vs.size(); ++n) EXPECT_THROW(readvsfile(vs.substr(0, n), 3), EGameError) << n;
    const std::string backup = backupfileimage(*teams[3]);
    for (std::size_t n = 0; n < backup.size(); ++n)
        EXPECT_THROW(readbackupfile(backup.substr(0, n), 3), EGameError) << n;
    // The manager's record alone, cut at every byte.
    TMemoryStream k;
    leaguekanri->streamsave(k);
    for (std::size_t n = 0; n < k.Size(); ++n) {
        TMemoryStream cut(k.Bytes().substr(0, n));
        Tleaguekanri m;
        Tleaguearray d;
        EXPECT_THROW(m.streamload(cut, d), EGameError) << n;
        EXPECT_FALSE(d[0]) << n;
    }
    // The whole slot (whose records are the ones above) at every record boundary, the
    // bytes either side of it and every 61st byte. The history text runs to the end of
    // the file, so a cut inside it is a shorter history.
    const std::string image = saveimage();
    const std::size_t history = image.size() - Cp932Length(TStringList(recordfixture::history()).Text());
    std::vector<std::size_t> cuts;
    std::size_t at = 4;
    for (const auto& c : teams) {
        cuts.insert(cuts.end(), {at - 1, at, at + 1});
        at += backupfileimage(*c).size();
    }
    cuts.insert(cuts.end(), {at - 1, at, at + 1, history - 1});
    for (std::size_t n = 0; n < history; n += 61) cuts.push_back(n);
    for (std::size_t n : cuts) EXPECT_THROW(readsavefile(image.substr(0, n)), EGameError) << n;
    EXPECT_NO_THROW(readsavefile(image.substr(0, history)));
}

TEST_F(SaveImage, LengthAndCountFieldsOutOfRangeAreRefused) {
    // Offsets of the length and count fields of an exported club.
    const std::string comment = "コメント";
    const std::string vs = vsfileimage(*teams[3], comment);
    const Tteam& t = *teams[3];
    std::vector<std::size_t> fields;
    const std::size_t emblem = 4 + strrecord(comment);
    fields.push_back(4);  // comment
    const std::size_t name = emblem + WriteBmp24(t.emblem).size();
    fields.push_back(name);  // club name
    std::size_t at = name + strrecord(t.name) + 8 + 88 + 112;
    for (const Tplayerlist* list : {&t.youth, &t.injured, &t.menber}) {
        fields.push_back(at);  // list count
        at += 4;
        for (const auto& p : *list) {
            fields.push_back(at);                             // player name
            fields.push_back(at + strrecord(p->name) + 156);  // career
            at += strrecord(p->name) + 156 + strrecord(p->career);
        }
    }
    ASSERT_EQ(at, vs.size());
    for (std::size_t f : fields)
        for (std::int32_t v : {-1, 0, 0x7fffffff})
            EXPECT_THROW(readvsfile(withint32(vs, f, v), 3), EGameError) << f << " := " << v;

    // The manager's lists and the divisions' ranking byte counts in a save slot.
    const std::string image = saveimage();
    std::size_t k = 4;
    for (const auto& c : teams) k += backupfileimage(*c).size();
    std::vector<std::size_t> kfields = {k + 8};
    k += 8 + strrecord(leaguekanri->div1list);
    kfields.push_back(k);
    k += strrecord(leaguekanri->div2list) + 1;
    for (const auto& l : leagues) {
        k += 4;
        for (const auto& n : l->teamname) k += strrecord(n);
        k += 360 + 1080;
        kfields.push_back(k);
        k += strrecord(l->goalranklist.Text());
        kfields.push_back(k);
        k += strrecord(l->asistranklist.Text());
    }
    ASSERT_EQ(image.substr(k), ToCp932(TStringList(history()).Text()));
    for (std::size_t f : kfields)
        for (std::int32_t v : {-1, 0, 0x7fffffff}) {
            // An empty last ranking leaves its text to the history, which is free text: a
            // sound file, only a different one.
            if (f == kfields.back() && v == 0) continue;
            EXPECT_THROW(readsavefile(withint32(image, f, v)), EGameError) << f << " := " << v;
        }
}

}  // namespace
