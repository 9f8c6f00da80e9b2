#include "game/Fwindows.h"

#include "platform/core/Error.h"

void notavailable(const std::string& window) {
    throw EGameError(window + "はまだ使えません");
}
