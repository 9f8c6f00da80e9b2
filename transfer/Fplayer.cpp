#include "transfer/Fplayer.h"

#include "game/Fwindows.h"

TFormRef<Tplayerdata> playerdata;

Tplayerdata::Tplayerdata(TForm* owner) : TForm(owner) { notavailable("選手データ"); }
void Tplayerdata::pload(std::int32_t, std::int32_t) {}
