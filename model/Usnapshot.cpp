#include "model/Usnapshot.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"

namespace {

const std::string tmpfolder = "data/tmp/";
const std::string keepprefix = "data/.tmpkeep";

// A second name for a working file; where the file system has no hard links, a copy
// (which needs space, so a full disk then refuses the step before it starts).
bool keepname(const std::string& from, const std::string& to) {
    if (LinkFile(from, to)) return true;
    const int e = errno;
    if (e != EPERM && e != EOPNOTSUPP && e != EXDEV && e != EMLINK) return false;
    return CopyFile(from, to);
}

bool gamerunning() {
    const bool anyclub = std::any_of(teams.begin(), teams.end(), [](const auto& t) { return t != nullptr; });
    const bool allclubs = std::all_of(teams.begin(), teams.end(), [](const auto& t) { return t != nullptr; });
    if (!leaguekanri && !anyclub && !leagues[0] && !leagues[1]) return false;
    if (!leaguekanri || !allclubs) throw EGameError("ゲームの状態が揃っていないため、元に戻せる形で保存できません");
    return true;
}

// Every plain field by the fields' own copy; the players by theirs. The scratch tables
// `work` and `picktable` are no club state, and the background matches of a division
// belong to the runner that made them (no step is taken while they run).
std::unique_ptr<Tteam> copyclub(const Tteam& t) {
    auto c = std::make_unique<Tteam>(t.teamno);
    static_cast<Tteamfields&>(*c) = t;
    for (const auto& [to, from] : {std::pair{&c->menber, &t.menber}, std::pair{&c->youth, &t.youth},
                                   std::pair{&c->injured, &t.injured}})
        for (const auto& p : *from) to->push_back(std::make_unique<Tplayer>(*p));
    return c;
}

std::unique_ptr<Tleague> copydivision(const Tleague& l) {
    std::array<std::int32_t, leagueslots> clubs{};
    for (int s = 0; s < leagueslots; ++s) clubs[s] = l.table[s][tcteam];
    auto c = std::make_unique<Tleague>(clubs, l.division);
    static_cast<Tleaguefields&>(*c) = l;
    return c;
}

// Copies of the game into `teams`, `leagues` and `leaguekanri`, or from them.
void copygame(const std::array<std::unique_ptr<Tteam>, teamcount>& fromteams,
              const std::array<std::unique_ptr<Tleague>, 2>& fromleagues, const Tleaguekanri& fromkanri,
              std::array<std::unique_ptr<Tteam>, teamcount>& toteams, std::array<std::unique_ptr<Tleague>, 2>& toleagues,
              std::unique_ptr<Tleaguekanri>& tokanri) {
    std::array<std::unique_ptr<Tteam>, teamcount> clubs;
    for (int c = 0; c < teamcount; ++c) clubs[c] = copyclub(*fromteams[c]);
    auto kanri = std::make_unique<Tleaguekanri>(fromkanri);
    for (auto& l : toleagues) l.reset();
    toteams = std::move(clubs);
    // A new division reads its clubs' names from `teams`, which hold either the clubs the
    // copies were made from or the copies themselves; its own names are then copied.
    for (int d = 0; d < 2; ++d)
        if (fromleagues[d]) toleagues[d] = copydivision(*fromleagues[d]);
    tokanri = std::move(kanri);
}

}  // namespace

Tgamesnapshot::Tgamesnapshot() {
    if (trade) throw EGameError("移籍市場が開いている間は、ゲームの状態を保存できません");
    seed_ = RandSeed();
    seedings_ = RandSeedings();
    running_ = gamerunning();
    if (running_) copygame(teams, leagues, *leaguekanri, teams_, leagues_, leaguekanri_);
    // Without a data folder there are no working files to keep.
    if (!DirectoryExists("data")) return;
    keep_ = MakeUniqueFolder(keepprefix);
    try {
        for (const TSearchRec& f : FindFiles(tmpfolder + "*")) {
            if (!keepname(tmpfolder + f.Name, keep_ + "/" + f.Name))
                throw EGameError(FileErrorText(tmpfolder + f.Name, "を控えられません", errno));
            kept_.insert(f.Name);
        }
    } catch (...) {
        RemoveFolder(keep_);
        throw;
    }
}

Tgamesnapshot::~Tgamesnapshot() {
    // Only second names go: a failure once more is tried again, and what still stays holds
    // no game and takes no space of its own.
    if (!keep_.empty() && !RemoveFolder(keep_)) RemoveFolder(keep_);
}

std::string Tgamesnapshot::putback() const noexcept {
    std::string failed;
    const auto fail = [&failed](const std::string& why) {
        if (failed.empty()) failed = why;
    };
    try {
        trade.reset();
        if (running_) {
            copygame(teams_, leagues_, *leaguekanri_, teams, leagues, leaguekanri);
        } else {
            for (auto& l : leagues) l.reset();
            for (auto& t : teams) t.reset();
            leaguekanri.reset();
        }
    } catch (const std::exception& e) {
        fail(e.what());
    }
    SetRandSeed(seed_);
    SetRandSeedings(seedings_);

    if (keep_.empty()) return failed;
    try {
        for (const TSearchRec& f : FindFiles(tmpfolder + "*"))
            if (!kept_.count(f.Name) && !DeleteFile(tmpfolder + f.Name))
                fail(FileErrorText(tmpfolder + f.Name, "を消せません", errno));
    } catch (const std::exception& e) {
        fail(e.what());
    }
    for (const std::string& name : kept_) {
        const std::string path = tmpfolder + name, kept = keep_ + "/" + name;
        if (lost_.count(name)) {
            fail(path + " を元に戻せません（控えがもうありません）");
            continue;
        }
        // A rename needs no space; the kept name is made again for a later put-back. A file
        // the step left alone is the kept one itself, and the rename leaves both names.
        if (!RenameFile(kept, path)) {
            fail(FileErrorText(path, "を元に戻せません", errno));
            continue;
        }
        if (!FileExists(kept) && !keepname(path, kept)) lost_.insert(name);
    }
    return failed;
}

void Tgamesnapshot::restore() const {
    const std::string failed = putback();
    if (!failed.empty()) throw EGameError(failed);
}

int RemoveSnapshotLeftovers() {
    int removed = 0;
    // The names MakeUniqueFolder gives: the prefix and six characters.
    for (const TSearchRec& e : FindEntries(keepprefix + "??????"))
        if (DirectoryExists("data/" + e.Name) && RemoveFolder("data/" + e.Name)) ++removed;
    return removed;
}
