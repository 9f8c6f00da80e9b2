#!/usr/bin/env python3
"""The real `soccer` on a virtual X server: the news after the transfer window with its
trade file deleted. The transfer page ends with the file error and the next press goes on;
a close request of the news asks whether to end the game (Return answers いいえ, its
default, and the programme goes on to the main screen); from the club site a close request
answered yes ends the program.

Screenshots and the program's output are kept in --out.
"""
import ctypes
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdrive import CLOSES, OPENS, Display, Failure, Game, main_wrapper, named, stage  # noqa: E402
from play_game import (game_folder, road_args, MAIN, NEWS, TITLE, boxes, click, news_to_main, settle,  # noqa: E402
                       transfer_window)

SEED = "e2e-news"
QUESTION = named(r"^確認$")
SITE = named(r"\.com$", pos=(200, 130))


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def close_request(d, window):
    """WM_DELETE_WINDOW to the window, as a window manager's close button sends it."""
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x.XOpenDisplay(d.name.encode())
    if not dpy:
        raise Failure(f"cannot open display {d.name}")
    ev = _Event()
    ev.xclient.type = 33  # ClientMessage
    ev.xclient.window = window.id
    ev.xclient.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    ev.xclient.format = 32
    ev.xclient.data[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x.XSendEvent(dpy, window.id, 0, 0, ctypes.byref(ev))
    x.XFlush(dpy)
    x.XCloseDisplay(dpy)


def dismiss(d, g, what, box, key, shot):
    g.sync()
    g.shot(shot, box)
    d.key(box, key)
    g.wait_gone(box, what)


def play(args):
    out, folder, runtime = game_folder(args, "soccer-e2e-news-")
    env = {"SOCCER_SEED": SEED, "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}
    d = Display(out)
    started = time.time()
    g = Game(d, os.path.join(folder, "soccer"), folder, out, "news", env)
    try:
        title = g.wait_for("the title window", TITLE, OPENS, boxes)
        settle(d, g, title)
        click(d, title, 480, 80 + 45, 344 + 15)          # 新規スタート
        main = g.wait_for("the main screen of a new game", MAIN, OPENS, boxes)
        settle(d, g, main)
        click(d, main, 461, 560 + 40, 423 + 15)          # 移籍
        ask = g.wait_for("the question before the transfer window", named(r"^情報$"), OPENS, boxes)
        g.sync()
        d.key(ask, "y")
        transfer_window(d, g)

        news = g.wait_for("the news after the transfer window", NEWS, OPENS, boxes)
        trade = os.path.join(folder, "data", "tmp", "trade.txt")
        if not os.path.exists(trade):
            raise Failure("the transfer window left no trade file")
        os.remove(trade)
        settle(d, g, news)
        click(d, news, 480, 400, 440)                     # the transfer page
        box = g.wait_for("the file error of the transfer page", lambda w: boxes(d, w), OPENS)
        dismiss(d, g, "the file error", box, "Return", "trade-error")

        # The next press shows the next page, with no box.
        click(d, news, 480, 400, 440)
        stage("the page after the transfer page")
        g.sync()
        if boxes(d, d.windows()):
            g.wait_for("the page after the transfer page", lambda w: None, 0, boxes)
        g.shot("news-own-trades", news)

        # A close request asks; Return declines (いいえ is the default), the programme stays
        # and goes on.
        close_request(d, news)
        ask = g.wait_for("the question of the close request", QUESTION, OPENS, boxes)
        dismiss(d, g, "the question", ask, "Return", "close-question")
        g.sync()
        if not NEWS(d.windows()):
            raise Failure("the news went away though ending the game was declined")
        main, clicks = news_to_main(d, g, "after-trade", 8)
        print(f"the rest of the programme in {clicks} presses", flush=True)
        settle(d, g, main)
        g.shot("main-day1", main)

        # The club site: a close request answered yes ends the program.
        click(d, main, 461, 16 + 50, 424 + 15)           # クラブ公式サイト
        site = g.wait_for("the club site", SITE, OPENS, boxes)
        settle(d, g, site)
        g.shot("club-site", site)
        close_request(d, site)
        ask = g.wait_for("the question of the close request", QUESTION, OPENS, boxes)
        g.sync()
        g.shot("close-question-site", ask)
        d.key(ask, "y")
        stage("the close request answered yes")
        rc = g.wait_exit(CLOSES)
        if rc != 0:
            raise Failure(f"exit status {rc}")
        err = g.unexpected_stderr()
        if err:
            raise Failure(f"printed to standard error: {err!r}")
    finally:
        g.kill()
        d.close()
    shutil.rmtree(folder, ignore_errors=True)
    print(f"news road in {time.time() - started:.1f} s; screenshots in {out}", flush=True)


if __name__ == "__main__":
    a = road_args(__doc__)
    main_wrapper(lambda: play(a))
