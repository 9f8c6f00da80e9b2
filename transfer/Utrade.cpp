#include "transfer/Utrade.h"

#include <algorithm>
#include <map>
#include <utility>

#include "model/Ufunction.h"
#include "model/Uleague.h"
#include "platform/core/CommaText.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"
#include "platform/core/TStringList.h"

namespace {

Tteam& club(std::int32_t c) {
    if (c < 0 || c >= teamcount || !teams[c]) throw EProgramError("no club " + IntToStr(c));
    return *teams[c];
}

std::string clubname(std::int32_t c) { return c == freeagentclub ? std::string(freeagentname) : club(c).name; }

// The player row items, taken from the fields so that no name can move a column.
std::vector<std::string> playeritems(const Tplayer& p) {
    std::vector<std::string> items{p.name, IntToStr(p.age), IntToStr(p.atktype)};
    for (std::int32_t a : p.ability) items.push_back(IntToStr(a));
    for (std::int32_t v : {p.leg, p.value, p.goals, p.asists, p.condition()}) items.push_back(IntToStr(v));
    return items;
}

std::vector<std::string> marketitems(std::int32_t c, std::int32_t index, const Tplayer& p) {
    std::vector<std::string> items{clubname(c)};
    for (auto& s : playeritems(p)) items.push_back(std::move(s));
    items.push_back(Format("%.2d", c));
    items.push_back(Format("%.3d", index));
    return items;
}

// As a row set from comma text: every cell cleared, then the items from column 0, an
// empty item as " ", items past the last column dropped.
void setrowcells(TStringGrid& grid, int row, const std::vector<std::string>& items) {
    for (int c = 0; c < grid.ColCount(); ++c) {
        grid.Objects(c, row) = nullptr;
        grid.Cells(c, row) = c < static_cast<int>(items.size()) ? (items[c].empty() ? " " : items[c]) : "";
    }
}

void appendrow(TStringGrid& grid, const std::vector<std::string>& items) {
    grid.SetRowCount(grid.RowCount() + 1);
    setrowcells(grid, grid.RowCount() - 1, items);
}

std::vector<std::string> splitat(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        std::size_t at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

std::string joinwith(const std::vector<std::string>& parts, char sep) {
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) s += (i ? std::string(1, sep) : "") + parts[i];
    return s;
}

// The seven need types: the abilities summed, the line-up index measured, the position
// type that index must hold (-1: any), and the age term for veterans.
struct Tneedtype {
    std::vector<int> abilities;
    int index;
    int requiredtype;
    int veteranterm;
};
const std::array<Tneedtype, 7> needtypes{{
    {{0, 2}, 0, 0, -15},
    {{1}, 5, -1, -8},
    {{3}, 8, 6, -8},
    {{0}, 2, -1, -8},
    {{4, 6}, 6, -1, -15},
    {{0, 1, 5}, 1, -1, -20},
    {{0, 1, 2, 3, 4}, 7, -1, -40},
}};

std::int32_t abilitysum(const Tplayer& p, const Tneedtype& t) {
    std::int32_t s = 0;
    for (int a : t.abilities) s += p.getability(a);
    return s;
}

// The search score: the ability sum plus count × (30 − age) div 2 while the player is less
// than five years past his peak, the fixed veteran term after.
std::int32_t searchscore(const Tplayer& p, const Tneedtype& t) {
    const std::int32_t n = static_cast<std::int32_t>(t.abilities.size());
    const std::int32_t ageterm = p.age - p.peakage < 5 ? n * (30 - p.age) / 2 : t.veteranterm;
    return abilitysum(p, t) + ageterm;
}

// One move entry "tt,ppp,vvvvvv,k,cc" taken apart.
struct Tmove {
    Tofferkey key;
    std::int32_t price = 0;
    std::int32_t priority = 0;
    std::int32_t buyer = 0;
};
Tmove parsemove(const std::string& e) {
    if (e.size() != 18 || e[13] != ',' || e[15] != ',') throw EProgramError("bad move entry '" + e + "'");
    Tmove m;
    m.key = parseofferkey(e.substr(0, 6));
    m.price = StrToInt(e.substr(7, 6));
    m.priority = StrToInt(e.substr(14, 1));
    m.buyer = StrToInt(e.substr(16, 2));
    club(m.buyer);
    return m;
}

// Settlement, sheet and view read the price at fixed places: six digits it must stay.
std::string pricetext(std::int32_t price) {
    if (price < 0 || price > 999999) throw EProgramError("price out of range: " + IntToStr(price));
    return Format("%.6d", price);
}

void setupview(TStringGrid& grid, int cols, int rows, const char* header) {
    grid.SetColCount(cols);
    grid.SetRowCount(rows);
    grid.SetWidth(340);
    grid.SetDefaultColWidth(80);
    grid.SetColWidths(2, 50);
    grid.SetColWidths(3, 30);
    grid.SetRowCommaText(0, header);
}

}  // namespace

Tofferkey parseofferkey(const std::string& key) {
    auto bad = [&] { return EProgramError("bad player key '" + key + "'"); };
    if (key.size() != 6 || key[2] != ',') throw bad();
    for (int i : {0, 1, 3, 4, 5})
        if (key[i] < '0' || key[i] > '9') throw bad();
    Tofferkey k{StrToInt(key.substr(0, 2)), StrToInt(key.substr(3, 3))};
    if (k.club != freeagentclub && k.club >= teamcount) throw bad();
    return k;
}

std::string offerkey(std::int32_t club, std::int32_t index) {
    return Format("%.2d", club) + "," + Format("%.3d", index);
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

namespace {
std::uint64_t lastserial = 0;
}

Ttrade::Ttrade() : serial(++lastserial) {
    freeplayer.resize(32);
    for (int j = 0; j < 10; ++j) {
        freeplayer[j] = std::make_unique<Tplayer>(15 + Random(20), 1, freeagentclub);
        freeplayer[j + 10] = std::make_unique<Tplayer>(20 + Random(25), j % 2 == 0 ? 2 : 3, freeagentclub);
        freeplayer[j + 20] = std::make_unique<Tplayer>(20 + Random(25), j % 2 == 0 ? 4 : 5, freeagentclub);
    }
    for (int j = 30; j < 32; ++j) {
        const std::int32_t origin = Random(8) % 5 + 1;
        freeplayer[j] = std::make_unique<Tplayer>(Random(50), origin, freeagentclub);
    }
    for (auto& p : freeplayer) p->age = 25 + Random(8);
    // The working copy is made anew for every window: a damaged header is named as itself.
    TStringList header;
    header.LoadFromFile(tradeheader);
    if (!CopyFile(tradeheader, tradefilename))
        throw EGameError(std::string(tradeheader) + " を " + tradefilename + " に写せません");
}

Ttrade::~Ttrade() = default;

// ---------------------------------------------------------------------------
// Market table, candidates and needs
// ---------------------------------------------------------------------------

void Ttrade::tlistmake() {
    nowteam = 0;
    tlist = std::make_unique<TStringGrid>(marketcols, 1);
    for (std::int32_t c = 0; c < teamcount; ++c) {
        const Tteam& t = club(c);
        for (std::int32_t k = 0; k <= t.lastmenber(); ++k) appendrow(*tlist, marketitems(c, k, *t.getmenber(k)));
    }
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(freeplayer.size()); ++i)
        appendrow(*tlist, marketitems(freeagentclub, i, *freeplayer[i]));
}

void Ttrade::tlistcopy(TStringGrid& grid) const {
    if (!tlist) throw EProgramError("the market table of this week is not made");
    const std::int32_t money = club(nowteam).money;
    grid.SetRowCount(1);
    grid.SetColCount(tlist->ColCount());
    for (int r = 1; r < tlist->RowCount(); ++r) {
        if (StrToInt(tlist->Cells(mcclub, r)) == nowteam) continue;
        if (StrToInt(tlist->Cells(mcvalue, r)) > money) continue;
        grid.SetRowCount(grid.RowCount() + 1);
        for (int c = 0; c < tlist->ColCount(); ++c) {
            grid.Cells(c, grid.RowCount() - 1) = tlist->Cells(c, r);
            grid.Objects(c, grid.RowCount() - 1) = nullptr;
        }
    }
}

Tneeds Ttrade::weakpoint() const {
    const Tteam& t = club(nowteam);
    std::vector<std::int32_t> keys;
    for (std::int32_t type = 0; type < 7; ++type) {
        const Tneedtype& nt = needtypes[type];
        const Tplayer& p = *t.getmenber(nt.index);
        const std::int32_t m = nt.requiredtype < 0 || p.atktype == nt.requiredtype ? abilitysum(p, nt) : 0;
        const std::int32_t s = m * 7 / static_cast<std::int32_t>(nt.abilities.size());
        keys.push_back(s * 10 + type);
    }
    std::sort(keys.begin(), keys.end());
    const std::int32_t e0 = keys[0], e1 = keys[1], e2 = keys[2];
    std::array<std::int32_t, 3> chosen{e0, e1, e2};
    if (e0 / 10 == 0 || e1 - e0 > 350)
        chosen = {e0, e0, e0};
    else if (e2 - e1 > 350)
        chosen = {e0, e1, e0};
    Tneeds needs;
    for (int i = 0; i < 3; ++i) {
        const std::int32_t type = chosen[i] % 10;
        const std::int32_t n = static_cast<std::int32_t>(needtypes[type].abilities.size());
        needs[i] = {type, chosen[i] / 10 * n / 7};
    }
    return needs;
}

void Ttrade::bestcheck(std::int32_t score, std::int32_t row) {
    if (score < bestpoint) return;
    const std::int32_t value = StrToInt(buylist->Cells(mcvalue, row));
    if (score == bestpoint && value >= bestmoney) return;
    const std::string key = buylist->Cells(mcclub, row) + "," + buylist->Cells(mcindex, row);
    if (offerlist[nowteam].IndexOf(key) >= 0) return;
    bestpoint = score;
    bestmoney = value;
    bestplayer = key;
}

void Ttrade::search(std::int32_t type) {
    if (type < 0 || type > 6) throw EProgramError("no search type " + IntToStr(type));
    if (!buylist) throw EProgramError("no candidate table");
    TStringGrid& g = *buylist;
    switch (type) {
        case 0: colsort(g, mcat, true); break;
        case 1:
            colsort(g, mcat, true);
            colsortover(g, 3, mcat, true);
            break;
        case 2: colsort(g, mcat, false); break;
        case 4:
        case 6: colsortover(g, 3, mcat, false); break;
        case 5: colsortover(g, 3, mcat, true); break;
        default: break;
    }
    auto walks = [type](std::int32_t at) {
        switch (type) {
            case 0: return at == 0;
            case 1:
            case 5: return at <= 3;
            case 2: return at == 6;
            case 4:
            case 6: return at >= 4;
            default: return true;
        }
    };
    for (int r = 1; r < g.RowCount(); ++r) {
        const std::int32_t at = StrToInt(g.Cells(mcat, r));
        if (!walks(at)) break;
        if (type == 5 && at == 0) continue;
        const Tplayer& p = *keyplayer({StrToInt(g.Cells(mcclub, r)), StrToInt(g.Cells(mcindex, r))});
        bestcheck(searchscore(p, needtypes[type]), r);
    }
}

void Ttrade::offermake() {
    const Tneeds needs = weakpoint();
    const std::int32_t n = nowteam;
    buylist = std::make_unique<TStringGrid>(marketcols, 1);
    tlistcopy(*buylist);
    for (const Tneed& need : needs) {
        bestpoint = need.threshold;
        bestmoney = club(n).money;
        bestplayer.clear();
        if (buylist->RowCount() > 1) search(need.type);
        if (!bestplayer.empty()) offerlist[n].Add(bestplayer);
    }
    buylist.reset();
}

void Ttrade::recommend(TStringGrid& grid) {
    nowteam = 0;
    buylist = std::make_unique<TStringGrid>(marketcols, 1);
    tlistcopy(*buylist);
    if (buylist->RowCount() > 1)
        for (std::int32_t type = 0; type < 7; ++type) {
            bestplayer.clear();
            bestpoint = 0;
            bestmoney = club(0).money;
            search(type);
            if (!bestplayer.empty()) offerlist[0].Add(bestplayer);
        }
    buylist.reset();
    for (int i = 0; i < offerlist[0].Count(); ++i) {
        const Tofferkey k = parseofferkey(offerlist[0][i]);
        appendrow(grid, marketitems(k.club, k.index, *keyplayer(k)));
    }
    offerlist[0].Clear();
}

// ---------------------------------------------------------------------------
// Offers, decisions and settlement
// ---------------------------------------------------------------------------

void Ttrade::offerlistmake(TStringGrid& grid) {
    // Every key is checked before the week's market table is given up.
    TStringList scratch;
    for (std::int32_t c = 0; c < teamcount; ++c)
        for (int i = 0; i < offerlist[c].Count(); ++i) {
            keyplayer(parseofferkey(offerlist[c][i]));
            scratch.Add(offerlist[c][i] + "," + IntToStr(i + 1) + "," + Format("%.2d", c));
        }
    scratch.Sort();
    tlist.reset();
    offerall = std::make_unique<TStringList>();

    setupview(grid, offercols, scratch.Count() + 1, "所属チーム,選手名,金額,,オファー");
    for (int i = 0; i < scratch.Count(); ++i) {
        const std::string& item = scratch[i];  // tt,ppp,k,cc
        const std::string tt = item.substr(0, 2), ppp = item.substr(3, 3), k = item.substr(7, 1),
                          cc = item.substr(9, 2);
        const int row = i + 1;
        setrowcells(grid, row, {"", "", "", "←", "", tt, ppp, k, cc});
        if (row == 1 || grid.Cells(occlub, row - 1) != tt || grid.Cells(ocindex, row - 1) != ppp) {
            const Tofferkey key = parseofferkey(item.substr(0, 6));
            const Tplayer& p = *keyplayer(key);
            grid.Cells(ocowner, row) = clubname(key.club);
            grid.Cells(ocname, row) = p.name;
            grid.Cells(ocprice, row) = IntToStr(p.value);
            offerall->Add(item.substr(0, 7) + pricetext(p.value));
        }
        grid.Cells(ocorder, row) = "←" + k;
        grid.Cells(ocbidder, row) = clubname(StrToInt(cc));
        offerall->Strings(offerall->Count() - 1) += "/" + k + "," + cc;
    }
}

void Ttrade::offerjudge() {
    if (!offerall) throw EProgramError("no offers collected this week");
    for (int i = 0; i < offerall->Count(); ++i) {
        const Tofferkey key = parseofferkey(offerall->Strings(i).substr(0, 6));
        nowteam = key.club;
        if (key.club == 0) {
            if (answersheet) answersheet(key.index, i);
        } else if (key.club != freeagentclub) {
            refusecheck(key.index, i);
        }
    }
}

void Ttrade::refusecheck(std::int32_t m, std::int32_t i) {
    const Tteam& n = club(nowteam);
    const Tplayer& p = *n.getmenber(m);
    if (p.value <= 150) return;
    bool refused;
    if (n.money >= 800) {
        refused = m == 0 || m == 3 || m == 4 || m == 8 || m == 9 ? p.age - p.peakage < 2 : p.age <= 22;
    } else if (n.money * 3 / 4 > p.value) {
        refused = false;
    } else if (m >= 11) {
        refused = p.age <= 22;
    } else {
        TStringGrid g(coachcols, coachteachrow + 1);
        n.coachgrid(g);
        refused = false;
        for (int a = 0; a < abilitycount; ++a)
            if (p.getability(a) >= StrToInt(g.Cells(ccspeed + a, coachteachrow))) refused = true;
    }
    if (refused) refuse(i);
}

void Ttrade::refuse(std::int32_t i) {
    // A sheet answered after the week's moves: the table is gone, nothing may change.
    if (!offerall || i < 0 || i >= offerall->Count()) return;
    const std::int32_t r = Random(101);
    std::string& e = offerall->Strings(i);
    Tplayer& p = *keyplayer(parseofferkey(e.substr(0, 6)));
    if (p.value == 0) return;
    if (p.motivation != r) {
        const std::int32_t d = r - p.motivation;
        const std::int32_t sign = d > 0 ? 1 : -1;
        p.setmotivation(3 * sign * (std::abs(d) / 10 + 1));
    }
    e = e.substr(0, 7) + pricetext(MulInt(StrToInt(e.substr(7, 6)), 2)) + e.substr(13);
}

void Ttrade::refuse(std::int32_t i, std::int32_t forweek) {
    if (forweek == week) refuse(i);
}

bool Ttrade::pricechange(const std::string& key, const std::string& price) const {
    const auto n = TryStrToInt(price);
    if (!n || !offerall) return false;
    for (const std::string& e : offerall->Lines())
        if (e.compare(0, 6, key) == 0) return e.substr(7, 6) != Format("%.6d", *n);
    return false;
}

void Ttrade::moveround(std::int32_t r) {
    if (!offerall || !movelist) throw EProgramError("no offers to settle");
    const char digit = static_cast<char>('0' + r);
    for (int idx = offerall->Count() - 1; idx >= 0; --idx) {
        std::vector<std::string> offers = splitat(offerall->Strings(idx), '/');
        std::string part0 = offers.front();
        offers.erase(offers.begin());
        if (part0.size() > 13) part0 = part0.substr(part0.size() - 13);
        if (offers.empty()) throw EProgramError("offer entry without offers '" + offerall->Strings(idx) + "'");
        if (offers.front()[0] == digit) {
            const std::int32_t price = StrToInt(part0.substr(7, 6));
            for (int j = static_cast<int>(offers.size()) - 1; j >= 0; --j)
                if (offers[j][0] != digit || club(StrToInt(offers[j].substr(2, 2))).money < price)
                    offers.erase(offers.begin() + j);
        }
        if (offers.empty()) {
            offerall->Delete(idx);
            continue;
        }
        offerall->Strings(idx) = std::string(1, offers.front()[0]) + part0 + "/" + joinwith(offers, '/');
    }
    offerall->Sort();

    while (offerall->Count() > 0 && offerall->Strings(0)[0] <= digit) {
        const std::string e = offerall->Strings(0);
        std::int32_t price = StrToInt(e.substr(8, 6));
        std::vector<std::string> offers = splitat(e, '/');
        offers.erase(offers.begin());
        // A contested player costs 20 % more, rounded to the nearest unit (never a half).
        if (offers.size() > 1) price = AddInt(MulInt(price, 6), 2) / 5;
        const std::string& winner = offers[Random(static_cast<int>(offers.size()))];
        movelist->Add(e.substr(1, 7) + pricetext(price) + "," + winner);
        Tteam& buyer = club(StrToInt(winner.substr(2, 2)));
        buyer.money = SubInt(buyer.money, price);
        offerall->Delete(0);
    }
}

void Ttrade::movemake() {
    if (!offerall) throw EProgramError("no offers collected this week");
    tradefilecheck();
    movelist = std::make_unique<TStringList>();
    for (std::int32_t r = 1; r <= 3; ++r) moveround(r);
    for (auto& l : offerlist) l.Clear();
    offerall.reset();
}

void Ttrade::moveview(TStringGrid& grid) {
    if (!movelist || movelist->Count() == 0) {
        if (showmessage) showmessage(nomovesmessage);
        // The view keeps no offers (refusal marks and prices) to be sorted between weeks.
        setupview(grid, 7, 1, "Team,Name,Value,,Team");
        return;
    }
    TStringList file;
    file.LoadFromFile(tradefilename);
    setupview(grid, 7, movelist->Count() + 1, "Team,Name,Value,,Team");
    for (int i = 0; i < movelist->Count(); ++i) {
        const Tmove m = parsemove(movelist->Strings(i));
        const std::vector<std::string> items{clubname(m.key.club),       keyplayer(m.key)->name, IntToStr(m.price),
                                             "→" + IntToStr(m.priority), clubname(m.buyer),      IntToStr(m.key.club),
                                             IntToStr(m.buyer)};
        setrowcells(grid, i + 1, items);
        file.Add(JoinCommaText(items));
    }
    file.SaveToFile(tradefilename);
}

void Ttrade::moveexec() {
    if (!movelist || movelist->Count() == 0) {
        movelist.reset();
        return;
    }
    const std::int32_t season = leaguekanri ? leaguekanri->season : throw EProgramError("no season is set up");
    std::vector<Tmove> moves;
    for (const std::string& e : movelist->Lines()) moves.push_back(parsemove(e));

    // Every moved player joins his buyer first, while his seller still lists him, as the
    // line-up order of a club that both sells and buys depends on it: a removal moves the
    // club's last member, a newcomer perhaps, into the gap.
    std::map<Tteam*, std::vector<Tplayer*>> joining;
    for (const Tmove& m : moves) {
        Tplayer* p = keyplayer(m.key);
        p->careeropen(season, m.buyer, IntToStr(m.price));
        p->setmotivation(100);
        // The buyer's same-type rule, counted over its list with the week's newcomers.
        Tteam& buyer = club(m.buyer);
        std::vector<Tplayer*> list;
        for (const auto& q : buyer.menber) list.push_back(q.get());
        for (Tplayer* q : joining[&buyer]) list.push_back(q);
        if (std::count_if(list.begin(), list.end(), [&](const Tplayer* q) { return q->atktype == p->atktype; }) >= 4)
            for (Tplayer* q : list)
                if (q->atktype == p->atktype) q->setmotivation(-10);
        // He is the buyer's from now on: a later newcomer's same-type rule, at this club or
        // at the seller that still lists him, values him at his new club.
        p->team = m.buyer;
        joining[&buyer].push_back(p);
    }
    for (const Tmove& m : moves) {
        std::unique_ptr<Tplayer>& slot = m.key.club == freeagentclub ? freeplayer[m.key.index]
                                                                     : club(m.key.club).menber[m.key.index];
        club(m.buyer).menber.push_back(std::move(slot));
    }

    // Highest index first per seller, so each removal leaves the pending indexes in place.
    movelist->Sort();
    for (int j = movelist->Count() - 1; j >= 0; --j) {
        const Tmove m = parsemove(movelist->Strings(j));
        Tplayerlist& list = m.key.club == freeagentclub ? freeplayer : club(m.key.club).menber;
        if (m.key.index != static_cast<std::int32_t>(list.size()) - 1) list[m.key.index] = std::move(list.back());
        list.pop_back();
        if (m.key.club != freeagentclub) {
            Tteam& seller = club(m.key.club);
            seller.money = AddInt(seller.money, m.price);
        }
    }
    movelist.reset();

    for (std::int32_t c = 0; c < teamcount; ++c) {
        Tteam& t = club(c);
        while (t.menber.size() < 11) {
            if (t.youth.empty()) t.makeyouth();
            TStringGrid g;
            t.youthgrid(g);
            colsort(g, ycsum, false);
            const bool lastone = g.RowCount() <= 2;
            t.youthup(StrToInt(g.Cells(ycindex, 1)));
            if (lastone) t.makeyouth();
        }
    }
}

// ---------------------------------------------------------------------------
// The player's own offers
// ---------------------------------------------------------------------------

bool Ttrade::offeradd(const std::string& key) {
    parseofferkey(key);
    TStringList& own = offerlist[0];
    if (own.IndexOf(key) >= 0) return false;
    while (own.Count() >= 3) own.Delete(own.Count() - 1);
    own.Add(key);
    return true;
}

bool Ttrade::offerdel(const std::string& key) {
    TStringList& own = offerlist[0];
    const int at = own.IndexOf(key);
    if (at < 0) return false;
    own.Delete(at);
    return true;
}

void Ttrade::offerswap(std::int32_t a, std::int32_t b) {
    TStringList& own = offerlist[0];
    if (a < 0 || b < 0 || a >= own.Count() || b >= own.Count())
        throw EProgramError("no offer at " + IntToStr(a) + " or " + IntToStr(b));
    std::swap(own.Strings(a), own.Strings(b));
}

// ---------------------------------------------------------------------------
// Free-agent pool and keys
// ---------------------------------------------------------------------------

Tplayer* Ttrade::freeget(std::int32_t i) const {
    if (i < 0 || i >= static_cast<std::int32_t>(freeplayer.size()))
        throw EProgramError("free agent index out of range: " + IntToStr(i));
    return freeplayer[i].get();
}

void Ttrade::freeadd(std::unique_ptr<Tplayer> p) {
    if (!p) throw EProgramError("no player to add");
    freeplayer.push_back(std::move(p));
}

Tplayer* Ttrade::keyplayer(const Tofferkey& key) const {
    return key.club == freeagentclub ? freeget(key.index) : club(key.club).getmenber(key.index);
}

void tradefilecheck(const std::string& path) {
    TStringList file;
    file.LoadFromFile(path);
    file.SaveToFile(path);
}
