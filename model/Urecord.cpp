// Binary records of players, clubs, divisions and the season manager, and the whole
// images of the save slot, the exported club and the club backup.
#include "model/Urecord.h"

#include <algorithm>
#include <set>
#include <utility>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "platform/core/Bitmap.h"
#include "platform/core/CommaText.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"
#include "platform/core/TStringList.h"

namespace {

// Bytes of a player record with empty name and career: two lengths and 39 numbers.
constexpr std::size_t playerrecordmin = 164;

// Prefix of every refusal message; refuse appends the detail and a closing bracket, so each reader
// error reads as one sentence.
constexpr const char* refusal = "データを読み込めません（";

// Every check in this file ends here: the thrown EGameError carries the prefix, the specific
// reason and the closing bracket, and the caller sees no partly read value.
[[noreturn]] void refuse(const std::string& what) { throw EGameError(std::string(refusal) + what + "）"); }

std::int32_t readint(TMemoryStream& stream) {
    // Four bytes are checked first, so a file cut short inside a number is refused with a message
    // instead of being read past its end.
    if (stream.Remaining() < 4) refuse("記録の途中でデータが終わっています");
    return stream.ReadInt32();
}

// A number that must lie in lo..hi.
std::int32_t readint(TMemoryStream& stream, const char* what, std::int32_t lo, std::int32_t hi) {
    // Builds on the plain reader, so a short stream is refused before the range is tested; the
    // message gives the value read and the allowed bounds.
    const std::int32_t v = readint(stream);
    if (v < lo || v > hi)
        refuse(std::string(what) + "が " + IntToStr(v) + " で、" + IntToStr(lo) + "～" + IntToStr(hi) +
               " の範囲外です");
    return v;
}

// Every entry shares one range; a bad entry throws part way through, but only the local array has
// been filled, so the caller's abilities stay unchanged.
Tabilities readabilities(TMemoryStream& stream, const char* what, std::int32_t lo, std::int32_t hi) {
    Tabilities a{};
    for (auto& v : a) v = readint(stream, what, lo, hi);
    return a;
}

// Writes the entries in array order with no count, so the reader must know the array size; the
// order matches readabilities.
void writeabilities(TMemoryStream& stream, const Tabilities& a) {
    for (auto v : a) stream.WriteInt32(v);
}

// A count of following records of at least `minbytes` each, which must fit what remains.
std::int32_t readcount(TMemoryStream& stream, const char* what, std::int32_t lo, std::size_t minbytes) {
    // Checks the lower bound before the size cast, which keeps a negative count from turning into
    // a huge unsigned value.
    const std::int32_t n = readint(stream);
    if (n < lo) refuse(std::string(what) + "が " + IntToStr(n) + " で、" + IntToStr(lo) + " より少ないです");
    // Each record needs at least minbytes, so with 1000 bytes left and 164 per record at most 6
    // records fit; this stops a forged count from reserving memory the data cannot fill.
    if (static_cast<std::size_t>(n) > stream.Remaining() / minbytes)
        refuse(std::string(what) + "の " + IntToStr(n) + " がデータの量を超えています");
    return n;
}

// Reads through streamreadstr, so length and CP932 errors are refused there; only a decoded string
// that fails IsValidName is refused here.
std::string readname(TMemoryStream& stream, const char* what) {
    std::string s;
    streamreadstr(stream, s);
    if (!IsValidName(s)) refuse(std::string(what) + "「" + s + "」は名前として使えません");
    return s;
}

// Ranges of the stored player values (beyond them the model's arithmetic is not safe).
constexpr std::int32_t agemax = 99;
// Upper bound on a player's stored worth; a larger stored value is refused on load.
constexpr std::int32_t worthmax = 100000000;
constexpr std::int32_t statmax = 9999;  // games, goals and assists of one season
constexpr std::int32_t injurymax = 99;
// Training progress may be negative, so its range is symmetric: -100000000..100000000.
constexpr std::int32_t expbound = 100000000;
// Upper bound on the club doctor level read by Tteam::streamload.
constexpr std::int32_t doctormax = 99;
// Formation centres: a formation file sets a marker's corner to any three-character number
// (-99..999) without clamping, and the centre lies 6 beyond the corner.
constexpr std::int32_t formationlo = -99 + 6, formationhi = 999 + 6;

}  // namespace

// ---------------------------------------------------------------------------
// String record
// ---------------------------------------------------------------------------
void streamwritestr(TMemoryStream& stream, const std::string& text) {
    // The length written is the CP932 byte count, not the UTF-8 size of text, so the reader can
    // take exactly that many bytes before decoding.
    const std::string bytes = ToCp932(text);
    stream.WriteInt32(static_cast<std::int32_t>(bytes.size()));
    stream.WriteBytes(bytes);
}

// Two things are checked in turn: the length must be non-negative and fit in what remains. Then
// FromCp932's own error is replaced by a refusal. text is assigned only after decoding succeeds.
void streamreadstr(TMemoryStream& stream, std::string& text) {
    const std::int32_t n = readint(stream);
    if (n < 0 || static_cast<std::size_t>(n) > stream.Remaining())
        refuse("文字列の長さ " + IntToStr(n) + " バイトがデータの量を超えています");
    const std::string bytes = stream.ReadBytes(static_cast<std::size_t>(n));
    try {
        text = FromCp932(bytes);
    } catch (const EGameError&) {
        refuse("シフトJISとして読めない文字列があります");
    }
}

// ---------------------------------------------------------------------------
// Player record
// ---------------------------------------------------------------------------
void Tplayer::streamsave(TMemoryStream& stream) const {
    // Field order here is the record format: the name, eleven numbers, four ability arrays, then
    // the career. Tplayer::streamload reads in exactly this order.
    streamwritestr(stream, name);
    for (auto v : {age, atktype, leg, worth, games, goals, asists, form, peakage, motivation, injury})
        stream.WriteInt32(v);
    writeabilities(stream, ability);
    writeabilities(stream, exp);
    writeabilities(stream, growth);
    writeabilities(stream, oldability);
    streamwritestr(stream, career);
}

// Every field is read and checked into a local first and assigned only at the end, so a refused
// record leaves this player as it was.
void Tplayer::streamload(TMemoryStream& stream) {
    const std::string n = readname(stream, "選手名");
    const std::int32_t a = readint(stream, "選手の年齢", 1, agemax);
    const std::int32_t at = readint(stream, "ポジション", 0, 6);
    const std::int32_t lg = readint(stream);
    // Footedness is stored as -1 or 1 only; 0 or any other value is refused.
    if (lg != -1 && lg != 1) refuse("利き足が " + IntToStr(lg) + " で、-1 でも 1 でもありません");
    const std::int32_t w = readint(stream, "選手の価値", 0, worthmax);
    const std::int32_t ga = readint(stream, "選手の出場試合数", 0, statmax);
    const std::int32_t go = readint(stream, "選手の得点", 0, statmax);
    const std::int32_t as = readint(stream, "選手のアシスト数", 0, statmax);
    const std::int32_t fo = readint(stream, "選手の調子", -10, 10);
    const std::int32_t pk = readint(stream, "ピーク年齢", 20, 29);
    const std::int32_t mo = readint(stream, "やる気", 0, 100);
    const std::int32_t in = readint(stream, "怪我の日数", 0, injurymax);
    // Current and season-start abilities share the range 10..89; growth is 1..4 and training
    // progress may be negative.
    const Tabilities ab = readabilities(stream, "能力", 10, 89);
    const Tabilities ex = readabilities(stream, "練習の進み", -expbound, expbound);
    const Tabilities gr = readabilities(stream, "成長力", 1, 4);
    const Tabilities ol = readabilities(stream, "シーズン開始時の能力", 10, 89);
    std::string ca;
    // The career is read as any CP932 string, with no name check, since it is free text.
    streamreadstr(stream, ca);

    name = n;
    age = a;
    atktype = at;
    leg = lg;
    worth = w;
    games = ga;
    goals = go;
    asists = as;
    form = fo;
    peakage = pk;
    motivation = mo;
    injury = in;
    ability = ab;
    exp = ex;
    growth = gr;
    oldability = ol;
    career = std::move(ca);
    // Runs only after every stored field is in place, so it sees the loaded values.
    setmotivation(0);
}

// ---------------------------------------------------------------------------
// Club record
// ---------------------------------------------------------------------------
void Tteam::streamsave(TMemoryStream& stream) const {
    // The emblem leads the club record as a 24-bit BMP with no length prefix; the reader finds
    // where it ends from the bitmap data itself.
    stream.WriteBytes(WriteBmp24(emblem));
    streamwritestr(stream, name);
    stream.WriteInt32(money);
    stream.WriteInt32(doctor);
    for (const auto& p : pos) {
        stream.WriteInt32(p.X);
        stream.WriteInt32(p.Y);
    }
    writeabilities(stream, teach);
    for (const auto& c : coach) writeabilities(stream, c);
    // Each list is a count and then its player records, always in the order youth, injured,
    // members; streamload reads them in that order.
    for (const Tplayerlist* list : {&youth, &injured, &menber}) {
        stream.WriteInt32(static_cast<std::int32_t>(list->size()));
        for (const auto& p : *list) p->streamsave(stream);
    }
}

namespace {

// Each player is made for club teamno and then overwritten by its record. The count is bounded by
// playerrecordmin so that reserve cannot be forced large.
Tplayerlist readplayers(TMemoryStream& stream, const char* what, std::int32_t least, std::int32_t teamno) {
    const std::int32_t n = readcount(stream, what, least, playerrecordmin);
    Tplayerlist list;
    list.reserve(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) {
        // Making a player can draw random numbers, which is why checkreadable and loadgame restore
        // the generator seed around reading.
        auto p = std::make_unique<Tplayer>(1, 6, teamno);
        p->streamload(stream);
        list.push_back(std::move(p));
    }
    return list;
}

}  // namespace

void Tteam::streamload(TMemoryStream& stream) {
    // A view of the unread bytes lets BmpImageLength measure the bitmap in place, since the emblem
    // has no length prefix.
    const std::string_view rest(stream.Bytes().data() + stream.Position(), stream.Remaining());
    std::size_t emblemlength = 0;
    Bitmap picture;
    try {
        emblemlength = BmpImageLength(rest);
        // Only the measured bytes go to ReadBmp; image errors become refusals that name the
        // emblem.
        picture = ReadBmp(rest.substr(0, emblemlength));
    } catch (const EGameError& e) {
        refuse(std::string("クラブのエンブレムが使える画像ではありません：") + e.what());
    }
    // The bitmap was read outside the stream, so the position is advanced by hand to the club name
    // that follows.
    stream.SetPosition(stream.Position() + emblemlength);

    const std::string n = readname(stream, "クラブ名");
    // Money is read without a range, so any 32-bit value is accepted.
    const std::int32_t mo = readint(stream);
    const std::int32_t dr = readint(stream, "チームドクターの水準", 0, doctormax);
    std::array<TPoint, 11> ps{};
    for (auto& p : ps) {
        // Both coordinates of each of the eleven markers must lie in formationlo..formationhi,
        // that is -93..1005.
        p.X = readint(stream, "フォーメーションのx座標", formationlo, formationhi);
        p.Y = readint(stream, "フォーメーションのy座標", formationlo, formationhi);
    }
    const Tabilities te = readabilities(stream, "コーチの指導値", 0, 89);
    std::array<Tabilities, 3> co{};
    for (auto& c : co) c = readabilities(stream, "コーチの能力", 10, 89);
    Tplayerlist yo = readplayers(stream, "ユース選手の人数", 0, teamno);
    Tplayerlist inj = readplayers(stream, "怪我人の人数", 0, teamno);
    // Every player in the injured list must have at least one injury day left; a zero is refused.
    for (const auto& p : inj)
        if (p->injury < 1) refuse("怪我人に休む日数がありません");
    // The member list needs at least 11 players; youth and injured lists may be empty.
    Tplayerlist me = readplayers(stream, "メンバーの人数", 11, teamno);

    // Assigned only after the whole record passed, so a refused club keeps its emblem, players and
    // other fields.
    emblem = std::move(picture);
    name = n;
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
// Division record
// ---------------------------------------------------------------------------
namespace {

// An exported club and a backup are exactly their records.
void expectend(const TMemoryStream& stream) {
    // Used by the exported-club and backup readers: any byte left after the club record makes the
    // file refused.
    if (stream.Remaining() != 0) refuse("クラブの記録の後に余分なデータがあります");
}

constexpr std::int32_t tablemax = 9999;  // wins, goals, points ... of one season
constexpr std::int32_t seasonmax = 99999;

// The same layout as a string record, a byte count and CP932 bytes, so readranking reads it back
// with streamreadstr.
void writelines(TMemoryStream& stream, const TStringList& list) {
    const std::string bytes = ToCp932(list.Text());
    stream.WriteInt32(static_cast<std::int32_t>(bytes.size()));
    stream.WriteBytes(bytes);
}

// A two-digit club number 00..19, or -1.
std::int32_t clubitem(const std::string& item) {
    // Exactly two ASCII digits are required: "07" gives 7, while "7", "a7" or a number at or above
    // teamcount give -1.
    if (item.size() != 2 || item[0] < '0' || item[0] > '9' || item[1] < '0' || item[1] > '9') return -1;
    const std::int32_t n = (item[0] - '0') * 10 + (item[1] - '0');
    return n < teamcount ? n : -1;
}

// A ranking list: lines of count, club name, player name and two-digit club number.
TStringList readranking(TMemoryStream& stream, const char* what) {
    std::string text;
    streamreadstr(stream, text);
    TStringList list;
    list.SetText(text);
    for (int i = 0; i < list.Count(); ++i) {
        const auto items = SplitCommaText(list[i]);
        // Every line needs four comma items: a digit-only count, two valid names and a valid club
        // number.
        bool ok = items.size() == 4 && !items[0].empty() &&
                  std::all_of(items[0].begin(), items[0].end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                  IsValidName(items[1]) && IsValidName(items[2]) && clubitem(items[3]) >= 0 &&
                  // Blanks and control characters also split comma text: the line must be
                  // exactly its four items.
                  list[i] == items[0] + "," + items[1] + "," + items[2] + "," + items[3];
        if (ok) {
            // The count must parse and lie in 1..statmax; an over-long digit string that does not
            // parse is refused here.
            const auto count = TryStrToInt(items[0]);
            ok = count && *count >= 1 && *count <= statmax;
        }
        if (!ok) refuse(std::string(what) + "の項目「" + list[i] + "」が正しくありません");
    }
    return list;
}

// A fixture list the game can make: every matchday pairs all ten slots, the first fixture
// (the player's match) starts with slot 0, the season repeats its first nine matchdays
// twice, and those nine pair every two slots exactly once.
void checkschedule(const std::array<Tmatchday, leaguedays>& schedule) {
    std::set<std::pair<std::int32_t, std::int32_t>> pairs;
    for (int d = 0; d < leaguedays; ++d) {
        const Tmatchday& day = schedule[d];
        // Bit s marks slot s as used this matchday. Slots were read in 0..leagueslots-1, so the
        // shift stays in range, and a fixture pairing a slot with itself is refused too.
        unsigned seen = 0;
        for (const Tfixture& f : day)
            for (std::int32_t s : f) {
                if (seen & (1u << s)) refuse("第" + IntToStr(d + 1) + "節に同じクラブが2試合あります");
                seen |= 1u << s;
            }
        if (day[0][0] != 0) refuse("第" + IntToStr(d + 1) + "節が最初の枠から始まっていません");
        // d % 9 maps matchday index 9 and index 18 back to index 0, so every later matchday must
        // equal its counterpart among the first nine.
        if (d >= 9 && day != schedule[d % 9])
            refuse("第" + IntToStr(d + 1) + "節が第" + IntToStr(d % 9 + 1) + "節の繰り返しになっていません");
        if (d < 9)
            for (const Tfixture& f : day) pairs.insert({std::min(f[0], f[1]), std::max(f[0], f[1])});
    }
    // Only the first nine matchdays add pairs. Ten slots make 45 distinct pairs, so fewer than 45
    // means some pair met twice in the first round.
    if (pairs.size() != 45) refuse("日程で同じ2クラブが1巡のうちに2度対戦します");
}

}  // namespace

// The write order is day, names, standings rows, schedule slots, then the goal and assist
// rankings. Tleague::streamload reads it back in this same order.
void Tleague::streamsave(TMemoryStream& stream) const {
    stream.WriteInt32(day);
    for (const auto& n : teamname) streamwritestr(stream, n);
    for (const auto& row : table)
        for (auto v : row) stream.WriteInt32(v);
    for (const auto& d : schedule)
        for (const auto& f : d)
            for (auto s : f) stream.WriteInt32(s);
    writelines(stream, goalranklist);
    writelines(stream, asistranklist);
}

void Tleague::streamload(TMemoryStream& stream) {
    // The day ranges from -1 to leaguedays.
    const std::int32_t dy = readint(stream, "節", -1, leaguedays);
    std::array<std::string, leagueslots> names;
    for (auto& n : names) n = readname(stream, "順位表のクラブ名");
    std::array<std::array<std::int32_t, tablecols>, leagueslots> tb{};
    std::set<std::int32_t> clubs;
    for (auto& row : tb) {
        // Each standings row names a club in 0..teamcount-1, and the set refuses a club that
        // appears twice.
        row[tcteam] = readint(stream, "順位表のクラブ番号", 0, teamcount - 1);
        if (!clubs.insert(row[tcteam]).second) refuse("順位表に同じクラブが2度あります");
        // Columns from tcwon up to, but not including, tcrank are read. Only the goal difference
        // may be negative.
        for (int c = tcwon; c < tcrank; ++c) {
            if (c == tcdiff) {
                row[c] = readint(stream, "得失点差", -tablemax, tablemax);
            } else {
                row[c] = readint(stream, "順位表の値", 0, tablemax);
            }
        }
        // The stored difference must equal goals for minus goals against, for example 30 - 22 = 8.
        if (row[tcdiff] != row[tcfor] - row[tcagainst]) refuse("得失点差が得点・失点と合いません");
        row[tcrank] = readint(stream, "順位", 0, leagueslots - 1);
    }
    std::array<Tmatchday, leaguedays> sc{};
    for (auto& d : sc)
        for (auto& f : d)
            for (auto& s : f) s = readint(stream, "日程の枠", 0, leagueslots - 1);
    // The schedule is fully checked before any member is touched, as are the rankings after it.
    checkschedule(sc);
    TStringList goals = readranking(stream, "得点ランキング");
    TStringList assists = readranking(stream, "アシストランキング");

    day = dy;
    teamname = std::move(names);
    table = tb;
    schedule = sc;
    goalranklist = std::move(goals);
    asistranklist = std::move(assists);
}

// ---------------------------------------------------------------------------
// Season manager record
// ---------------------------------------------------------------------------
namespace {

// The club numbers of a division list (ten, with or without the trailing comma).
std::vector<std::int32_t> divisionclubs(const std::string& list, const char* what) {
    // A trailing comma yields an eleventh empty item: "00,...,09," is accepted like "00,...,09".
    auto items = SplitCommaText(list);
    if (items.size() == 11 && items.back().empty()) items.pop_back();
    if (items.size() != 10) refuse(std::string(what) + "「" + list + "」が10クラブではありません");
    std::vector<std::int32_t> clubs;
    for (const auto& item : items) {
        const std::int32_t n = clubitem(item);
        if (n < 0) refuse(std::string(what) + "「" + list + "」に正しくないクラブ番号があります");
        clubs.push_back(n);
    }
    return clubs;
}

}  // namespace

// Saves this manager's own divisions; the overload taking an array lets savefileimage write
// divisions passed to it.
void Tleaguekanri::streamsave(TMemoryStream& stream) const { streamsave(stream, leagues); }

void Tleaguekanri::streamsave(TMemoryStream& stream, const std::array<std::unique_ptr<Tleague>, 2>& divisions) const {
    stream.WriteInt32(season);
    stream.WriteInt32(mydiv);
    streamwritestr(stream, div1list);
    streamwritestr(stream, div2list);
    // Whether a season is running is decided by the first division alone, and the second must then
    // exist too.
    const bool inseason = divisions[0] != nullptr;
    if (inseason && !divisions[1]) throw EGameError("シーズンの部が一つしかありません");
    // One flag byte tells the reader whether two division records follow.
    stream.WriteByte(inseason ? 1 : 0);
    if (inseason) {
        divisions[0]->streamsave(stream);
        divisions[1]->streamsave(stream);
    }
}

void Tleaguekanri::streamload(TMemoryStream& stream) { streamload(stream, leagues); }

void Tleaguekanri::streamload(TMemoryStream& stream, std::array<std::unique_ptr<Tleague>, 2>& divisions) {
    const std::int32_t se = readint(stream, "シーズン", 1, seasonmax);
    const std::int32_t md = readint(stream, "自クラブの部", 1, 2);
    std::array<std::string, 2> lists;
    std::array<std::vector<std::int32_t>, 2> clubs;
    std::set<std::int32_t> all;
    for (int k = 0; k < 2; ++k) {
        streamreadstr(stream, lists[k]);
        clubs[k] = divisionclubs(lists[k], k == 0 ? "1部のクラブ一覧" : "2部のクラブ一覧");
        all.insert(clubs[k].begin(), clubs[k].end());
    }
    // With 20 clubs, two lists of ten give twenty numbers; a set of teamcount values means every
    // club appears exactly once.
    if (all.size() != static_cast<std::size_t>(teamcount)) refuse("部のクラブ一覧に全クラブが一度ずつ入っていません");
    // Club 0 must be in the player's division md, so a slot whose own club sits in the other
    // division is refused.
    if (std::find(clubs[md - 1].begin(), clubs[md - 1].end(), 0) == clubs[md - 1].end())
        refuse("自クラブが自クラブの部にいません");
    // The flag is a single byte, so one remaining byte is enough here, unlike the four-byte
    // numbers.
    if (stream.Remaining() < 1) refuse("記録の途中でデータが終わっています");
    const bool inseason = stream.ReadByte() != 0;
    std::array<std::unique_ptr<Tleague>, 2> loaded;
    if (inseason) {
        for (int k = 0; k < 2; ++k) {
            // Each division is built empty with division number k+1 and then filled from its
            // record.
            loaded[k] = std::make_unique<Tleague>(std::array<std::int32_t, leagueslots>{}, k + 1);
            loaded[k]->streamload(stream);
            // Standings row s must hold the s-th club of the matching division list, tying the
            // table's order to the list.
            for (int s = 0; s < leagueslots; ++s)
                if (loaded[k]->table[s][tcteam] != clubs[k][s]) refuse("順位表が部のクラブ一覧と合いません");
        }
    }

    season = se;
    mydiv = md;
    div1list = std::move(lists[0]);
    div2list = std::move(lists[1]);
    // Between seasons the passed divisions are left untouched. readsavefile passes fresh empty
    // ones, so they stay empty.
    if (inseason) divisions = std::move(loaded);
}

// ---------------------------------------------------------------------------
// Whole images
// ---------------------------------------------------------------------------
Tsavegame::Tsavegame() = default;
// Defined here, where the included headers make the owned types complete, as std::unique_ptr needs
// to destroy them.
Tsavegame::~Tsavegame() = default;
Tsavegame::Tsavegame(Tsavegame&&) noexcept = default;
Tsavegame& Tsavegame::operator=(Tsavegame&&) noexcept = default;
Tvsclub::Tvsclub() = default;
Tvsclub::~Tvsclub() = default;
Tvsclub::Tvsclub(Tvsclub&&) noexcept = default;
Tvsclub& Tvsclub::operator=(Tvsclub&&) noexcept = default;

// The layout is the version, the clubs in array order, then the manager with the divisions. The
// history comes last.
std::string savefileimage(const Tteamarray& clubs, const Tleaguekanri& kanri, const Tleaguearray& divisions,
                          const std::vector<std::string>& history) {
    TMemoryStream stream;
    stream.WriteInt32(savedataversion);
    for (const auto& t : clubs) {
        if (!t) throw EGameError("ゲームのクラブが欠けています");
        t->streamsave(stream);
    }
    kanri.streamsave(stream, divisions);
    // The history has no length prefix; the reader takes every byte left in the file as the
    // history.
    stream.WriteBytes(ToCp932(TStringList(history).Text()));
    return stream.Bytes();
}

// Club k of the file becomes club number k. Everything goes into a fresh Tsavegame, so a refusal
// touches no game state.
Tsavegame readsavefile(std::string_view bytes) {
    TMemoryStream stream{std::string(bytes)};
    readint(stream);  // data version, not checked
    Tsavegame game;
    for (std::int32_t k = 0; k < teamcount; ++k) {
        auto t = std::make_unique<Tteam>(k);
        t->streamload(stream);
        game.teams[k] = std::move(t);
    }
    game.leaguekanri = std::make_unique<Tleaguekanri>();
    game.leaguekanri->streamload(stream, game.leagues);
    std::string text;
    try {
        // All remaining bytes are the history; a CP932 error becomes a refusal.
        text = FromCp932(stream.ReadBytes(stream.Remaining()));
    } catch (const EGameError&) {
        refuse("履歴の文字列がシフトJISとして読めません");
    }
    TStringList lines;
    lines.SetText(text);
    game.history = lines.Lines();
    return game;
}

// The trade and old divisions are released first, then divisions, clubs and manager are moved in.
// The game argument is left without them.
void takeovergame(Tsavegame&& game) {
    trade.reset();
    for (auto& l : leagues) l.reset();
    leagues = std::move(game.leagues);
    for (std::int32_t k = 0; k < teamcount; ++k) teams[k] = std::move(game.teams[k]);
    leaguekanri = std::move(game.leaguekanri);
}

namespace {

// A file is written only when its own reader takes it back, so a slot that was saved
// always loads. Reading makes players, which draws random numbers: the generator is put
// back as it was, so checking changes nothing of the game.
template <class Read>
void checkreadable(const std::string& path, Read read) {
    // The seed is restored on both success and refusal, and the refusal is rethrown with the path
    // saying the file was not written.
    const std::uint32_t seed = RandSeed();
    try {
        read();
    } catch (const EGameError& e) {
        SetRandSeed(seed);
        std::string why = e.what();
        throw EGameError(path + " は読み直せなかったため書き込みませんでした：" + why);
    }
    SetRandSeed(seed);
}

}  // namespace

// Needs a running game; the history is taken from historypath and joins the image.
void savegame(const std::string& path, const std::string& historypath) {
    if (!leaguekanri) throw EGameError("ゲームが始まっていません");
    TStringList history;
    history.LoadFromFile(historypath);
    const std::string image = savefileimage(teams, *leaguekanri, leagues, history.Lines());
    // The image is read back in full before anything is written, so a slot that fails its own
    // reader is never written.
    checkreadable(path, [&] { readsavefile(image); });
    AtomicWriteFile(path, image);
}

// The history file is rewritten only after the slot was read in full. Any exception, including one
// from writing the history, restores the seed and leaves the game state unchanged.
void loadgame(const std::string& path, const std::string& historypath) {
    // Reading makes players, which draws random numbers: a refused file leaves the
    // generator as it was too.
    const std::uint32_t seed = RandSeed();
    Tsavegame game;
    try {
        game = readsavefile(ReadWholeFile(path));
        TStringList(game.history).SaveToFile(historypath);
    } catch (...) {
        SetRandSeed(seed);
        throw;
    }
    // The takeover happens only after both reading and the history write succeeded.
    takeovergame(std::move(game));
}

// The layout is the version, the comment as a string record, then one club record.
std::string vsfileimage(const Tteam& team, const std::string& comment) {
    TMemoryStream stream;
    stream.WriteInt32(savedataversion);
    streamwritestr(stream, comment);
    team.streamsave(stream);
    return stream.Bytes();
}

// The club becomes number teamno. Trailing bytes after the club record are refused by expectend.
Tvsclub readvsfile(std::string_view bytes, std::int32_t teamno) {
    TMemoryStream stream{std::string(bytes)};
    readint(stream);  // data version, not checked
    Tvsclub club;
    streamreadstr(stream, club.comment);
    club.team = std::make_unique<Tteam>(teamno);
    club.team->streamload(stream);
    expectend(stream);
    return club;
}

void savevsfile(const std::string& path, const Tteam& team, const std::string& comment) {
    const std::string image = vsfileimage(team, comment);
    // Read back with the club's own teamno before writing, as savegame does.
    checkreadable(path, [&] { readvsfile(image, team.teamno); });
    AtomicWriteFile(path, image);
}

// The whole file is read and parsed by readvsfile with the given club number.
Tvsclub loadvsfile(const std::string& path, std::int32_t teamno) { return readvsfile(ReadWholeFile(path), teamno); }

// A backup has no version or comment: it is only the club record.
std::string backupfileimage(const Tteam& team) {
    TMemoryStream stream;
    team.streamsave(stream);
    return stream.Bytes();
}

// Trailing bytes after the club record are refused.
std::unique_ptr<Tteam> readbackupfile(std::string_view bytes, std::int32_t teamno) {
    TMemoryStream stream{std::string(bytes)};
    auto team = std::make_unique<Tteam>(teamno);
    team->streamload(stream);
    expectend(stream);
    return team;
}

void savebackupfile(const std::string& path, const Tteam& team) {
    const std::string image = backupfileimage(team);
    // A backup is written only if it reads back as the same club number.
    checkreadable(path, [&] { readbackupfile(image, team.teamno); });
    AtomicWriteFile(path, image);
}

// The whole file goes to readbackupfile, so the same checks apply as when saving.
std::unique_ptr<Tteam> loadbackupfile(const std::string& path, std::int32_t teamno) {
    return readbackupfile(ReadWholeFile(path), teamno);
}
