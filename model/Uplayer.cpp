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

std::int32_t clampability(std::int32_t a) { return std::min(89, std::max(10, a)); }

int sign(std::int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

bool isblankline(const std::string& s) {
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
        CheckName(line, path + " line " + IntToStr(i + 1));
        names.push_back(line);
    }
    if (names.empty()) throw EGameError("name file holds no name: " + path);
    return names;
}

std::string randomname(const std::string& path) {
    std::vector<std::string> names = loadnames(path);
    return names[Random(static_cast<int>(names.size()))];
}

// Factor of the fictitious previous season (x = peakage - age + 1).
std::int32_t previousfactor(std::int32_t x) {
    if (x <= -4) return x + 2;
    return agefactor(x);
}

std::int32_t currentseason() {
    if (!leaguekanri) throw EGameError("no season is set up");
    return leaguekanri->season;
}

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
    std::size_t start = career.find('/');
    while (start != std::string_view::npos) {
        std::size_t end = career.find('/', start + 1);
        std::string_view piece = career.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
        std::vector<std::string> items;
        std::size_t from = 0;
        while (true) {
            std::size_t star = piece.find('*', from);
            items.emplace_back(piece.substr(from, star == std::string_view::npos ? star : star - from));
            if (star == std::string_view::npos) break;
            from = star + 1;
        }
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
    leg = (Random(3) / 2) * 2 - 1;
    worth = games = goals = asists = form = formchange = injury = 0;
    formbound = false;
    this->team = team;
    makeplayer(level, origin);
    makegrowth();
    setmotivation(50);
}

void Tplayer::makeplayer(std::int32_t level, std::int32_t origin) {
    for (int i = 0; i < abilitycount; ++i) {
        std::int32_t a = randomof(level);
        if (a < 10) a = level + Random(10);
        if (origin == 2 || origin == 3)
            a += randomof(level / 2);
        else if (origin == 4 && i >= 2)
            a += randomof(level);
        else if (origin == 5 && i <= 1)
            a += randomof(level);
        ability[i] = clampability(a);
        exp[i] = 1;
    }
    worth = std::max(worth, 6 * std::max({ability[3], ability[4], ability[5], ability[6]}));
    worth += 3 * (ability[0] + ability[1] + ability[2]);

    if (origin == 1) {
        std::string first = randomname("data/name/name1-1.txt");
        std::string second = randomname("data/name/name1-2.txt");
        name = first + "　" + second;
    } else if (origin == 6) {
        name = "山田";
    } else {
        std::vector<std::string> names = loadnames("data/name/name" + IntToStr(origin) + ".txt");
        char letter = static_cast<char>(65 + Random(26));
        name = std::string(1, letter) + "．" + names[Random(static_cast<int>(names.size()))];
    }
}

void Tplayer::makegrowth() {
    peakage = 20 + Random(10);
    const int b = Random(128);
    int n = 0;
    for (int k = 0; k < 7; ++k)
        if (b & (1 << k)) ++n;
    const int c = n <= 2 ? 3 : (n <= 4 ? 2 : 1);
    for (int i = 0; i < abilitycount; ++i) {
        const bool talent = b & (1 << (6 - i));
        growth[i] = talent ? c + 1 : 1;
        const std::int32_t f = previousfactor(peakage - age + 1);
        const std::int32_t v = std::min(f, growth[i]) * (Random(4) + 1) / 2;
        oldability[i] = clampability(ability[i] - v);
    }
}

std::int32_t Tplayer::getability(std::int32_t i) const {
    if (i < 0 || i >= abilitycount) throw EGameError("ability index out of range: " + IntToStr(i));
    return ability[i];
}

std::string Tplayer::oldabilitytext() const {
    std::string s;
    for (std::int32_t a : oldability) s += IntToStr(a) + ",";
    return s;
}

std::int32_t Tplayer::condition() const {
    return std::max(-10, std::min(10, motivation / 10 + form - 5));
}

std::string Tplayer::datatext() const {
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
    motivation = std::max(0, std::min(100, motivation));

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
        std::int32_t m = 3 * std::max({ability[3], ability[4], ability[5], ability[6]});
        m += Round(1.5 * ability[0]) + Round(1.5 * ability[1]) + Round(1.5 * ability[2]);
        worth = m + worth / 2;
    }
    setmotivation(0);
}

void Tplayer::growup(const Tabilities& teach) {
    const std::int32_t f = agefactor(peakage - age);
    if (f > 0)
        train(teach, f);
    else if (f < 0)
        decline(f);
    for (int i = 0; i < abilitycount; ++i) {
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
        const std::int32_t g = randomof(t) / 2 + t / 2;
        exp[i] = AddInt(exp[i], MulInt(std::min(f, growth[i]), g));
    }
}

void Tplayer::decline(std::int32_t f) {
    for (int i = 0; i < abilitycount; ++i) {
        const std::int32_t a = ability[i];
        const std::int32_t g = randomof(a) / 2 + a / 2;
        exp[i] = AddInt(exp[i], Round(f * 1.5 * g));
    }
}

void Tplayer::seasonsnap() { oldability = ability; }

void Tplayer::formupdate() {
    std::int32_t ch = formchange;
    if (ch == 0) return;
    ch = std::max(-3, std::min(3, ch));
    if ((form > 0 && ch < 0) || (form < 0 && ch > 0)) ch = 2 * ch;
    if (formbound) {
        if (form != 0) ch = ch - sign(form) * 2 * ch;
        if (std::abs(form) <= std::abs(ch)) formbound = false;
    }
    form += ch;
    if (std::abs(form) > 10) {
        form = sign(form) * (20 - std::abs(form));
        formbound = true;
    }
    formchange = 0;
}

void Tplayer::formdown(std::int32_t n) {
    if (n == 0)
        form = form / 2;
    else if (form != 0)
        form -= sign(form) * n;
}

bool Tplayer::careerisopen() const { return !career.empty() && career.back() == '*'; }

void Tplayer::careeropen(std::int32_t season, std::int32_t club, std::string_view trade) {
    career += "/" + IntToStr(season) + "*" + IntToStr(club) + "*" + std::string(trade) + "*";
}

void Tplayer::careeryouth(std::int32_t season, std::int32_t club) {
    career += "/" + IntToStr(season) + "*" + IntToStr(club) + "*ﾕｰｽ";
}

void Tplayer::careerclose() {
    if (!careerisopen()) return;
    career += IntToStr(games) + "*" + IntToStr(goals) + "*" + IntToStr(asists);
}

// ---------------------------------------------------------------------------
// Club
// ---------------------------------------------------------------------------

Tteam::Tteam(std::int32_t teamno) : teamno(teamno) {
    for (auto& c : coach) c.fill(10);
    doctor = 5;
}

Tteam::Tteam(std::int32_t level, std::int32_t origin, std::int32_t teamno) : Tteam(teamno) {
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
    if (i < 0 || i > lastmenber()) throw EGameError("member index out of range: " + IntToStr(i));
    return menber[i].get();
}

std::int32_t Tteam::lastmenber() const { return static_cast<std::int32_t>(menber.size()) - 1; }

std::unique_ptr<Tplayer> Tteam::delmenber(std::int32_t i) {
    getmenber(i);
    std::unique_ptr<Tplayer> p = std::move(menber[i]);
    p->team = 99;
    if (i != lastmenber()) menber[i] = std::move(menber.back());
    menber.pop_back();
    return p;
}

void Tteam::addmenber(std::unique_ptr<Tplayer> p) {
    if (!p) throw EGameError("no player to add");
    p->team = teamno;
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
    grid.SetColCount(17);
    grid.SetRowCount(static_cast<int>(menber.size()) + 1);
    grid.SetRowCommaText(0, ",Name,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,Value,Gol,Asi");
    const bool objects = drop.empty() || drop.back() != 0;
    for (int i = 0; i < static_cast<int>(menber.size()); ++i) {
        grid.SetRowCommaText(i + 1, "," + menber[i]->datatext() + "," + Format("%.3d", i));
        if (objects) grid.Objects(0, i + 1) = menber[i].get();
    }
    for (int c : drop) coldelete(grid, c);
    grid.SetColCount(17 - static_cast<int>(drop.size()));
}

void Tteam::gridtomenber(const TStringGrid& grid) {
    const int count = static_cast<int>(menber.size());
    if (grid.RowCount() < count + 1) throw EGameError("member table is shorter than the member list");
    std::unordered_map<const TObject*, int> index;
    for (int i = 0; i < count; ++i) index[menber[i].get()] = i;
    std::vector<int> order;
    std::vector<bool> taken(count, false);
    for (int r = 1; r <= count; ++r) {
        auto it = index.find(grid.Objects(0, r));
        if (it == index.end() || taken[it->second])
            throw EGameError("member table does not hold the club's members");
        taken[it->second] = true;
        order.push_back(it->second);
    }
    Tplayerlist reordered;
    for (int i : order) reordered.push_back(std::move(menber[i]));
    menber = std::move(reordered);
}

void Tteam::posconvert(TPoint& point, std::int32_t index, bool toscreen) {
    if (index < 0 || index > 10) throw EGameError("formation index out of range: " + IntToStr(index));
    if (toscreen)
        point = {pos[index].x - 6, pos[index].y - 6};
    else
        pos[index] = {point.x + 6, point.y + 6};
}
