// The check that the pristine folder holds what the build made (testsupport/PristineFolder.cmake):
// what a run left there that is neither a file nor a folder is named, and never waited on
// or read through.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Files.h"
#include "testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::string script = std::string(GAMEDATA_SOURCES) + "/../../testsupport/PristineFolder.cmake";

struct Trun {
    int status;  // 124: stopped by the timeout, it was waiting
    std::string output;
};

// The script in `mode` on `folder`, with what it says; stopped after a minute.
Trun run(const std::string& mode, const std::string& folder, const std::string& manifest) {
    const std::string command = "timeout 60 cmake -DMODE=" + mode + " \"-DFOLDER=" + folder +
                                "\" \"-DMANIFEST=" + manifest + "\" -P \"" + script + "\" 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, "cannot run " + command};
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

void makesocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(s);  // the socket's name stays in the folder
}

}  // namespace

TEST(PristineFolder, WhatIsNeitherAFileNorAFolderIsNamedAndNeverRead) {
    const struct {
        const char* name;
        const char* kind;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"data/skin/left.jpg", "a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"data/left.sock", "a socket", makesocket},
        {"data/zero.dat", "a symbolic link", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const std::string folder = dir / "pristine", manifest = dir / "pristine.sums";
        ASSERT_TRUE(ForceDirectories(folder + "/data/skin"));
        AtomicWriteFile(folder + "/data/skin/title.jpg", "picture");
        const Trun made = run("write", folder, manifest);
        ASSERT_EQ(made.status, 0) << made.output;
        ASSERT_EQ(run("check", folder, manifest).status, 0);

        c.make(folder + "/" + c.name);
        const std::string named = std::string(c.name) + " (" + c.kind + ")";
        for (const char* mode : {"check", "write"}) {
            const Trun r = run(mode, folder, manifest);
            EXPECT_NE(r.status, 124) << mode << " waited on it";
            EXPECT_NE(r.status, 0) << mode;
            EXPECT_NE(r.output.find(named), std::string::npos) << mode << ": " << r.output;
        }
    }
}
