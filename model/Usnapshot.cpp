#include "model/Usnapshot.h"

#include <algorithm>
#include <cerrno>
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

bool gamerunning() {
    const bool anyclub = std::any_of(teams.begin(), teams.end(), [](const auto& t) { return t != nullptr; });
    const bool allclubs = std::all_of(teams.begin(), teams.end(), [](const auto& t) { return t != nullptr; });
    if (!leaguekanri && !anyclub && !leagues[0] && !leagues[1]) return false;
    if (!leaguekanri || !allclubs) throw EGameError("ゲームの状態が揃っていないため、元に戻せる形で保存できません");
    return true;
}

// Every player of the clubs in the image's order: members, youth, injured of each club.
template <class F>
void eachplayer(const Tteamarray& clubs, F f) {
    for (const auto& club : clubs)
        for (const Tplayerlist* list : {&club->menber, &club->youth, &club->injured})
            for (const auto& p : *list) f(*p);
}

// The save image read back with the division lists in force when it was taken: the
// manager of the image goes first, then the clubs are read under it. Reading makes
// players, which draws random numbers; the caller puts the generator back.
Tsavegame readimage(const std::string& image) {
    Tsavegame lists = readsavefile(image);
    std::unique_ptr<Tleaguekanri> now = std::move(leaguekanri);
    leaguekanri = std::move(lists.leaguekanri);
    try {
        Tsavegame game = readsavefile(image);
        leaguekanri = std::move(now);
        return game;
    } catch (...) {
        leaguekanri = std::move(now);
        throw;
    }
}

}  // namespace

Tgamesnapshot::Tgamesnapshot() {
    if (trade) throw EGameError("移籍市場が開いている間は、ゲームの状態を保存できません");
    seed_ = RandSeed();
    seedings_ = RandSeedings();
    if (gamerunning()) {
        image_ = savefileimage(teams, *leaguekanri, leagues, {});
        // Read back now, while nothing has changed: a state that does not come back whole
        // refuses the step here.
        try {
            const Tsavegame back = readsavefile(*image_);
            SetRandSeed(seed_);
            if (savefileimage(back.teams, *back.leaguekanri, back.leagues, {}) != *image_)
                throw EGameError("保存の形で読み直すと元と同じになりません");
        } catch (const EGameError& e) {
            SetRandSeed(seed_);
            throw EGameError(std::string("ゲームの状態を元に戻せる形で保存できないため、始めませんでした：") +
                             e.what());
        }
        eachplayer(teams, [this](const Tplayer& p) { pending_.push_back({p.formchange, p.formbound}); });
    }
    // Without a data folder there are no working files to keep.
    if (!DirectoryExists("data")) return;
    keep_ = MakeUniqueFolder("data/.tmpkeep");
    try {
        for (const TSearchRec& f : FindFiles(tmpfolder + "*")) {
            if (!LinkFile(tmpfolder + f.Name, keep_ + "/" + f.Name))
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
        if (image_) {
            Tsavegame game = readimage(*image_);
            auto pending = pending_.begin();
            eachplayer(game.teams, [&](Tplayer& p) {
                if (pending == pending_.end()) return;
                p.formchange = pending->formchange;
                p.formbound = pending->formbound;
                ++pending;
            });
            takeovergame(std::move(game));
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
        if (!FileExists(kept) && !LinkFile(path, kept)) lost_.insert(name);
    }
    return failed;
}

void Tgamesnapshot::restore() const {
    const std::string failed = putback();
    if (!failed.empty()) throw EGameError(failed);
}
