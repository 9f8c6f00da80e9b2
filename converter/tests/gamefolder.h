#pragma once
// A fresh game folder (data/tmp, data/savedata, data/vs) made current for one test.
#include <filesystem>
#include <string>

#include "platform/core/Files.h"
#include "testsupport/TempDir.h"

class Tgamefolder {
public:
    Tgamefolder() : before_(GetCurrentDir()) {
        for (const char* d : {"data/tmp", "data/savedata", "data/vs"}) ForceDirectories(dir_ / d);
        if (!SetCurrentDir(dir_.path())) throw std::runtime_error("cannot enter " + dir_.path());
    }
    ~Tgamefolder() { SetCurrentDir(before_); }
    Tgamefolder(const Tgamefolder&) = delete;
    Tgamefolder& operator=(const Tgamefolder&) = delete;
    const std::string& path() const { return dir_.path(); }

private:
    TempDir dir_;  // removed after the folder is left
    std::string before_;
};
