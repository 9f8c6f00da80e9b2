#include "model/Usnapshot.h"

#include <algorithm>
#include <set>
#include <utility>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "model/Ustate.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"

namespace {

const std::string tmpfolder = "data/tmp/";

std::map<std::string, std::string> readtmpfiles() {
    std::map<std::string, std::string> files;
    for (const TSearchRec& f : FindFiles(tmpfolder + "*")) files.emplace(f.Name, ReadWholeFile(tmpfolder + f.Name));
    return files;
}

bool gamerunning() {
    const bool anyclub = std::any_of(teams.begin(), teams.end(), [](const auto& t) { return t != nullptr; });
    const bool allclubs = std::all_of(teams.begin(), teams.end(), [](const auto& t) { return t != nullptr; });
    if (!leaguekanri && !anyclub && !leagues[0] && !leagues[1]) return false;
    if (!leaguekanri || !allclubs) throw EGameError("ゲームの状態が揃っていないため、元に戻せる形で保存できません");
    return true;
}

}  // namespace

Tgamesnapshot::Tgamesnapshot() {
    if (trade) throw EGameError("移籍市場が開いている間は、ゲームの状態を保存できません");
    if (gamerunning()) image_ = savefileimage(teams, *leaguekanri, leagues, {});
    seed_ = RandSeed();
    seedings_ = RandSeedings();
    tmpfiles_ = readtmpfiles();
}

void Tgamesnapshot::restore() const {
    trade.reset();
    if (image_) {
        // The clubs are read before the season manager, with the division lists in force:
        // the manager of the snapshot goes first, so every player reads as he was taken.
        Tsavegame lists = readsavefile(*image_);
        leaguekanri = std::move(lists.leaguekanri);
        takeovergame(readsavefile(*image_));
    } else {
        for (auto& l : leagues) l.reset();
        for (auto& t : teams) t.reset();
        leaguekanri.reset();
    }
    SetRandSeed(seed_);
    SetRandSeedings(seedings_);

    std::set<std::string> now;
    for (const TSearchRec& f : FindFiles(tmpfolder + "*")) now.insert(f.Name);
    for (const std::string& name : now)
        if (!tmpfiles_.count(name)) DeleteFile(tmpfolder + name);
    for (const auto& [name, bytes] : tmpfiles_) {
        const std::string path = tmpfolder + name;
        if (now.count(name) && ReadWholeFile(path) == bytes) continue;
        AtomicWriteFile(path, bytes);
    }
}
