"""Driving the real programs on a virtual X server: Xvfb, xdotool and ImageMagick's import.

There is no window manager, so every window stands exactly where the program put it and a
click at screen coordinates reaches the widget under them.
"""
import ctypes
import os
import re
import select
import signal
import shutil
import subprocess
import sys
import tempfile
import time

TOOLS = {
    "Xvfb": "xvfb",
    "xdotool": "xdotool",
    "xwininfo": "x11-utils",
    "xprop": "x11-utils",
    "import": "imagemagick",
}


QUIET_WITHOUT_SOUND_SERVER = {"PulseAudioService: pa_context_connect() failed"}


class Failure(Exception):
    """A stage did not reach what it waited for."""


def need_tools():
    missing = [f"{tool} (Debian package {pkg})" for tool, pkg in TOOLS.items() if not shutil.which(tool)]
    if missing:
        raise Failure("missing tools: " + ", ".join(missing) + "; run tools/install-deps")


def _die_with_parent():
    """Run in the child: it gets SIGTERM when this driver ends, however it ends."""
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)   # PR_SET_PDEATHSIG


class Window:
    def __init__(self, wid, name, x, y, w, h):
        self.id, self.name, self.x, self.y, self.w, self.h = wid, name, x, y, w, h

    def __repr__(self):
        return f"<{self.name!r} {self.w}x{self.h}+{self.x}+{self.y} id={self.id:#x}>"


_CHILD = re.compile(r'^\s+0x([0-9a-f]+) (?:"(.*)"|\(has no name\)): \(.*?\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)')


class Display:
    """One Xvfb of our own, 1280x1024x24, on a display number the server picks itself."""

    START_TIMEOUT = 60   # a loaded machine can take long to start a server

    def __init__(self, log_dir):
        need_tools()
        self.proc = None
        os.makedirs(log_dir, exist_ok=True)
        self.log = open(os.path.join(log_dir, "xvfb.log"), "w")
        # With -displayfd the server takes the first number it can listen on and writes it to
        # the pipe once it accepts connections, so two drivers started together cannot meet
        # on one number, and nothing of another driver's server is mistaken for ours.
        # -noreset: by default the server resets when its last client leaves, and a program
        # started right after the previous one ended can find no display to connect to.
        read_end, write_end = os.pipe()
        try:
            proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", "1280x1024x24",
                                     "-nolisten", "tcp"],
                                    stdout=self.log, stderr=self.log, pass_fds=(write_end,),
                                    preexec_fn=_die_with_parent)
            os.close(write_end)
            write_end = None
            number = self._read_number(read_end, proc)
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        if number is None:
            if proc.poll() is None:
                proc.kill()
            proc.wait()
            self.log.close()
            raise Failure("Xvfb did not report a display number (see xvfb.log)")
        self.proc = proc
        self.name = f":{number}"

    def _read_number(self, fd, proc):
        """The number the server writes to its display pipe, or None when it ends or stays
        silent past START_TIMEOUT."""
        text = b""
        deadline = time.time() + self.START_TIMEOUT
        while not text.endswith(b"\n"):
            left = deadline - time.time()
            if left <= 0:
                return None
            ready, _, _ = select.select([fd], [], [], left)
            if not ready:
                return None
            chunk = os.read(fd, 32)
            if not chunk:   # the server ended before it was ready
                return None
            text += chunk
        text = text.strip()
        return int(text) if text.isdigit() and proc.poll() is None else None

    def env(self, extra=None):
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)   # the test presets set offscreen; here it is a real display
        env.pop("WAYLAND_DISPLAY", None)
        env["DISPLAY"] = self.name
        if extra:
            env.update(extra)
        return env

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()

    def x(self, *args, check=True):
        r = subprocess.run(list(args), env=self.env(), capture_output=True, text=True)
        if check and r.returncode != 0:
            raise Failure(f"{' '.join(args)} failed: {r.stderr.strip()}")
        return r.stdout

    def windows(self):
        """The mapped top-level windows with their names and screen rectangles."""
        visible = set()
        # By class: a window without a caption has no name to search for.
        out = self.x("xdotool", "search", "--onlyvisible", "--class", ".", check=False)
        for line in out.split():
            visible.add(int(line))
        result = []
        for line in self.x("xwininfo", "-root", "-children", check=False).splitlines():
            m = _CHILD.match(line)
            if not m:
                continue
            wid = int(m.group(1), 16)
            if wid in visible:
                result.append(Window(wid, m.group(2) or "", int(m.group(5)), int(m.group(6)),
                                     int(m.group(3)), int(m.group(4))))
        return result

    def is_dialog(self, window):
        """True for a message, input or file box (Qt marks them as dialogs); the game's own
        windows are normal top-level windows."""
        cache = self.__dict__.setdefault("_dialogs", {})
        if window.id not in cache:
            out = self.x("xprop", "-id", str(window.id), "_NET_WM_WINDOW_TYPE", check=False)
            cache[window.id] = "_NET_WM_WINDOW_TYPE_DIALOG" in out
        return cache[window.id]

    def move_click(self, x, y, button=1, double=False):
        # No --sync: it waits for a motion that never comes when the pointer is already there.
        self.x("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.08)
        if double:
            # Well inside the toolkit's double-click interval (400 ms).
            self.x("xdotool", "click", "--repeat", "2", "--delay", "80", str(button))
        else:
            self.x("xdotool", "click", str(button))

    def key(self, window, *keys):
        self.x("xdotool", "windowfocus", "--sync", str(window.id))
        self.x("xdotool", "key", "--clearmodifiers", *keys)

    def type_text(self, window, text):
        self.x("xdotool", "windowfocus", "--sync", str(window.id))
        self.x("xdotool", "type", "--delay", "30", text)

    def shot(self, path, window=None):
        """Screenshot of the whole screen, or cropped to one window."""
        args = ["import", "-window", "root"]
        if window is not None:
            args += ["-crop", f"{window.w}x{window.h}+{window.x}+{window.y}", "+repage"]
        self.x(*args, path)


class Game:
    """One run of a program in a folder of its own, with its output captured."""

    def __init__(self, display, program, cwd, out_dir, tag, env=None):
        self.display = display
        self.out_dir = out_dir
        self.tag = tag
        self.stdout_path = os.path.join(out_dir, f"{tag}.stdout.txt")
        self.stderr_path = os.path.join(out_dir, f"{tag}.stderr.txt")
        self._out = open(self.stdout_path, "wb")
        self._err = open(self.stderr_path, "wb")
        self.proc = subprocess.Popen([program], cwd=cwd, env=display.env(env), stdout=self._out, stderr=self._err,
                                     preexec_fn=_die_with_parent)
        self.shots = 0

    def running(self):
        return self.proc.poll() is None

    def unexpected_stderr(self):
        """Standard error less the one line Qt's sound layer prints where no sound server
        runs (a virtual display has none); anything else counts."""
        return [line for line in self.stderr().splitlines()
                if line.strip() and line.strip() not in QUIET_WITHOUT_SOUND_SERVER]

    def stderr(self):
        if not self._err.closed:
            self._err.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def wait_exit(self, timeout):
        try:
            rc = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise Failure(f"{self.tag}: did not end within {timeout} s")
        self._out.close()
        self._err.close()
        return rc

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def shot(self, name, window=None):
        path = os.path.join(self.out_dir, f"{self.tag}-{name}.png")
        self.display.shot(path, window)
        return path

    def wait_for(self, what, match, timeout, forbid=None):
        """Waits until match(windows) gives a window; fails when the program ends, when the
        time-out passes, or when forbid(windows) names an unexpected window (an error box)."""
        deadline = time.time() + timeout
        while True:
            wins = self.display.windows()
            found = match(wins)
            if found:
                return found
            bad = forbid(self.display, wins) if forbid else None
            if bad:
                path = self.shot("failure")
                raise Failure(f"{self.tag}: while waiting for {what}: unexpected window {bad} (screenshot {path})")
            if not self.running():
                raise Failure(f"{self.tag}: the program ended (status {self.proc.returncode}) while waiting for "
                              f"{what}; stderr: {self.stderr().strip()!r}")
            if time.time() > deadline:
                path = self.shot("failure")
                raise Failure(f"{self.tag}: {what} did not appear within {timeout} s; windows: {wins} "
                              f"(screenshot {path})")
            time.sleep(0.1)


def named(pattern, size=None, pos=None):
    """A matcher for the one window whose name matches pattern (and size / position)."""
    rx = re.compile(pattern)

    def match(wins):
        for w in wins:
            if rx.search(w.name) and (size is None or (w.w, w.h) == size) and (pos is None or (w.x, w.y) == pos):
                return w
        return None
    return match


def fresh_folder(prefix):
    return tempfile.mkdtemp(prefix=prefix)


def main_wrapper(run):
    def terminated(signum, frame):
        raise Failure("terminated (time-out of the test run?)")
    signal.signal(signal.SIGTERM, terminated)
    try:
        run()
    except Failure as e:
        print(f"FAILED: {e}", file=sys.stderr)
        sys.exit(1)
    print("passed")
