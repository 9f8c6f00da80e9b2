// Readers of the previous save layout.
#include "converter/Uold.h"

#include <algorithm>
#include <utility>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/CommaText.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/TStringList.h"

namespace {

// The base of oldloadpath and oldcardpath. Tscratchrun points it at the run's own scratch folder
// and sets it back to data/tmp afterwards, so all readers of one run share one load.dat and
// card.txt.
std::string scratchfolder = "data/tmp";

// Because it never returns, callers such as number can use a value right after the check.
[[noreturn]] void refuse(const std::string& what) { throw EGameError("古い形式のデータを読めません: " + what); }

// Every number of the old text is strict decimal.
std::int32_t number(std::string_view text, const char* what) {
    // The message quotes back any text that TryStrToInt does not take as a number.
    const auto v = TryStrToInt(text);
    if (!v) refuse(std::string(what) + "「" + std::string(text) + "」が数ではありません");
    return *v;
}

// A count of lines that must follow in `left` lines.
std::int32_t linecount(const std::string& text, const char* what, int left) {
    // The count must be 0..left. With 5 lines left, "5" passes but "6" and "-1" are refused, so
    // the caller can then read n lines safely.
    const std::int32_t n = number(text, what);
    if (n < 0 || n > left) refuse(std::string(what) + " " + IntToStr(n) + " が後に続く行と合いません");
    return n;
}

// The piece of `line` at from..from+len, which must be there.
std::string_view piece(const std::string& line, std::size_t from, std::size_t len, const char* what) {
    // A 5-character line asked for from 4 with len 2 needs 6 characters, so it is refused before
    // substr could cut it short.
    if (line.size() < from + len) refuse(std::string(what) + "「" + line + "」が短すぎます");
    return std::string_view(line).substr(from, len);
}

// A whole player line. An injured player's line is one too: its two digits run into the
// name, so a count that lies by one still leaves lines that read as players.
bool isplayerline(const std::string& line) {
    // The constructor arguments are placeholders. Only EGameError counts as "not a player"; any
    // other exception still propagates.
    Tplayer probe(1, 6, 0);
    try {
        probe.oldplayerload(line);
        return true;
    } catch (const EGameError&) {
        return false;
    }
}

// An injured player's line: two digits of matchdays out, then a player line. No name of
// the old game starts with two ASCII digits, so a member line like this is an injured
// player whom a wrong count moved.
bool isinjuredline(const std::string& line) {
    // The size test keeps at least one character after the digits. For "03…", the text from index
    // 2 must itself be a whole player line.
    return line.size() > 2 && line[0] >= '0' && line[0] <= '9' && line[1] >= '0' && line[1] <= '9' &&
           isplayerline(line.substr(2));
}

// Seven two-digit numbers in ability order.
Tabilities twodigitline(const std::string& line, const char* what) {
    // Ability j is read from columns 2j and 2j+1. "05101520253035" gives 5, 10, 15, 20, 25, 30,
    // 35.
    Tabilities a{};
    for (int j = 0; j < abilitycount; ++j) a[j] = number(piece(line, 2 * j, 2, what), what);
    return a;
}

// load.dat passes the reading position from one reader to the next. Each reader loads the whole
// file, takes its own lines and saves the rest back.
TStringList loadscratch(const std::string& path) {
    TStringList list;
    list.LoadFromFile(path);
    return list;
}

// Lines first..first+count-1 of list, taken out of it.
std::vector<std::string> takelines(TStringList& list, int first, int count) {
    // All lines are copied first. Then index first is deleted count times, since each delete moves
    // the next line into that index. Callers check the range beforehand.
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) out.push_back(list[first + k]);
    for (int k = 0; k < count; ++k) list.Delete(first);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Picture, emblems, history
// ---------------------------------------------------------------------------
Toldpicture oldpicture(std::string_view data) {
    // The data must start with "BM", and bytes 14..17, little-endian, give the header size, 40 or
    // 12. That makes 18 bytes the minimum.
    if (data.size() < 18 || data[0] != 'B' || data[1] != 'M') refuse("ファイルが画像で始まっていません");
    auto byte = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])); };
    const std::uint32_t h = byte(14) | byte(15) << 8 | byte(16) << 16 | byte(17) << 24;
    if (h != 40 && h != 12) refuse("画像のヘッダ（" + IntToStr(h) + " バイト）が古い形式のものではありません");
    // The platform's reader finds the pixel rows from the image-size field when it is set;
    // the old text follows the last row whatever that field says, so it is cleared.
    std::string image(data);
    // Bytes 34..37 exist only in the 40-byte header, and the length test keeps the fill inside
    // short data.
    if (h == 40 && image.size() >= 38) std::fill(image.begin() + 34, image.begin() + 38, '\0');
    Toldpicture p;
    try {
        // length is where the bitmap ends; callers read the old text from that offset on.
        p.length = BmpImageLength(image);
        p.bitmap = ReadBmp(std::string_view(image).substr(0, p.length));
    } catch (const EGameError& e) {
        refuse(std::string("画像が読めるビットマップではありません（") + e.what() + "）");
    }
    return p;
}

// Ten tiles across by two down hold the 20 emblems; a larger sheet is accepted.
void checkoldsheet(const Bitmap& sheet) {
    if (sheet.Width() < 10 * emblemside || sheet.Height() < 2 * emblemside)
        refuse("エンブレムの画像（" + IntToStr(sheet.Width()) + " × " + IntToStr(sheet.Height()) +
               " ピクセル）に20チーム分のエンブレムがありません");
}

// Tile i sits at column i % 10, row i / 10. For example, i = 13 starts at x = 3 × emblemside, y =
// emblemside.
Bitmap oldemblemtile(const Bitmap& sheet, int i) {
    checkoldsheet(sheet);
    if (i < 0 || i >= teamcount) refuse("エンブレム " + IntToStr(i) + " はありません");
    const int left = i % 10 * emblemside, top = i / 10 * emblemside;
    Bitmap tile(emblemside, emblemside);
    for (int y = 0; y < emblemside; ++y)
        for (int x = 0; x < emblemside; ++x) tile.SetPixel(x, y, sheet.Pixel(left + x, top + y));
    return tile;
}

// Splits the history line at each '/': "a/b" gives "a" and "b".
std::vector<std::string> oldhistorylines(std::string_view line) { return SplitDelimitedText(line, '/'); }

const std::string& oldscratchfolder() { return scratchfolder; }
void setoldscratchfolder(const std::string& folder) { scratchfolder = folder; }
std::string oldloadpath() { return scratchfolder + "/load.dat"; }
std::string oldcardpath() { return scratchfolder + "/card.txt"; }

// Only lines that parse as players are refused; other leftovers are tolerated.
void refuseleftplayers(const std::string& where) {
    const TStringList text = loadscratch(oldloadpath());
    for (int i = 0; i < text.Count(); ++i)
        if (isplayerline(text[i])) refuse(where + "の後に選手の行が残っています");
}

// Stricter than refuseleftplayers: any line left in load.dat is refused.
void refuseleftlines(const std::string& why) {
    if (loadscratch(oldloadpath()).Count() > 0) refuse(why);
}

// ---------------------------------------------------------------------------
// Player line
// ---------------------------------------------------------------------------
void Tplayer::oldplayerload(const std::string& line) {
    // Items 0..33 hold name, age, attack type, seven abilities, leg, worth, goals, assists, form,
    // seven exp, the growth string, seven old abilities, peak age, games, motivation and career.
    // Any further items are ignored.
    const std::vector<std::string> it = SplitCommaText(line);
    if (it.size() < 34) refuse("選手の行の項目が34でなく " + IntToStr(static_cast<std::int64_t>(it.size())) + " です");
    auto num = [&](int k) { return number(it[k], "選手の値"); };
    auto seven = [&](int from) {
        Tabilities a{};
        for (int i = 0; i < abilitycount; ++i) a[i] = num(from + i);
        return a;
    };
    const std::int32_t ag = num(1), at = num(2);
    const Tabilities ab = seven(3);
    const std::int32_t lg = num(10), wo = num(11), go = num(12), as = num(13);
    // Form is raised to at least -10, so -15 becomes -10.
    const std::int32_t fo = std::max(-10, num(14));
    const Tabilities ex = seven(15);
    Tabilities gr{};
    for (int i = 0; i < abilitycount; ++i)
        gr[i] = number(piece(it[22], static_cast<std::size_t>(i), 1, "成長の値"), "成長の値");
    const Tabilities ol = seven(23);
    const std::int32_t pk = num(30), ga = num(31), mo = num(32);

    // Every item is parsed before this copy is made, so a refusal leaves the player unchanged. The
    // copy also keeps fields the line lacks, such as the injury set by oldteamload.
    Tplayer p = *this;
    p.name = it[0];
    p.age = ag;
    p.atktype = at;
    p.ability = ab;
    p.leg = lg;
    p.worth = wo;
    p.goals = go;
    p.asists = as;
    p.form = fo;
    p.formchange = 0;
    p.formbound = false;
    p.exp = ex;
    p.growth = gr;
    p.oldability = ol;
    p.peakage = pk;
    p.games = ga;
    p.motivation = mo;
    p.career = it[33];
    p.setmotivation(0);  // clamps motivation to 0..100 and values the player
    *this = std::move(p);
}

// ---------------------------------------------------------------------------
// Club block
// ---------------------------------------------------------------------------
void Tteam::oldteamload() {
    // Takes the club block at the head of load.dat. The lines after the block are saved back
    // before parsing, so the next club starts at its own count line.
    TStringList text = loadscratch(oldloadpath());
    // A line that is no count (an empty one, or the -1 of an old empty slot) goes first;
    // a player there is the last member of the block before, whose count was one short.
    if (text.Count() > 0) {
        const auto first = TryStrToInt(text[0]);
        if (!first && isplayerline(text[0])) refuse("チームの行数の前に選手の行があります");
        // At most one such line is dropped; the line after it must be the count.
        if (!first || *first == -1) text.Delete(0);
    }
    if (text.Count() == 0) refuse("チームのデータがありません");
    const std::int32_t n = linecount(text[0], "チームの行数", text.Count() - 1);
    const std::vector<std::string> block = takelines(text, 1, n);
    text.Delete(0);
    text.SaveToTempFile(oldloadpath());

    // Nine lines are fixed: name, money, doctor, formation, teaching, three coach lines and the
    // youth count.
    if (block.size() < 9) refuse("チームのデータが " + IntToStr(n) + " 行しかありません");
    std::size_t p = 0;
    const std::string nm = block[p++];
    const std::int32_t mo = number(block[p++], "チームの資金");
    const std::int32_t dr = number(block[p++], "チームドクターのレベル");
    std::array<TPoint, 11> ps{};
    const std::string& f = block[p++];
    for (std::size_t k = 0; k < ps.size(); ++k) {
        // The line holds eleven positions of six characters each: X in the first three, Y in the
        // next three. Position 2 reads characters 12..14 and 15..17, so the line needs 66
        // characters.
        ps[k].X = number(piece(f, 6 * k, 3, "フォーメーションの行"), "フォーメーションの位置");
        ps[k].Y = number(piece(f, 6 * k + 3, 3, "フォーメーションの行"), "フォーメーションの位置");
    }
    const Tabilities te = twodigitline(block[p++], "指導力の行");
    std::array<Tabilities, 3> co{};
    for (auto& c : co) c = twodigitline(block[p++], "コーチの行");

    // Counts the block lines not yet read. It is evaluated after each count line is consumed, so a
    // count is checked only against the lines that follow it.
    auto left = [&] { return static_cast<int>(block.size() - p); };
    auto placeholder = [&] { return std::make_unique<Tplayer>(1, 6, teamno); };
    const std::string& ycount = block[p++];
    const std::int32_t y = linecount(ycount, "ユースの人数", left());
    Tplayerlist yo;
    for (std::int32_t k = 0; k < y; ++k) {
        auto pl = placeholder();
        pl->oldplayerload(block[p++]);
        yo.push_back(std::move(pl));
    }
    if (left() == 0) refuse("チームのデータが負傷者の人数の前で終わっています");
    const std::string& jcount = block[p++];
    const std::int32_t j = linecount(jcount, "負傷者の人数", left());
    Tplayerlist inj;
    for (std::int32_t k = 0; k < j; ++k) {
        const std::string& line = block[p++];
        auto pl = placeholder();
        // "03…" sets injury 3 and parses the rest as the player.
        pl->injury = number(piece(line, 0, 2, "負傷者の行"), "負傷者の残り試合数");
        pl->oldplayerload(line.substr(2));
        inj.push_back(std::move(pl));
    }
    if (left() < 11) refuse("メンバーが " + IntToStr(left()) + " 人で、11人に足りません");
    Tplayerlist me;
    while (p < block.size()) {
        // An injured player among the members: the injured count was short.
        if (isinjuredline(block[p])) refuse("メンバーの中に負傷者の行があります");
        auto pl = placeholder();
        pl->oldplayerload(block[p++]);
        me.push_back(std::move(pl));
    }

    // The members change only after the whole block has parsed, so a refusal leaves the club's
    // fields as they were.
    name = nm;
    money = mo;
    doctor = dr;
    pos = ps;
    teach = te;
    coach = co;
    youth = std::move(yo);
    injured = std::move(inj);
    menber = std::move(me);
}

// ---------------------------------------------------------------------------
// Management and division blocks
// ---------------------------------------------------------------------------
void Tleaguekanri::oldkanriload() {
    // The lines are an optional season, then the two division lists and the player's division. Any
    // lines after those are the two division blocks, division 1 first.
    TStringList text = loadscratch(oldloadpath());
    // The season line is missing from the oldest saves; -10 never was one.
    if (text.Count() > 0) {
        const auto s = TryStrToInt(text[0]);
        if (s && *s != -10) {
            season = *s;
            text.Delete(0);
        }
    }
    if (text.Count() < 3) refuse("リーグ管理のデータが足りません");
    const std::int32_t md = number(text[2], "プレイヤーの部");
    if (md != 1 && md != 2) refuse("プレイヤーの部 " + IntToStr(md) + " が1でも2でもありません");
    div1list = text[0];
    div2list = text[1];
    mydiv = md;
    takelines(text, 0, 3);
    // With nothing left, the leagues stay reset, and convertsavefile's test of leagues[0] then
    // skips its leftover check.
    if (text.Count() == 0) return;  // saved between seasons

    text.SaveToTempFile(oldloadpath());
    for (int k = 0; k < 2; ++k) {
        // Each league gets empty slots and division k + 1. The first league leaves load.dat
        // starting at the second's block.
        leagues[k] = std::make_unique<Tleague>(std::array<std::int32_t, leagueslots>{}, k + 1);
        leagues[k]->oldleagueload();
    }
}

// The block holds the matchday, then a name line and a comma line of tablecols values for each
// slot, then optional "g" and "a" rankings each with its own count, then nine schedule lines.
void Tleague::oldleagueload() {
    TStringList text = loadscratch(oldloadpath());
    int p = 0;
    auto next = [&]() -> const std::string& {
        if (p >= text.Count()) refuse("リーグのデータが途中で終わっています");
        return text[p++];
    };
    const std::int32_t dy = number(next(), "節");
    std::array<std::string, leagueslots> names;
    std::array<std::array<std::int32_t, tablecols>, leagueslots> tb{};
    for (int s = 0; s < leagueslots; ++s) {
        names[s] = next();
        const std::vector<std::string> items = SplitCommaText(next());
        if (items.size() < tablecols) refuse("順位表の行の値が9つに足りません");
        for (int c = 0; c < tablecols; ++c) tb[s][c] = number(items[c], "順位表の値");
        if (tb[s][tcteam] < 0 || tb[s][tcteam] >= teamcount)
            refuse("順位表のチーム番号 " + IntToStr(tb[s][tcteam]) + " がありえません");
    }
    auto ranking = [&](const char* mark, const char* what) {
        TStringList list;
        // A ranking is read only if its mark line is present. "g" must come before "a", and a
        // missing one gives an empty list.
        if (p < text.Count() && text[p] == mark) {
            ++p;
            const std::string& count = next();
            const std::int32_t c = linecount(count, what, text.Count() - p);
            for (std::int32_t k = 0; k < c; ++k) list.Add(text[p++]);
        }
        return list;
    };
    TStringList goals = ranking("g", "得点ランキングの行数");
    TStringList assists = ranking("a", "アシストランキングの行数");
    if (text.Count() - p < 9) refuse("リーグのデータに日程の行が足りません");
    TStringList card(takelines(text, p, 9));
    takelines(text, 0, p);
    text.SaveToTempFile(oldloadpath());
    card.SaveToTempFile(oldcardpath());
    // card.txt carries the schedule to oldcardload and is removed whether or not that load throws.
    try {
        oldcardload();
    } catch (...) {
        DeleteFile(oldcardpath());
        throw;
    }
    DeleteFile(oldcardpath());

    day = dy;
    teamname = std::move(names);
    table = tb;
    goalranklist = std::move(goals);
    asistranklist = std::move(assists);
}

void Tleague::oldcardload() {
    const TStringList card = loadscratch(oldcardpath());
    // Each line holds dayfixtures fixtures as pairs of single-digit slots: "0123" gives 0 against
    // 1, then 2 against 3.
    if (card.Count() < 9) refuse("日程が9節分ありません");
    std::array<Tmatchday, leaguedays> sc{};
    for (int d = 0; d < 9; ++d) {
        const std::string& line = card[d];
        for (int j = 0; j < dayfixtures; ++j) {
            const Tfixture f{number(piece(line, 2 * j, 1, "日程の行"), "日程の枠"),
                             number(piece(line, 2 * j + 1, 1, "日程の行"), "日程の枠")};
            // Each of the nine matchdays is repeated unchanged as days d + 9 and d + 18.
            sc[d][j] = sc[d + 9][j] = sc[d + 18][j] = f;
        }
    }
    schedule = sc;
}
