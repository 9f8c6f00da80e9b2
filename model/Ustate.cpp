/*
 * Holds the globals shared by the model and the hooks that freegamestate runs before freeing them.
 * clubof checks a club number against both the array bounds and an empty slot before returning it.
 */
#include "model/Ustate.h"

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "platform/core/Error.h"
#include "platform/core/Numeric.h"

#include <algorithm>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/Numeric.h"

std::array<std::unique_ptr<Tteam>, teamcount> teams;
std::array<std::unique_ptr<Tleague>, 2> leagues;
std::unique_ptr<Tleaguekanri> leaguekanri;
Ttradeptr trade;

namespace {
// Built on first call, so a hook added while another file is still being statically initialised
// finds the list ready.
std::vector<void (*)()>& hooks() {
    static std::vector<void (*)()> list;
    return list;
}
}  // namespace

Tteam& clubof(std::int32_t c) {
    if (c < 0 || c >= teamcount || !teams[c]) throw EGameError("クラブ " + IntToStr(c) + " がありません");
    return *teams[c];
}

void addgamestatehook(void (*hook)()) {
    auto& list = hooks();
    // A null hook is ignored, and a hook already in the list is not added again.
    if (hook && std::find(list.begin(), list.end(), hook) == list.end()) list.push_back(hook);
}

void freegamestate() {
    for (auto* hook : hooks()) hook();
    trade.reset();
    for (auto& l : leagues) l.reset();
    for (auto& t : teams) t.reset();
    leaguekanri.reset();
}
