#pragma once
// What every game window shares: the refusal of a window that this build does not have.
#include <string>

// Thrown when a command would open a window this build does not have yet; the error box
// shows the text and the command does nothing.
[[noreturn]] void notavailable(const std::string& window);
