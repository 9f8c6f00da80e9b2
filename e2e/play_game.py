#!/usr/bin/env python3
"""The real `soccer` on a virtual X server, played with the mouse: title, new game, the
first NEXT through the transfer window and its news, one skipped matchday, a watched match
(its NEXT and its news double-clicked: each double click is one press), saving a slot and
quitting through the menu; then a second start loads the newest slot with Load alone.

Each stage waits for its window by name (or by place where a window has no name of its
own) with a time-out, and fails with what it saw and a screenshot; after a press it waits
until the program has handled it. Screenshots and the program's output are kept in --out.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdrive import CLOSES, OPENS, Display, Failure, Game, fresh_folder, main_wrapper, named, stage  # noqa: E402

SEED = "e2e-20"
SLOT = "e2e"

TITLE = named(r"^Quillomar 2$", size=(640, 480), pos=(200, 130))
MAIN = named(r"年目$", pos=(200, 130))
TRADE = named(r"^移籍期間")
NEWS = named(r"TV$", pos=(200, 130))
SHEET = named(r"^playerdata$")
# Windows without a caption of their own are known by their place and size.
MATCH = named(r"", size=None, pos=(320, 5))
SAVE = named(r"", size=(700, 520), pos=(190, 120))
# However loaded the machine, a match at the top speed ends well within this.
MATCH_LIMIT = 400


def boxes(d, wins):
    """An error or message box nobody asked for: a dialog with the application's title (the
    error box) or the caption of a warning or error."""
    for w in wins:
        if w.name in ("Quillomar 2", "エラー", "警告") and d.is_dialog(w):
            return w
    return None


def client(win, height):
    """Screen point of the client area's origin: a main menu, when there is one, sits above it."""
    return win.x, win.y + (win.h - height)


def click(d, win, height, cx, cy, double=False):
    x, y = client(win, height)
    d.move_click(x + cx, y + cy, double=double)


def gone(d, win):
    return all(w.id != win.id for w in d.windows())


def settle(d=None, g=None, win=None):
    """Before pressing in a window that has just opened: the program has handled what came
    before and the window is drawn."""
    if g is None:
        time.sleep(0.4)
        return
    g.sync()
    if win is not None:
        d.settled(win)


def new_game(d, g):
    """Title, 新規スタート: the main screen of a new game."""
    title = g.wait_for("the title window", TITLE, OPENS, boxes)
    settle(d, g, title)
    click(d, title, 480, 80 + 45, 344 + 15)          # 新規スタート
    main = g.wait_for("the main screen of a new game", MAIN, OPENS, boxes)
    settle(d, g, main)
    return main


def overlap(a, b):
    """The middle of two screen rectangles' common part (left, top, right, bottom)."""
    left, top = max(a[0], b[0]) + 2, max(a[1], b[1]) + 2
    right, bottom = min(a[2], b[2]) - 2, min(a[3], b[3]) - 2
    if left >= right or top >= bottom:
        raise Failure(f"{a} and {b} no longer overlap")
    return (left + right) // 2, (top + bottom) // 2


def triple_click(d, x, y):
    d.wait_gap()
    d.x("xdotool", "mousemove", str(x), str(y))
    time.sleep(0.1)
    # Well inside the toolkit's double-click interval (400 ms) from one press to the next.
    d.x("xdotool", "click", "--repeat", "3", "--delay", "90", "1")
    d.pressed()


def game_folder(args, prefix):
    """A fresh output folder, and a game folder of its own: the program, the pristine data
    and a private runtime folder. Returns (out, folder, runtime)."""
    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    folder = fresh_folder(prefix)
    runtime = os.path.join(folder, "run")
    os.makedirs(runtime, mode=0o700)
    shutil.copy2(os.path.join(args.bin, "soccer"), folder)
    shutil.copytree(args.data, os.path.join(folder, "data"))
    return out, folder, runtime


def play(args):
    out, folder, runtime = game_folder(args, "soccer-e2e-")
    # The fastest match speed the panel offers, as if chosen in an earlier match.
    with open(os.path.join(folder, "data", "msp.dat"), "wb") as f:
        f.write(b"6\r\n")
    env = {"SOCCER_SEED": SEED, "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}
    d = Display(out)
    started = time.time()
    try:
        first_run(d, folder, out, env)
        check_slot(args, folder)
        second_run(d, folder, out, env)
    finally:
        d.close()
    shutil.rmtree(folder, ignore_errors=True)
    print(f"whole road in {time.time() - started:.1f} s; screenshots in {out}", flush=True)


def news_to_main(d, g, stage_name, limit, double=False, pace=1.2):
    """Clicks the caster's text until the news hands over to the main screen; returns the
    main screen and the number of clicks. Each click is handled before the next (the last
    one through the closing page's two seconds), so the count is the programme's pages; the
    pace, measured from there, keeps one page's press apart from the next."""
    news = g.wait_for(f"{stage_name}: the news", NEWS, OPENS, boxes)
    settle(d, g, news)
    g.shot(f"{stage_name}-news-0", news)
    clicks = 0
    while True:
        wins = d.windows()
        main = MAIN(wins)
        if main:
            return main, clicks
        if boxes(d, wins):
            g.wait_for(f"{stage_name}: the main screen", MAIN, 0, boxes)
        news = NEWS(wins)
        if not news:   # between the news and the main screen
            return g.wait_for(f"{stage_name}: the main screen after the news", MAIN, OPENS, boxes), clicks
        if clicks == limit:
            g.shot("failure")
            raise Failure(f"{stage_name}: the news still stands after {limit} clicks")
        click(d, news, 480, 400, 440, double=double)
        clicks += 1
        stage(f"{stage_name}: news page {clicks} clicked")
        g.sync()
        if clicks <= 4 and NEWS(d.windows()):
            g.shot(f"{stage_name}-news-{clicks}", news)
        time.sleep(pace)


def prepare_watched(d, g, main, double=False):
    """NEXT on the main screen of a watched matchday: the matchday is prepared (the press is
    handled before anything else) and the main screen stays."""
    click(d, main, 461, 560 + 40, 423 + 15, double=double)   # NEXT
    g.sync()
    return g.wait_for("the prepared main screen", MAIN, OPENS, boxes)


def first_run(d, folder, out, env):
    g = Game(d, os.path.join(folder, "soccer"), folder, out, "run1", env)
    try:
        title = g.wait_for("the title window", TITLE, OPENS, boxes)
        settle(d, g, title)
        g.shot("title", title)
        click(d, title, 480, 80 + 45, 344 + 15)          # 新規スタート

        main = g.wait_for("the main screen of a new game", MAIN, OPENS, boxes)
        if not main.name.startswith("1"):
            raise Failure(f"main screen caption {main.name!r}, expected 1年目")
        settle(d, g, main)
        g.shot("main-preseason", main)
        click(d, main, 461, 560 + 40, 423 + 15)          # 移籍

        ask = g.wait_for("the question before the transfer window", named(r"^情報$"), OPENS, boxes)
        g.shot("transfer-question", ask)
        d.key(ask, "y")                                   # はい(&Y)

        transfer_window(d, g)
        main, _ = news_to_main(d, g, "after-transfer", 12)
        settle(d, g, main)
        g.shot("main-day1", main)

        # Matchday 1, skipped: the choice, the preparation (every fixture simulated), the news.
        # The skip loop lets input through, so NEXT is pressed again until it is there again
        # and goes on to the news.
        click(d, main, 461, 456 + 8, 432 + 8)            # 試合を飛ばす
        g.sync()
        click(d, main, 461, 560 + 40, 423 + 15)          # NEXT: prepare and simulate
        stage("run1: the skipped matchday is prepared")
        deadline = time.monotonic() + 5 * OPENS
        while True:
            time.sleep(1.5)
            wins = d.windows()
            if NEWS(wins):
                break
            if time.monotonic() > deadline or boxes(d, wins):
                g.wait_for("the news after a skipped matchday", NEWS, 0, boxes)
            main = MAIN(wins)
            if main:
                click(d, main, 461, 560 + 40, 423 + 15)  # NEXT again once the preparation is done
        main, pages = news_to_main(d, g, "skipped", 10, pace=1.2)
        settle(d, g, main)
        g.shot("main-day2", main)

        # Matchday 2, watched. A double click on NEXT prepares the matchday and no more: once
        # both presses are handled, the main screen stands and no match window.
        main = prepare_watched(d, g, main, double=True)
        if MATCH(d.windows()):
            g.shot("main-next-double")
            raise Failure("a double click on NEXT went past the preparation of the matchday")
        g.shot("main-prepared", main)
        match = None
        for _ in range(3):
            click(d, main, 461, 560 + 40, 423 + 15)      # NEXT: to the match
            stage("run1: NEXT to the match")
            g.sync()
            match = MATCH(d.windows())
            if match:
                break
            main = g.wait_for("the main screen, NEXT not taken", MAIN, OPENS, boxes)
        if not match:
            match = g.wait_for("the live match window", MATCH, 0, boxes)
        time.sleep(3)
        g.shot("match-3s", match)
        time.sleep(3)
        g.shot("match-6s")
        g.wait_for("the end of the watched match (the news)", NEWS, MATCH_LIMIT, boxes)
        # The same programme again, every page double-clicked: one page per double click.
        main, doubles = news_to_main(d, g, "watched", 10, double=True, pace=1.2)
        if doubles != pages:
            raise Failure(f"the programme took {doubles} double clicks, {pages} single clicks the matchday before")
        print(f"matchday news: {pages} single clicks, then {doubles} double clicks", flush=True)
        settle(d, g, main)
        g.shot("main-day3", main)

        # Saving a new slot through the menu.
        click(d, main, 461, 28, -12)                      # menu セーブ
        save = g.wait_for("the save window", SAVE, OPENS, boxes)
        settle(d, g, save)
        g.shot("save", save)
        click(d, save, 520, 310 + 40, 312 + 15)          # 新規保存
        ask = g.wait_for("the slot name question", named(r"^新規ファイル名$"), OPENS, boxes)
        settle(d, g)
        d.type_text(ask, SLOT)
        g.shot("save-name", ask)
        d.key(ask, "Return")
        g.wait_gone(save, "the save window after saving")
        if not os.path.exists(os.path.join(folder, "data", "savedata", SLOT + ".dat")):
            raise Failure("the save window closed but no slot file was written")

        quit_through_menu(d, g, "run1")
    finally:
        g.kill()


def transfer_window(d, g):
    """The three weeks: NEXT through every step; answer sheets for offers on our own players
    are refused (or accepted where refusing is not offered). Each press is handled before
    the next is chosen."""
    trade = g.wait_for("the transfer window", TRADE, OPENS, boxes)
    settle(d, g, trade)
    g.shot("transfer-week1", trade)
    for step in range(1, 46):
        stage(f"transfer window: step {step}")
        wins = d.windows()
        if NEWS(wins):
            return
        if boxes(d, wins):
            g.wait_for("the news after the transfer window", NEWS, 0, boxes)
        sheet = SHEET(wins)
        if sheet:
            settle(d, g, sheet)
            g.shot(f"transfer-answer-{step}", sheet)
            d.move_click(sheet.x + 560 + 40, sheet.y + 454 + 15)     # 移籍拒否
            g.sync()
            if not gone(d, sheet):
                d.move_click(sheet.x + 428 + 40, sheet.y + 454 + 15)  # 移籍承諾
                g.sync()
            continue
        trade = TRADE(wins)
        if trade:
            click(d, trade, 461, 568 + 40, 423 + 15)     # NEXT of the week's step
            g.sync()
            if step <= 5 and TRADE(d.windows()):
                g.shot(f"transfer-step{step}", trade)
        else:
            g.sync()
    g.wait_for("the news after the transfer window", NEWS, OPENS, boxes)


def game_menu(d, main, g=None):
    """The main screen's menu ゲーム終了, opened; returns its popup."""
    before = {w.id for w in d.windows()}
    click(d, main, 461, 90, -12)                          # menu ゲーム終了
    if g is not None:
        popup = g.wait_new(before, "the menu ゲーム終了")
        d.settled(popup)
        return popup
    deadline = time.time() + CLOSES
    while True:
        new = [w for w in d.windows() if w.id not in before]
        if new:
            d.settled(new[0])
            return new[0]
        if time.time() > deadline:
            raise Failure("the menu ゲーム終了 did not open")
        time.sleep(0.1)


def quit_through_menu(d, g, tag):
    main = g.wait_for("the main screen before quitting", MAIN, OPENS, boxes)
    settle(d, g, main)
    popup = game_menu(d, main, g)
    g.shot("menu-quit", popup)
    d.move_click(popup.x + 40, popup.y + popup.h - 12)   # 終了, the last entry
    stage(f"{tag}: 終了 in the menu")
    rc = g.wait_exit(CLOSES)
    if rc != 0:
        raise Failure(f"{tag}: exit status {rc}")
    err = g.unexpected_stderr()
    if err:
        raise Failure(f"{tag}: printed to standard error: {err!r}")


def check_slot(args, folder):
    path = os.path.join(folder, "data", "savedata", SLOT + ".dat")
    stage("the slot read by the game's reader")
    r = subprocess.run([args.checker, "save", path], capture_output=True, text=True)
    print(r.stdout.strip(), flush=True)
    if r.returncode != 0:
        raise Failure(f"the slot is refused by the game's reader: {r.stdout.strip()} {r.stderr.strip()}")
    if "inseason=1 day=2" not in r.stdout:
        raise Failure(f"the slot should hold the season at matchday 3 (day 2): {r.stdout.strip()}")


def second_run(d, folder, out, env):
    """A new start loads the slot from the title window and opens the league view."""
    g = Game(d, os.path.join(folder, "soccer"), folder, out, "run2", env)
    try:
        title = g.wait_for("the title window (second start)", TITLE, OPENS, boxes)
        settle(d, g, title)
        click(d, title, 480, 275 + 45, 344 + 15)         # ロード
        save = g.wait_for("the load window", SAVE, OPENS, boxes)
        settle(d, g, save)
        g.shot("load", save)
        # The newest slot is current on opening: Load alone loads it.
        click(d, save, 520, 310 + 40, 376 + 15)          # Load
        main = g.wait_for("the main screen of the loaded slot", MAIN, OPENS, boxes)
        settle(d, g, main)
        g.shot("main-loaded", main)
        quit_through_menu(d, g, "run2")
    finally:
        g.kill()


def road_args(doc, checker=False):
    """The arguments every road on the real program takes."""
    p = argparse.ArgumentParser(description=doc)
    p.add_argument("--bin", required=True, help="folder holding soccer")
    p.add_argument("--data", required=True, help="the pristine data folder the build makes")
    if checker:
        p.add_argument("--checker", required=True, help="the checkfiles program")
    p.add_argument("--out", required=True, help="folder for screenshots and output")
    return p.parse_args()


if __name__ == "__main__":
    a = road_args(__doc__, checker=True)
    main_wrapper(lambda: play(a))
