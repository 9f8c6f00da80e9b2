#pragma once
// The start of the game once the application exists.
#include <string>

// Sets the application title, makes `gamefolder` (the folder that holds data/) the current
// folder, shows the title window and runs the message loop until a quit command. When the
// title window cannot be made (a broken installation) the error is shown and the result
// is 1, so the program never waits with no window; 0 after a quit.
int startup(const std::string& gamefolder);
