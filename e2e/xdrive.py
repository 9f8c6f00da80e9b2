"""Driving the real programs on a virtual X server: Xvfb, xdotool and ImageMagick's import.

There is no window manager, so every window stands exactly where the program put it and a
click at screen coordinates reaches the widget under them.

A road says each stage as it reaches it (stage(), flushed at once), so a road stopped from
outside has said where it stood. Its waits poll for what they wait for (a window, a file,
the program having handled the presses sent: Game.sync) with generous allowances, and the
whole road has a budget of its own (XDRIVE_BUDGET seconds, set below the test's time limit)
after which it fails with its stage and a screenshot before the test run would stop it.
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

# Time allowances of the waits: many times what a quiet machine needs, for a loaded machine
# can be that much slower. They cost nothing when things go right.
OPENS = 120    # a window the start or the last press opens
CLOSES = 60    # a window the last press closes, a program's end

_STARTED = time.monotonic()
_stage = "starting"
_displays = []


class Failure(Exception):
    """A stage did not reach what it waited for."""


def stage(text):
    """Says where the road stands, at once (a road stopped from outside says nothing more)."""
    global _stage
    _stage = text
    print(f"[{time.monotonic() - _STARTED:6.1f} s] {text}", flush=True)


def wait_until(failure, test, timeout, poll=0.1):
    """Polls test() until it gives something true, and returns that; after timeout s it
    fails with the failure named."""
    deadline = time.monotonic() + timeout
    while True:
        found = test()
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure(f"{failure} (waited {timeout} s)")
        time.sleep(poll)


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


class _XEvent(ctypes.Structure):
    """XClientMessageEvent, padded to the size of an XEvent."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# A window that went away between two requests is no reason to end the driver, which is
# what Xlib's own error handler does.
_ignore_x_errors = _X_ERROR_HANDLER(lambda dpy, err: 0)


class _X:
    """A connection of the driver's own to the display: pictures of the screen without a
    process each, and the window manager's ping, which the program answers in turn with its
    input."""

    CLIENT_MESSAGE = 33

    def __init__(self, name):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XSetErrorHandler.argtypes = [_X_ERROR_HANDLER]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XSetErrorHandler(_ignore_x_errors)
        self.x = x
        self.dpy = x.XOpenDisplay(name.encode())
        if not self.dpy:
            raise Failure(f"cannot open display {name}")
        self.root = x.XDefaultRootWindow(self.dpy)
        self.protocols = x.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        self.ping_atom = x.XInternAtom(self.dpy, b"_NET_WM_PING", 0)
        # The answer goes to the root for StructureNotify (some toolkits: SubstructureNotify).
        x.XSelectInput(self.dpy, self.root, (1 << 17) | (1 << 19))
        self.stamp = 0

    def close(self):
        self.x.XCloseDisplay(self.dpy)

    def pixels(self, left, top, width, height):
        """The screen's pixels in a rectangle (cut to the screen), as bytes."""
        right, bottom = min(left + width, 1280), min(top + height, 1024)
        left, top = max(left, 0), max(top, 0)
        if right <= left or bottom <= top:
            return b""
        img = self.x.XGetImage(self.dpy, self.root, left, top, right - left, bottom - top, 0xFFFFFFFF, 2)
        if not img:
            return b""
        try:
            return ctypes.string_at(img.contents.data, img.contents.bytes_per_line * img.contents.height)
        finally:
            self.x.XDestroyImage(img)

    def ping(self, window_id, timeout):
        """True once the program owning the window has answered a ping sent now."""
        self.stamp += 1
        ev = _XEvent(type=self.CLIENT_MESSAGE, window=window_id, message_type=self.protocols, format=32)
        ev.data[0], ev.data[1], ev.data[2] = self.ping_atom, self.stamp, window_id
        self.x.XSendEvent(self.dpy, window_id, 0, 0, ctypes.byref(ev))
        self.x.XFlush(self.dpy)
        deadline = time.monotonic() + timeout
        got = _XEvent()
        while True:
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, ctypes.byref(got))
                if (got.type == self.CLIENT_MESSAGE and got.message_type == self.protocols
                        and got.data[0] == self.ping_atom and got.data[1] == self.stamp):
                    return True
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            select.select([self.x.XConnectionNumber(self.dpy)], [], [], min(left, 0.2))


class Display:
    """One Xvfb of our own, 1280x1024x24, on a display number the server picks itself."""

    START_TIMEOUT = 120   # a loaded machine can take long to start a server

    def __init__(self, log_dir, say=True):
        """say: tell the stage when the server is up (a driver whose output is read by
        another may keep quiet)."""
        need_tools()
        if say:
            stage("starting a display")
        self.proc = None
        self._xconn = None
        self.log_dir = log_dir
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
            raise Failure(f"Xvfb did not report a display number within {self.START_TIMEOUT} s (see xvfb.log)")
        self.proc = proc
        self.name = f":{number}"
        _displays.append(self)
        if say:
            stage(f"display {self.name} started")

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
        if self in _displays:
            _displays.remove(self)
        if self._xconn:
            self._xconn.close()
            self._xconn = None
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()

    def xconn(self):
        if self._xconn is None:
            self._xconn = _X(self.name)
        return self._xconn

    def pixels(self, window):
        """What the screen shows where the window stands, as bytes."""
        return self.xconn().pixels(window.x, window.y, window.w, window.h)

    def settled(self, window, timeout=OPENS, still=0.2):
        """Waits until the window's picture has stood still for a moment (it is drawn), and
        returns that picture."""
        deadline = time.monotonic() + timeout
        last = self.pixels(window)
        while True:
            time.sleep(still)
            now = self.pixels(window)
            if now == last:
                return now
            if time.monotonic() > deadline:
                raise Failure(f"{window} kept changing for {timeout} s")
            last = now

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

    # A press of its own comes this long after the one before: the toolkit takes presses
    # within its double-click interval (400 ms) of each other for one burst.
    PRESS_GAP = 0.6

    def pressed(self):
        """Notes a press (or the last of a burst, or a key) sent just now."""
        self._last_press = time.monotonic()

    def wait_gap(self):
        """Waits until a press sent now is one of its own: the program drops a press or key
        that comes within the double-click interval of one that opened, closed or turned
        the window it lands on."""
        wait = getattr(self, "_last_press", 0) + self.PRESS_GAP - time.monotonic()
        if wait > 0:
            time.sleep(wait)

    def move_click(self, x, y, button=1, double=False):
        self.wait_gap()
        # No --sync: it waits for a motion that never comes when the pointer is already there.
        self.x("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.08)
        if double:
            # Well inside the toolkit's double-click interval (400 ms).
            self.x("xdotool", "click", "--repeat", "2", "--delay", "80", str(button))
        else:
            self.x("xdotool", "click", str(button))
        self.pressed()

    def key(self, window, *keys):
        self.wait_gap()
        self.x("xdotool", "windowfocus", "--sync", str(window.id))
        self.x("xdotool", "key", "--clearmodifiers", *keys)
        self.pressed()

    def type_text(self, window, text):
        self.wait_gap()
        self.x("xdotool", "windowfocus", "--sync", str(window.id))
        self.x("xdotool", "type", "--delay", "30", text)
        self.pressed()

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

    def sync(self, timeout=OPENS):
        """Returns once the program has handled every press and key sent before: it answers
        the window manager's ping in turn with its input, and a second ping is answered only
        after the handlers of what came with the first have run (and a third after what they
        asked to be drawn). A program busy or asleep answers late; one that ended fails."""
        deadline = time.monotonic() + timeout
        answered = 0
        wins = []
        while answered < 3:
            if not self.running():
                raise Failure(f"{self.tag}: the program ended (status {self.proc.returncode}); "
                              f"stderr: {self.stderr().strip()!r}")
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure(f"{self.tag}: the program did not answer within {timeout} s")
            if not wins:
                wins = self.display.windows()
                if not wins:
                    time.sleep(0.1)
                    continue
            if self.display.xconn().ping(wins[0].id, min(left, 5)):
                answered += 1
            else:
                wins = []   # the window may have closed on the way, taking its ping with it

    def wait_gone(self, window, what, timeout=CLOSES):
        """Waits until the window has closed."""
        stage(f"{self.tag}: waiting for {what} to close")
        wait_until(f"{self.tag}: {what} stayed open",
                   lambda: all(w.id != window.id for w in self.display.windows()), timeout)

    def wait_new(self, before, what, timeout=OPENS, dialog=False):
        """Waits for a window that is not among the ids before (a dialog, when asked)."""
        stage(f"{self.tag}: waiting for {what}")
        return wait_until(f"{self.tag}: {what} did not open", lambda: next(
            (w for w in self.display.windows() if w.id not in before and (not dialog or self.display.is_dialog(w))),
            None), timeout)

    def wait_for(self, what, match, timeout, forbid=None):
        """Waits until match(windows) gives a window; fails when the program ends, when the
        time-out passes, or when forbid(windows) names an unexpected window (an error box)."""
        if timeout:
            stage(f"{self.tag}: waiting for {what}")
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


def _out_of_budget(signum, frame):
    budget = os.environ.get("XDRIVE_BUDGET")
    for d in list(_displays):
        try:
            path = os.path.join(d.log_dir, "out-of-time.png")
            subprocess.run(["import", "-window", "root", path], env=d.env(), timeout=20, capture_output=True)
            print(f"screen when the time ran out: {path}", flush=True)
        except (OSError, subprocess.SubprocessError):
            pass
    raise Failure(f"the road's {budget} s ran out")


def main_wrapper(run):
    def terminated(signum, frame):
        raise Failure("terminated")
    signal.signal(signal.SIGTERM, terminated)
    budget = os.environ.get("XDRIVE_BUDGET")
    if budget:
        signal.signal(signal.SIGALRM, _out_of_budget)
        signal.setitimer(signal.ITIMER_REAL, float(budget))
    try:
        run()
    except Failure as e:
        signal.setitimer(signal.ITIMER_REAL, 0)
        print(f"FAILED at [{_stage}]: {e}", file=sys.stderr, flush=True)
        sys.exit(1)
    except Exception:
        signal.setitimer(signal.ITIMER_REAL, 0)
        print(f"FAILED at [{_stage}]:", file=sys.stderr, flush=True)
        raise
    signal.setitimer(signal.ITIMER_REAL, 0)
    print(f"passed in {time.monotonic() - _STARTED:.1f} s", flush=True)
