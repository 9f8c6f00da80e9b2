/*
 * Generates footballers and runs a club's squad. A Tplayer is built in a fixed order: age, type
 * and leg, then abilities and name, then growth rates and a fictitious previous season, then the
 * asking value. setmotivation derives that value from worth and motivation, scaled by the club's
 * division (read from leaguekanri when it exists) and by age. Each season growup turns teaching
 * into experience and experience into ability steps, and the form routines keep form within ±10.
 * Tteam owns its member, youth and injured lists through unique_ptr; players pass between lists by
 * moving ownership, and automenber and formationload turn the member order into line-up slots and
 * points.
 */
#include "model/Uplayer.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "model/Uleague.h"
#include "model/Ufunction.h"
#include "model/Ustate.h"
#include "platform/core/CommaText.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"
#include "platform/core/TStringList.h"

namespace {

// Bounds computed from data (a level, a teaching sum) never reach Random negative.
int randomof(std::int32_t n) { return Random(n < 0 ? 0 : n); }

// Keeps every ability within 10..89: 95 becomes 89 and 3 becomes 10.
std::int32_t clampability(std::int32_t a) { return std::min(89, std::max(10, a)); }

int sign(std::int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

bool isblankline(const std::string& s) {
    // An empty line counts as blank. Bytes are compared as unsigned, so the high bytes of
    // multibyte names never count as blank.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c <= 32; });
}

// The non-blank lines of a name list; each must be a valid name.
std::vector<std::string> loadnames(const std::string& path) {
    TStringList list;
    list.LoadFromFile(path);
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) {
        const std::string& line = list[i];
        if (isblankline(line)) continue;
        // The label counts every line of the file from 1, blank ones included.
        CheckName(line, path + " の" + IntToStr(i + 1) + "行目");
        names.push_back(line);
    }
    // The list is never empty when it is returned, so callers can index it with Random(size).
    if (names.empty()) throw EGameError(path + " に名前がありません");
    return names;
}

std::string randomname(const std::string& path) {
    std::vector<std::string> names = loadnames(path);
    // The name file is read again on every call.
    return names[Random(static_cast<int>(names.size()))];
}

// Factor of the fictitious previous season (x = peakage - age + 1).
std::int32_t previousfactor(std::int32_t x) {
    // For x ≤ -4 this is one less than agefactor: x = -5 gives -3 where agefactor gives -2.
    if (x <= -4) return x + 2;
    return agefactor(x);
}

std::int32_t currentseason() {
    // youthhistory needs a real season number, so this throws instead of using a default.
    if (!leaguekanri) throw EProgramError("no season is set up");
    return leaguekanri->season;
}

// For clamped abilities the sum lies in 70..623.
std::int32_t abilitysum(const Tplayer& p) {
    std::int32_t s = 0;
    for (std::int32_t a : p.ability) s += a;
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Player
// ---------------------------------------------------------------------------

std::int32_t agefactor(std::int32_t d) {
    // d 4 or more gives 1, 3 gives 2, 2 gives 3, 1 and 0 give 4, -1 gives 2, -2 and -3 give 0, and
    // d ≤ -4 gives d+3 (-4 → -1, -6 → -3). growup trains on a positive factor and declines on a
    // negative one.
    if (d >= 4) return 1;
    switch (d) {
        case 3: return 2;
        case 2: return 3;
        case 1:
        case 0: return 4;
        case -1: return 2;
        case -2:
        case -3: return 0;
        default: return d + 3;
    }
}

std::vector<Tcareerentry> careerentries(std::string_view career) {
    std::vector<Tcareerentry> out;
    // Text before the first '/' is ignored. For example "/3*4**" gives the items "3", "4", "", "",
    // and "/2*5*ﾕｰｽ" gives "2", "5", "ﾕｰｽ".
    std::size_t start = career.find('/');
    while (start != std::string_view::npos) {
        std::size_t end = career.find('/', start + 1);
        // For the last piece, end is npos and substr takes the rest of the string.
        std::string_view piece = career.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
        std::vector<std::string> items;
        std::size_t from = 0;
        while (true) {
            std::size_t star = piece.find('*', from);
            items.emplace_back(piece.substr(from, star == std::string_view::npos ? star : star - from));
            if (star == std::string_view::npos) break;
            from = star + 1;
        }
        // This only pads, to six items; any items past the sixth are ignored by the push below.
        items.resize(std::max<std::size_t>(items.size(), 6));
        out.push_back({items[0], items[1], items[2], items[3], items[4], items[5]});
        start = end;
    }
    return out;
}

Tplayer::Tplayer(std::int32_t level, std::int32_t origin, std::int32_t team) {
    age = 18 + Random(17);
    atktype = Random(7);
    career.clear();
    // Random(3)/2 is 1 only for the draw 2. leg is therefore 1 for that draw and -1 for the
    // others.
    leg = (Random(3) / 2) * 2 - 1;
    // worth must start at 0, because makeplayer takes max(worth, …) before it adds to it.
    worth = games = goals = asists = form = formchange = injury = 0;
    formbound = false;
    this->team = team;
    // makegrowth derives oldability from ability and age, and setmotivation needs worth, so this
    // order is required.
    makeplayer(level, origin);
    makegrowth();
    setmotivation(50);
}

void Tplayer::makeplayer(std::int32_t level, std::int32_t origin) {
    for (int i = 0; i < abilitycount; ++i) {
        std::int32_t a = randomof(level);
        // A draw below 10 is replaced by level plus a small bonus. With level 40, a draw of 7
        // becomes 40..49.
        if (a < 10) a = level + Random(10);
        // Origins 2 and 3 add up to half the level to every ability. Origin 4 adds up to the level
        // to Ctl..Cro, and origin 5 adds it to Spe and Str.
        if (origin == 2 || origin == 3)
            a += randomof(level / 2);
        else if (origin == 4 && i >= 2)
            a += randomof(level);
        else if (origin == 5 && i <= 1)
            a += randomof(level);
        ability[i] = clampability(a);
        exp[i] = 1;
    }
    // Example: best of Sho..Cro 60 and Spe, Str, Ctl 50, 40, 30 give 360 + 360 = 720.
    worth = std::max(worth, 6 * std::max({ability[3], ability[4], ability[5], ability[6]}));
    worth += 3 * (ability[0] + ability[1] + ability[2]);

    if (origin == 1) {
        std::string first = randomname("data/name/name1-1.txt");
        std::string second = randomname("data/name/name1-2.txt");
        name = first + "　" + second;
    } else if (origin == 6) {
        name = "山田";
    } else {
        // Origins other than 1 and 6 read name<origin>.txt and put a random capital letter and a
        // full-width period in front of the name.
        std::vector<std::string> names = loadnames("data/name/name" + IntToStr(origin) + ".txt");
        char letter = static_cast<char>(65 + Random(26));
        name = std::string(1, letter) + "．" + names[Random(static_cast<int>(names.size()))];
    }
}

void Tplayer::makegrowth() {
    peakage = 20 + Random(10);
    // b is a talent mask. Bit 6 belongs to Spe and bit 0 to Cro. Fewer talents give more growth
    // each: 0..2 set bits give growth 4, 3..4 give 3, 5 or more give 2, and an untalented ability
    // grows at 1.
    const int b = Random(128);
    int n = 0;
    for (int k = 0; k < 7; ++k)
        if (b & (1 << k)) ++n;
    const int c = n <= 2 ? 3 : (n <= 4 ? 2 : 1);
    for (int i = 0; i < abilitycount; ++i) {
        const bool talent = b & (1 << (6 - i));
        growth[i] = talent ? c + 1 : 1;
        // The distance is taken one year earlier than in growup. For an older player f is
        // negative, so v is negative and oldability lies above ability. Example: age 33, peak 25
        // gives x -7, f -5, and v from -2 to -10.
        const std::int32_t f = previousfactor(peakage - age + 1);
        const std::int32_t v = std::min(f, growth[i]) * (Random(4) + 1) / 2;
        oldability[i] = clampability(ability[i] - v);
    }
}

std::int32_t Tplayer::getability(std::int32_t i) const {
    // The index is checked before the fixed array is read.
    if (i < 0 || i >= abilitycount) throw EProgramError("ability index out of range: " + IntToStr(i));
    return ability[i];
}

std::string Tplayer::oldabilitytext() const {
    std::string s;
    // Each of the seven values is followed by a comma, the last one included.
    for (std::int32_t a : oldability) s += IntToStr(a) + ",";
    return s;
}

// Example: motivation 75 and form 3 give 7 + 3 - 5 = 5. Motivation 0 and form -10 give -15, which
// is clamped to -10.
std::int32_t Tplayer::condition() const { return std::max(-10, std::min(10, motivation / 10 + form - 5)); }

std::string Tplayer::datatext() const {
    // The 15 items fill member-table columns 1..15; menbergrid adds the empty object cell in front
    // and the index after them.
    std::vector<std::string> items{name, IntToStr(age), IntToStr(atktype)};
    for (std::int32_t a : ability) items.push_back(IntToStr(a));
    for (std::int32_t v : {leg, value, goals, asists, condition()}) items.push_back(IntToStr(v));
    return JoinCommaText(items);
}

void Tplayer::setmotivation(std::int32_t n) {
    if (n == 50)
        motivation = 50;
    else
        motivation = AddInt(motivation, n);
    // With n = 0 motivation stays the same and only the value is recomputed.
    motivation = std::max(0, std::min(100, motivation));

    // Example: motivation 80 gives f = (40/10 + 1) / 2 = 2.5, so value is worth × 2.5. Motivation
    // 30 gives f 2, so value is worth / 2. Motivation 100 gives 3.5.
    const double f = ((std::abs(50 - motivation) + 10) / 10.0 + 1) / 2;
    if (motivation <= 10)
        value = 0;
    else if (motivation < 50)
        value = Round(worth / f);
    else if (motivation == 50)
        value = worth;
    else
        value = Round(worth * f);

    // Without a season manager (the converter builds clubs first) a club counts as division 1.
    const std::int32_t d = leaguekanri ? leaguekanri->divofteam(team) : 1;
    // Division 1 keeps 5/5, division 2 keeps 4/5, and so on. Example: value 1000 in division 2 at
    // age 30 gives 800, then 600.
    value = MulInt(value, 6 - d) / 5;
    if (age >= 32)
        value = value / 2;
    else if (age >= 28)
        value = MulInt(value, 3) / 4;
}

void Tplayer::worthchange(std::int32_t n) {
    if (n != 0) {
        worth = AddInt(worth, n);
    } else {
        // Example: best attacking ability 60 and Spe, Str, Ctl 50, 40, 30 give 180 + 75 + 60 + 45
        // = 360. Half of an old worth of 720 is then added, giving 720.
        std::int32_t m = 3 * std::max({ability[3], ability[4], ability[5], ability[6]});
        m += Round(1.5 * ability[0]) + Round(1.5 * ability[1]) + Round(1.5 * ability[2]);
        worth = AddInt(m, worth / 2);
    }
    // Adding 0 leaves motivation as it is but refreshes value from the new worth.
    setmotivation(0);
}

void Tplayer::growup(const Tabilities& teach) {
    // At factor 0 (two or three years past peak) exp is left alone, but the conversion below still
    // runs.
    const std::int32_t f = agefactor(peakage - age);
    if (f > 0)
        train(teach, f);
    else if (f < 0)
        decline(f);
    for (int i = 0; i < abilitycount; ++i) {
        // Each step up costs ability × 15. Example: ability 40 with exp 1300 goes to 41 with 700
        // left, then to 42 with 85 left.
        if (exp[i] > 0 && exp[i] > ability[i] * 15) {
            if (ability[i] > 88) {
                exp[i] = 1;
            } else {
                while (exp[i] > ability[i] * 15 && ability[i] < 89) {
                    exp[i] -= ability[i] * 15;
                    ability[i] += 1;
                }
                // The top is 89: progress beyond its cost is dropped as at 89 itself.
                if (ability[i] >= 89 && exp[i] > ability[i] * 15) exp[i] = 1;
            }
        } else if (exp[i] <= 0) {
            // Each step down refunds the cost of the level below. Example: ability 40 with exp
            // -100 goes to 39 with exp 485. At 10 the loop stops, even if exp is still ≤ 0.
            while (exp[i] <= 0 && ability[i] > 10) {
                ability[i] -= 1;
                exp[i] += ability[i] * 15;
            }
        }
    }
}

void Tplayer::train(const Tabilities& teach, std::int32_t f) {
    for (int i = 0; i < abilitycount; ++i) {
        const std::int32_t t = teach[i];
        // g is half the teaching plus half a random draw bounded by it. The gain is scaled by the
        // smaller of the age factor and the growth rate.
        const std::int32_t g = randomof(t) / 2 + t / 2;
        exp[i] = AddInt(exp[i], MulInt(std::min(f, growth[i]), g));
    }
}

void Tplayer::decline(std::int32_t f) {
    for (int i = 0; i < abilitycount; ++i) {
        const std::int32_t a = ability[i];
        const std::int32_t g = randomof(a) / 2 + a / 2;
        // f is negative here, so exp falls by about 1.5 × |f| × g, and g is derived from the
        // ability itself. Example: f -2 with ability 60 lowers exp by 90 or more.
        exp[i] = AddInt(exp[i], Round(f * 1.5 * g));
    }
}

void Tplayer::seasonsnap() { oldability = ability; }

void Tplayer::formupdate() {
    std::int32_t ch = formchange;
    if (ch == 0) return;
    // A change against the current form is doubled after clamping, so form returns toward zero
    // faster.
    ch = std::max(-3, std::min(3, ch));
    if ((form > 0 && ch < 0) || (form < 0 && ch > 0)) ch = 2 * ch;
    if (formbound) {
        // While bound, a change is turned to the opposite direction relative to form. Example:
        // form 8 with ch 2 gives ch -2.
        if (form != 0) ch = ch - sign(form) * 2 * ch;
        // The bound is cleared by comparing with the form before this change is added.
        if (std::abs(form) <= std::abs(ch)) formbound = false;
    }
    form += ch;
    if (std::abs(form) > 10) {
        // Form past ±10 is reflected. Example: 9 + 3 = 12 becomes 8, and formbound is set.
        form = sign(form) * (20 - std::abs(form));
        formbound = true;
    }
    formchange = 0;
}

void Tplayer::formdown(std::int32_t n) {
    // Halving truncates toward zero (7 → 3, -7 → -3). A subtraction can cross zero: form 2 with n
    // 3 gives -1.
    if (n == 0)
        form = form / 2;
    else if (form != 0)
        form -= sign(form) * n;
}

// A youth piece ends in "ﾕｰｽ", so it is never open. A piece from careeropen ends with '*' even
// when trade is empty.
bool Tplayer::careerisopen() const { return !career.empty() && career.back() == '*'; }

void Tplayer::careeropen(std::int32_t season, std::int32_t club, std::string_view trade) {
    career += "/" + IntToStr(season) + "*" + IntToStr(club) + "*" + std::string(trade) + "*";
}

void Tplayer::careeryouth(std::int32_t season, std::int32_t club) {
    career += "/" + IntToStr(season) + "*" + IntToStr(club) + "*ﾕｰｽ";
}

void Tplayer::careerclose() {
    if (!careerisopen()) return;
    // Example: "/3*4**" becomes "/3*4**12*3*1", which has six items.
    career += IntToStr(games) + "*" + IntToStr(goals) + "*" + IntToStr(asists);
}

// ---------------------------------------------------------------------------
// Club
// ---------------------------------------------------------------------------

Tteam::Tteam(std::int32_t teamno) {
    this->teamno = teamno;
    // teach stays zero until teachcalc runs.
    for (auto& c : coach) c.fill(10);
    doctor = 5;
}

Tteam::Tteam(std::int32_t level, std::int32_t origin, std::int32_t teamno) : Tteam(teamno) {
    // Example: level 40 gives 450.
    money = AddInt(MulInt(level, 10), 50);
    for (int i = 0; i < 18; ++i) {
        std::int32_t o;
        if (i < 15 && origin == 1)
            o = 1;
        else
            o = (Random(7) + 1) % 5 + 1;
        menber.push_back(std::make_unique<Tplayer>(level, o, teamno));
    }
}

// The club owns all three lists: youth and injured players go with it.
Tteam::~Tteam() = default;

Tplayer* Tteam::getmenber(std::int32_t i) const {
    if (i < 0 || i > lastmenber()) throw EProgramError("member index out of range: " + IntToStr(i));
    return menber[i].get();
}

std::int32_t Tteam::lastmenber() const { return static_cast<std::int32_t>(menber.size()) - 1; }

std::unique_ptr<Tplayer> Tteam::delmenber(std::int32_t i) {
    // This call is used only for its range check.
    getmenber(i);
    std::unique_ptr<Tplayer> p = std::move(menber[i]);
    p->team = 99;
    // The last member fills the gap, which disturbs the line-up order. Removing member 3 of 18
    // moves member 17 into slot 3.
    if (i != lastmenber()) menber[i] = std::move(menber.back());
    menber.pop_back();
    return p;
}

void Tteam::addmenber(std::unique_ptr<Tplayer> p) {
    if (!p) throw EProgramError("no player to add");
    p->team = teamno;
    // Only players already in the club are counted and penalised. The fifth player of a type is
    // added without losing motivation himself.
    int same = 0;
    for (const auto& m : menber)
        if (m->atktype == p->atktype) ++same;
    if (same >= 4)
        for (const auto& m : menber)
            if (m->atktype == p->atktype) m->setmotivation(-10);
    menber.push_back(std::move(p));
}

// ---------------------------------------------------------------------------
// Member tables
// ---------------------------------------------------------------------------

void Tteam::menbergrid(TStringGrid& grid, const std::vector<int>& drop) {
    grid.SetColCount(menbercols);
    grid.SetRowCount(static_cast<int>(menber.size()) + 1);
    grid.SetRowCommaText(0, ",Name,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,Value,Gol,Asi");
    // Row objects are attached unless the last entry of drop is column 0.
    const bool objects = drop.empty() || drop.back() != 0;
    for (int i = 0; i < static_cast<int>(menber.size()); ++i) {
        // The line-up index is zero-padded: member 7 shows "007".
        grid.SetRowCommaText(i + 1, "," + menber[i]->datatext() + "," + Format("%.3d", i));
        if (objects) grid.Objects(0, i + 1) = menber[i].get();
    }
    for (int c : drop) coldelete(grid, c);
    grid.SetColCount(menbercols - static_cast<int>(drop.size()));
}

void Tteam::gridtomenber(const TStringGrid& grid) {
    const int count = static_cast<int>(menber.size());
    // Rows past count are ignored.
    if (grid.RowCount() < count + 1) throw EProgramError("member table is shorter than the member list");
    std::unordered_map<const TObject*, int> index;
    for (int i = 0; i < count; ++i) index[menber[i].get()] = i;
    std::vector<int> order;
    std::vector<bool> taken(count, false);
    for (int r = 1; r <= count; ++r) {
        auto it = index.find(grid.Objects(0, r));
        // A foreign or repeated object throws before anything moves, so the member list stays
        // intact on failure.
        if (it == index.end() || taken[it->second]) throw EProgramError("member table does not hold the club's members");
        taken[it->second] = true;
        order.push_back(it->second);
    }
    Tplayerlist reordered;
    for (int i : order) reordered.push_back(std::move(menber[i]));
    menber = std::move(reordered);
}

void Tteam::posconvert(TPoint& point, std::int32_t index, bool toscreen) {
    if (index < 0 || index > 10) throw EProgramError("formation index out of range: " + IntToStr(index));
    // The two directions undo each other, so a point converted to the screen and back is
    // unchanged.
    if (toscreen)
        point = {pos[index].X - 6, pos[index].Y - 6};
    else
        pos[index] = {point.X + 6, point.Y + 6};
}

// ---------------------------------------------------------------------------
// Line-up and formation
// ---------------------------------------------------------------------------

namespace {

// This is larger than any slot (0..12), so sorting column 0 in descending order puts unplaced rows
// first.
constexpr std::int32_t unplaced = 999999;

// Stable sorts of the working table; equal keys keep their order in both directions.
void picksort(std::vector<Tpickrow>& rows, int column, bool ascending) {
    // The sort is stable, so earlier sorts act as tie-breakers and the last sort gives the main
    // key.
    std::stable_sort(rows.begin(), rows.end(), [&](const Tpickrow& a, const Tpickrow& b) {
        return ascending ? a.col[column] < b.col[column] : a.col[column] > b.col[column];
    });
}

void picksortover(std::vector<Tpickrow>& rows, std::int32_t threshold, int column, bool ascending) {
    std::stable_sort(rows.begin(), rows.end(), [&](const Tpickrow& a, const Tpickrow& b) {
        // Rows are split only by whether the column is above threshold. Ascending puts rows at or
        // below it first, and each group keeps its earlier order.
        const int ka = a.col[column] > threshold, kb = b.col[column] > threshold;
        return ascending ? ka < kb : ka > kb;
    });
}

bool anyunplaced(const std::vector<Tpickrow>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const Tpickrow& r) { return r.col[0] == unplaced; });
}

// Places the first row when it is still unplaced (with fewer than 11 members the later
// slots stay empty instead of overwriting a placed member).
void placefirst(std::vector<Tpickrow>& rows, std::int32_t slot) {
    if (!rows.empty() && rows[0].col[0] == unplaced) rows[0].col[0] = slot;
}

}  // namespace

void Tteam::autoselect(std::int32_t key, std::int32_t slot, bool grouped, bool ascending) {
    // The winner is the unplaced row in the lowest AT (or the lowest AT group, ≤ 3 first when
    // ascending) with the highest key. Example: grouped ascending picks the best key among AT
    // 0..3, and looks at AT > 3 only if none of those is left.
    picksort(picktable, key, false);
    if (grouped)
        picksortover(picktable, 3, 1, ascending);
    else
        picksort(picktable, 1, ascending);
    picksort(picktable, 0, false);
    placefirst(picktable, slot);
}

void Tteam::automenber() {
    picktable.clear();
    for (int i = 0; i < static_cast<int>(menber.size()); ++i) {
        const Tplayer& p = *menber[i];
        Tpickrow r;
        const std::int32_t cond = p.condition();
        // Condition moves every ability by a flat ±5 or 0, not by its size.
        const std::int32_t adjust = cond > 0 ? 5 : (cond < 0 ? -5 : 0);
        r.col[0] = unplaced;
        r.col[1] = p.atktype;
        for (int k = 0; k < abilitycount; ++k) r.col[2 + k] = p.ability[k] + adjust;
        const auto& c = r.col;
        r.col[9] = c[2] + c[3] + c[7];
        r.col[10] = c[2] + c[3] + c[4] + c[5] + c[6];
        r.col[11] = c[2] + c[4];
        r.col[12] = c[6] + c[8];
        r.col[13] = cond;
        r.col[14] = i;
        picktable.push_back(r);
    }

    // This first sort sets the final tie-break: among equal keys, the lower Spe+Str+Ctl+Sho+Dri
    // total comes first.
    picksort(picktable, 10, true);
    // Slots are filled in this order: 0, 4, 3, 5, 8, 9, 2, 1, 10, 6, 7, then the bench slots 11
    // and 12.
    autoselect(11, 0, false, true);
    autoselect(9, 4, true, true);
    picksort(picktable, 1, true);
    picksort(picktable, 0, false);
    autoselect(3, 3, true, true);
    picksort(picktable, 3, false);
    // Slot 5 is given to the strongest unplaced member with AT 0 or 1, falling back to other
    // types.
    picksortover(picktable, 1, 1, true);
    picksort(picktable, 0, false);
    placefirst(picktable, 5);
    autoselect(5, 8, false, false);
    autoselect(10, 9, true, false);
    autoselect(2, 2, true, true);
    autoselect(9, 1, true, true);
    autoselect(2, 10, true, false);
    autoselect(12, 6, true, false);
    picksort(picktable, 10, false);
    picksort(picktable, 0, false);
    // Slot 7 goes to the unplaced member with the highest attacking total, whatever his type.
    placefirst(picktable, 7);
    // Bench slots are filled only while members remain unplaced.
    if (anyunplaced(picktable)) autoselect(10, 11, true, false);
    if (anyunplaced(picktable)) autoselect(9, 12, true, true);
    // Members still unplaced (999999) sort behind all slots and keep their order.
    picksort(picktable, 0, true);

    Tplayerlist ordered;
    // Each row holds a different member index, so every member is moved exactly once.
    for (const Tpickrow& r : picktable) ordered.push_back(std::move(menber[r.col[14]]));
    menber = std::move(ordered);
    picktable.clear();
}

void Tteam::formationkey(std::int32_t position, std::string& text) const {
    // The member indices 4, 6, 9 and 10 need at least 11 members, or getmenber throws. Any other
    // position leaves text as it was.
    switch (position) {
        case 4: {
            const std::int32_t t = getmenber(4)->atktype;
            text = (t == 1 || t == 2) ? "1" : "0";
            break;
        }
        case 6: text = getmenber(6)->atktype == 6 ? "1" : "0"; break;
        case 8: {
            // The third character looks at index 9, the left forward's neighbour.
            const std::int32_t t = getmenber(9)->atktype;
            text = t == 5 ? "1" : (t == 6 ? "2" : "0");
            break;
        }
        case 10: text = getmenber(10)->atktype == 6 ? "1" : "0"; break;
        default: break;
    }
}

void Tteam::formationload() { formationload("data/formation.txt"); }

void Tteam::formationload(const std::string& path) {
    TStringList lines;
    lines.LoadFromFile(path);
    formationload(lines, path);
}

void Tteam::formationload(const TStringList& lines, const std::string& path) {
    std::string key;
    // The key has four characters, one each from positions 4, 6, 8 and 10, for example "0120".
    for (std::int32_t position : {4, 6, 8, 10}) {
        std::string c;
        formationkey(position, c);
        key += c;
    }
    int at = -1;
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i] == key) {
            at = i;
            break;
        }
    // A key found on the last line has no points line after it, so it is treated as missing.
    if (at < 0 || at + 1 >= lines.Count()) throw EGameError(path + " にフォーメーション " + key + " がありません");
    const std::string& line = lines[at + 1];
    // 66 digits are 11 points, each three digits of X followed by three of Y. pos is assigned only
    // after every point has parsed.
    if (line.size() != 66 || !std::all_of(line.begin(), line.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        throw EGameError(path + " のフォーメーション " + key + " の位置の行が6桁の位置11個になっていません");
    std::array<TPoint, 11> points;
    for (int i = 0; i < 11; ++i) points[i] = {StrToInt(line.substr(6 * i, 3)), StrToInt(line.substr(6 * i + 3, 3))};
    pos = points;
}

// ---------------------------------------------------------------------------
// Coaches, training and youth
// ---------------------------------------------------------------------------

void Tteam::teachcalc() {
    // A coach raises the teaching of an ability only where he is the best of the three at it.
    for (int k = 0; k < abilitycount; ++k) teach[k] = std::max({0, coach[0][k], coach[1][k], coach[2][k]});
}

void Tteam::coachgrid(TStringGrid& grid) const {
    // The column count is raised when needed, but never lowered.
    if (grid.ColCount() < coachcols) grid.SetColCount(coachcols);
    grid.SetHeight(110);
    grid.SetDefaultColWidth(20);
    grid.SetColWidths(cclabel, 50);
    grid.SetRowCommaText(0, ",Spe,Str,Ctl,Sho,Dri,Pas,Cro");
    for (int c = 0; c < 3; ++c) {
        grid.Cells(cclabel, c + 1) = "コーチ" + IntToStr(c + 1);
        for (int k = 0; k < abilitycount; ++k) grid.Cells(ccspeed + k, c + 1) = IntToStr(coach[c][k]);
    }
    grid.Cells(cclabel, coachteachrow) = "指導力";
    for (int k = 0; k < abilitycount; ++k) grid.Cells(ccspeed + k, coachteachrow) = IntToStr(teach[k]);
}

void Tteam::growall() {
    for (auto& p : menber) p->growup(teach);
    for (auto& p : youth) p->growup(teach);
    // Injured players do not train. Those four or more years past peak lose exp (at exactly four
    // years the factor is 0), but since growup is not run for them, no ability step is taken here.
    for (auto& p : injured)
        if (p->age > p->peakage + 3) p->decline(p->peakage - p->age + 4);
}

void Tteam::coachdown() {
    for (auto& c : coach)
        for (auto& v : c) v = std::max(10, Round(v * 0.9));
    teachcalc();
}

void Tteam::tocoach(std::int32_t i, std::int32_t c) {
    const Tplayer* p = getmenber(i);
    if (c < 1 || c > 3) throw EProgramError("coach number out of range: " + IntToStr(c));
    // A player with value 0, such as one with motivation 10 or less, does not become a coach.
    if (p->value == 0) return;
    coach[c - 1] = p->ability;
    // The returned pointer is discarded, so the player object is destroyed.
    delmenber(i);  // the player leaves the game
    teachcalc();
}

std::int32_t Tteam::coachcheck(std::int32_t i) {
    const Tplayer* p = getmenber(i);
    std::array<std::vector<int>, 3> bestlist;
    std::array<std::int32_t, 3> bestsum{};
    std::array<int, abilitycount> bestcoach;
    bestcoach.fill(-1);
    for (int k = 0; k < abilitycount; ++k)
        for (int c = 0; c < 3; ++c)
            if (coach[c][k] == teach[k]) {
                bestlist[c].push_back(k);
                bestsum[c] += coach[c][k];
                // Every ability at the team best is listed under each coach who holds it, but
                // bestcoach keeps the last such coach.
                bestcoach[k] = c;  // ties go to the higher coach number
            }

    std::array<bool, 3> candidate{};
    bool exceeds = false;
    for (int k = 0; k < abilitycount; ++k)
        if (p->ability[k] > teach[k]) {
            exceeds = true;
            if (bestcoach[k] >= 0) candidate[bestcoach[k]] = true;
        }
    if (!exceeds) return 0;
    for (int c = 0; c < 3; ++c)
        if (bestlist[c].empty()) return c + 1;

    std::int32_t best = 0, bestscore = 0;
    for (int c = 0; c < 3; ++c) {
        if (!candidate[c]) continue;
        std::int32_t gain = -bestsum[c];
        for (int k : bestlist[c]) gain += p->ability[k];
        // The score is seven times the net gain per best ability. Example: a coach best at 50 and
        // 40, and a player with 60 and 35, give a gain of 5 and a score of 5 × 7 / 2 = 17. No
        // positive score returns 0.
        const std::int32_t score = gain > 0 ? gain * 7 / static_cast<std::int32_t>(bestlist[c].size()) : 0;
        if (score > bestscore) {
            bestscore = score;
            best = c + 1;
        }
    }
    return best;
}

void Tteam::autocoach() {
    teachcalc();
    if (menber.size() == 11) return;
    // Only members from index 11 on are checked. Going down the list, the member that delmenber
    // moves into the gap has already been examined.
    for (std::int32_t i = lastmenber(); i >= 11; --i) {
        const Tplayer* p = getmenber(i);
        if (p->age - p->peakage > 2) {
            const std::int32_t c = coachcheck(i);
            if (c != 0) {
                tocoach(i, c);
                teachcalc();
            }
        }
    }
}

void Tteam::makeyouth() {
    std::int32_t s = 0;
    for (std::int32_t t : teach) s = AddInt(s, t);
    // Example: a teaching sum of 280 gives (140 + a random half below 281) / 14, which is 10..20.
    const std::int32_t level = (randomof(AddInt(s, 1)) / 2 + s / 2) / 14;
    const std::int32_t origin = Random(8) % 5 + 1;
    auto p = std::make_unique<Tplayer>(level, origin, teamno);
    // The age is set after construction, so makegrowth used the constructor's age. With motivation
    // 100, value is 3.5 × worth before the division and age scaling.
    p->age = 15 + Random(4);
    p->setmotivation(100);
    youth.push_back(std::move(p));
}

void Tteam::youthgrid(TStringGrid& grid) const {
    if (youth.empty()) {
        grid.SetVisible(false);
        return;
    }
    grid.SetColCount(17);
    grid.SetRowCount(static_cast<int>(youth.size()) + 1);
    grid.SetFixedRows(1);
    grid.SetWidth(320);
    grid.SetDefaultColWidth(22);
    grid.SetColWidths(ycname, 80);
    grid.SetColWidths(ycat, 30);
    grid.SetRowCommaText(0, "Name,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg");
    for (int i = 0; i < static_cast<int>(youth.size()); ++i) {
        const Tplayer& p = *youth[i];
        std::vector<std::string> items = SplitCommaText(p.datatext());
        // This keeps the name through leg (11 items). The index and the ability sum are then
        // appended as columns 11 and 12.
        items.resize(ycindex);
        items.push_back(Format("%.3d", i));
        items.push_back(IntToStr(abilitysum(p)));
        grid.SetRowCommaText(i + 1, JoinCommaText(items));
    }
    postostr(grid, ycat);
    legtostr(grid, ycleg);
}

void Tteam::youthup(std::int32_t i) {
    if (i < 0 || i >= static_cast<std::int32_t>(youth.size()))
        throw EProgramError("youth index out of range: " + IntToStr(i));
    std::unique_ptr<Tplayer> p = std::move(youth[i]);
    // The same swap-with-last removal as delmenber. addmenber then sets the team and may cost
    // same-type members motivation.
    if (i != static_cast<std::int32_t>(youth.size()) - 1) youth[i] = std::move(youth.back());
    youth.pop_back();
    addmenber(std::move(p));
}

void Tteam::autoyouthup() {
    // Going down the list keeps youthup's swap from skipping anyone.
    for (std::int32_t i = static_cast<std::int32_t>(youth.size()) - 1; i >= 0; --i) {
        const Tplayer& y = *youth[i];
        // A youth under 20 only has to equal the member he is compared with. From 20 on he must
        // beat him by the margin.
        const std::int32_t k = y.age / 20;
        const auto& a = y.ability;
        // Each test compares with a fixed line-up slot (0, 2, 5, 6, 7, 8, 10), so at least 11
        // members are needed.
        auto m = [&](int index) -> const Tabilities& { return getmenber(index)->ability; };
        const std::int32_t t = y.atktype;
        bool up = false;
        if (t <= 3 && a[0] >= m(2)[0] + 5 * k) up = true;
        if (t == 0 && a[1] + a[3] >= m(0)[1] + m(0)[3] + 10 * k) up = true;
        if (t == 1 && a[1] >= m(5)[1] + 5 * k) up = true;
        if (t >= 4 && a[0] >= m(10)[0] + 5 * k) up = true;
        if (t == 6 && a[3] >= m(8)[3] + 5 * k) up = true;
        if (a[6] >= m(6)[6] + 5 * k) up = true;
        if (abilitysum(y) >= abilitysum(*getmenber(7)) + 35 * k) up = true;
        if (up) youthup(i);
    }
}

void Tteam::youthhistory() {
    const std::int32_t season = currentseason();
    // Each call appends another youth piece for the current season.
    for (auto& p : youth) p->careeryouth(season, teamno);
}

void Tteam::youthage() {
    for (auto& p : youth) p->age += 1;
}
