#pragma once
// A fresh folder for one test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

class TempDir {
public:
    TempDir() {
        std::string t = (std::filesystem::temp_directory_path() / "soccer_core_XXXXXX").string();
        if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp failed");
        path_ = t;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A fresh folder that is the current folder while it lives, for a test that writes files
// by plain names: the folder the test started in (the pristine one) is never written.
class TempCurrentDir : public TempDir {
public:
    TempCurrentDir() : before_(std::filesystem::current_path()) { std::filesystem::current_path(path()); }
    ~TempCurrentDir() {
        std::error_code ec;
        std::filesystem::current_path(before_, ec);
    }

private:
    std::filesystem::path before_;
};
