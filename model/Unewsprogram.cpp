#include "model/Unewsprogram.h"

#include "model/Uleague.h"
#include "model/Unews.h"
#include "model/Unewsstep.h"
#include "model/Uplayer.h"
#include "model/Usnapshot.h"
#include "model/Ustate.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/TStringList.h"

namespace {

Tleague& division(std::int32_t d) {
    if (d < 1 || d > 2 || !leagues[d - 1]) throw EProgramError("no season is running");
    return *leagues[d - 1];
}

bool lastmatchday() { return division(1).day == leaguedays - 1; }

// The scorer lists of a matchday, "data/tmp/" + division + fixture + side, and the name
// each is put aside under at the end of the programme.
std::vector<std::string> scorerlists() {
    std::vector<std::string> paths;
    for (std::int32_t d = 1; d <= 2; ++d)
        for (int i = 0; i < dayfixtures; ++i)
            for (int j = 0; j < 2; ++j) paths.push_back("data/tmp/" + IntToStr(d) + IntToStr(i) + IntToStr(j));
    return paths;
}
std::string aside(const std::string& path) { return path + "~"; }

// The trim works on a copy, which replaces the list only when the step went through.
Tranking rankingstep(std::int32_t d, bool goals, bool prizes) {
    Tleague& league = division(d);
    TStringList& list = goals ? league.goalranklist : league.asistranklist;
    TStringList trimmed = list;
    Tranking page;
    page.table.SetColCount(5);
    garankmake(page.table, trimmed);
    if (prizes) page.titles = allornothing([&] { return gaking(page.table, goals ? "得点" : "アシスト", d); });
    list = std::move(trimmed);
    return page;
}

}  // namespace

void newsopening() {
    if (lastmatchday()) return;
    for (std::int32_t d = 1; d <= 2; ++d)
        for (const bool goals : {true, false}) rankingstep(d, goals, false);
}

void newsresults(std::int32_t d) { division(d).rankcalc(); }

Tranking newsranking(std::int32_t d, bool goals, bool programme) {
    return rankingstep(d, goals, programme && lastmatchday());
}

void newsseasonstart() {
    if (!leaguekanri) throw EProgramError("no season is set up");
    if (leagues[0] || leagues[1]) throw EProgramError("a season is already running");
    allornothing([] { leaguekanri->seasonstart(); });
}

void youthpromote(std::int32_t index) {
    Tteam& mine = clubof(0);
    if (index < 0 || index >= static_cast<std::int32_t>(mine.youth.size()))
        throw EGameError(Format("no youth player %d", index));
    allornothing([&] { clubof(0).youthup(index); });
}

Tdoctorpage newsdoctors(const std::string& path) {
    Tdoctorpage page;
    page.lines = doctorlines(path);
    for (std::size_t k = 1; k < page.lines.size(); ++k) page.prices.push_back(doctorprice(page.lines[k]));
    hiredoctors(page.prices);
    page.offered = doctoroffer(page.prices, clubof(0).money);
    return page;
}

void newsend(const std::optional<Tdoctorhire>& doctor) {
    // Put back by hand rather than by a snapshot, as the step changes little: the doctor is
    // paid first (nothing changes when that is refused), the lists are renamed aside, which
    // needs no space, and only removed once every one of them is aside; a list that cannot
    // be renamed puts the others and the doctor back.
    std::int32_t level = 0, money = 0;
    if (doctor) {
        const Tteam& mine = clubof(0);
        level = mine.doctor;
        money = mine.money;
        decidedoctor(0, doctor->row, doctor->price);
    }
    std::vector<std::string> moved;
    for (const std::string& path : scorerlists()) {
        if (!FileExists(path)) continue;  // an absent list is no fault
        if (!RenameFile(path, aside(path))) {
            for (const std::string& p : moved) RenameFile(aside(p), p);
            if (doctor) {
                teams[0]->doctor = level;
                teams[0]->money = money;
            }
            throw EGameError(path + " を削除できません");
        }
        moved.push_back(path);
    }
    // The step is done once every list is aside: a name a failed delete leaves holds no
    // list any more (the next end renames over it, the next start removes it), so it does
    // not fail the step.
    for (const std::string& p : moved) DeleteFile(aside(p));
}

int RemoveNewsLeftovers() {
    int removed = 0;
    for (const std::string& path : scorerlists())
        if (FileExists(aside(path)) && DeleteFile(aside(path))) ++removed;
    return removed;
}
