// Start-up of the real game: wall time from spawning `soccer` to its title window being
// mapped on a display. One Xvfb of its own serves every start; the game runs in a copy of
// the built game folder, so the build's data/ is not touched.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The process's own environment, which the stage copies when building the game's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts a program searched on PATH with exactly the given environment, standard output and error
// sent to /dev/null, and the working folder changed to cwd when cwd is not empty; returns its
// process id, or -1 if it could not be started.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& cwd) {
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// A window of the last start may be gone by the time its attributes are asked for.
int ignoreerrors(Display*, XErrorEvent*) { return 0; }

void stop(pid_t pid) {
    // A process id of zero or below means nothing was started, so there is nothing to kill or
    // reap.
    if (pid <= 0) return;
    // SIGKILL followed by waitpid reaps the child, so no zombie is left behind between starts.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The virtual display and the copied game folder, made once for the whole run.
struct Stage {
    pid_t xvfb = -1;
    Display* dpy = nullptr;
    std::string display, folder, error;
    std::vector<std::string> env;

    // On any failure, error gets a message and the constructor returns early; the benchmark then
    // skips instead of running.
    Stage() {
        char tmpl[] = "/tmp/soccer-bench-startup-XXXXXX";
        if (!mkdtemp(tmpl)) {
            error = "no temporary folder";
            return;
        }
        folder = tmpl;
        std::error_code ec;
        fs::copy(fs::path(SOCCER_BIN_DIR) / "soccer", fs::path(folder) / "soccer", ec);
        if (!ec)
            fs::copy(fs::path(SOCCER_BIN_DIR) / "data", fs::path(folder) / "data", fs::copy_options::recursive, ec);
        if (ec) {
            error = "cannot copy the game folder: " + ec.message();
            return;
        }
        // Serves as the game's XDG_RUNTIME_DIR, which the XDG spec requires to be private to the
        // user, hence the 0700 mode.
        fs::create_directory(folder + "/run", ec);
        chmod((folder + "/run").c_str(), 0700);
        // Display numbers are tried from 200 plus the pid modulo 40 up to 299, so parallel runs
        // tend to pick different numbers; for example, pid 12345 starts at :225.
        for (int n = 200 + getpid() % 40; n < 300 && !dpy; ++n) {
            // A lock or socket for that number means another server holds it.
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            display = ":" + std::to_string(n);
            xvfb = spawn({"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, "");
            if (xvfb <= 0) {
                error = "Xvfb cannot be started (Debian package xvfb)";
                return;
            }
            // Waits up to 200 × 25 ms, that is 5 s, for Xvfb to accept a connection.
            for (int i = 0; i < 200 && !dpy; ++i) {
                // Xvfb has already exited, for example because the display was taken, so the loop
                // moves on to the next number.
                if (waitpid(xvfb, nullptr, WNOHANG) == xvfb) {
                    xvfb = -1;
                    break;
                }
                dpy = XOpenDisplay(display.c_str());
                if (!dpy) usleep(25000);
            }
            if (!dpy) stop(xvfb);
        }
        if (!dpy) {
            error = "no virtual display could be started";
            return;
        }
        XSetErrorHandler(ignoreerrors);
        // Selecting substructure events on the root window delivers a MapNotify for every
        // top-level window the game maps.
        XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
        XSync(dpy, False);
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            // These variables are dropped so the game cannot reach the user's own display or
            // Wayland session and connects only to this Xvfb.
            if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
                v.rfind("XDG_RUNTIME_DIR=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0)
                continue;
            env.push_back(v);
        }
        env.push_back("DISPLAY=" + display);
        env.push_back("XDG_RUNTIME_DIR=" + folder + "/run");
        env.push_back("SOCCER_SEED=bench-startup");
    }

    ~Stage() {
        if (dpy) XCloseDisplay(dpy);
        stop(xvfb);
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }

    // Waits for the title window (640 x 480 client at 200, 130) to be mapped.
    bool waittitle(int timeoutms) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutms);
        while (true) {
            while (XPending(dpy)) {
                XEvent ev;
                XNextEvent(dpy, &ev);
                if (ev.type != MapNotify) continue;
                XWindowAttributes a;
                // The title window is recognised only by its 640 × 480 size at position 200, 130;
                // any other mapped window is ignored.
                if (XGetWindowAttributes(dpy, ev.xmap.window, &a) && a.width == 640 && a.height == 480 && a.x == 200 &&
                    a.y == 130)
                    return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            // Sleeps on the X connection until events arrive or the deadline passes.
            pollfd p{ConnectionNumber(dpy), POLLIN, 0};
            poll(&p, 1, static_cast<int>(left.count()));
        }
    }
};

Stage& stage() {
    // Built on the first call and shared by every iteration; it is destroyed at program exit.
    static Stage s;
    return s;
}

void BM_StartupToTitle(benchmark::State& state) {
    Stage& s = stage();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    const std::string program = s.folder + "/soccer";
    for (auto _ : state) {
        // The clock starts before the spawn, so the measured time includes process creation.
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t pid = spawn({program}, s.env, s.folder);
        if (pid <= 0) {
            state.SkipWithError("soccer cannot be started");
            return;
        }
        const bool shown = s.waittitle(10000);
        const auto t1 = std::chrono::steady_clock::now();
        // The game is killed only after t1 is taken, so its shutdown stays out of the measured
        // time.
        stop(pid);
        if (!shown) {
            state.SkipWithError("the title window did not appear within 10 s");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        // Let the server forget the last game's windows before the next start.
        XSync(s.dpy, False);
        // Leftover events, such as the MapNotify of the killed game's windows, are drained so that
        // the next waittitle cannot match them.
        while (XPending(s.dpy)) {
            XEvent ev;
            XNextEvent(s.dpy, &ev);
        }
    }
}
// Manual time makes each iteration's figure the spawn-to-map interval alone, without the kill or
// the draining.
BENCHMARK(BM_StartupToTitle)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
