#pragma once
// Where the tests keep screenshots meant to be looked at (build/<preset>/screens): beside
// the test programs, never in the pristine folder or a game folder.
#include <filesystem>
#include <string>

inline std::string ScreenPath(const std::string& name) {
    const std::filesystem::path dir = SOCCER_SCREENS_DIR;
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}
