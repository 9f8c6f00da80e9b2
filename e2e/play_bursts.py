#!/usr/bin/env python3
"""Bursts of presses and keys act once, on the real `soccer` under a virtual X server: a
triple click on a player sheet's 閉じる over the pre-season main screen presses nothing
beneath it; the transfer window's NEXT, twice, opens three answer sheets one over another,
a triple click on the top one's 移籍拒否 answers that sheet alone, and Return pressed twice
quickly on the next answers it alone. A quick press just beyond the double-click distance
is no aimed press either: moved off a sheet's 閉じる over NEXT (of the main screen and of the
transfer window) it presses no NEXT, and moved off NEXT onto the top answer sheet it opened
it refuses nothing.

Screenshots and the program's output are kept in --out.
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdrive import OPENS, Failure, Display, Game, main_wrapper, named, stage  # noqa: E402
from play_game import (game_folder, new_game, overlap, road_args, MAIN, SHEET, TRADE, boxes, click,  # noqa: E402
                       client, settle, triple_click)

SEED = "g1"
QUESTION = named(r"^情報$")
# The offers on the player's own club in week 1 under the seed: each opens an answer sheet.
ANSWER_SHEETS = 3


def moved_double_click(d, x, y):
    """A press at (x, y) and another 150 ms later 6 px to the right: within the toolkit's
    double-click time (400 ms), beyond its double-click distance (5 px)."""
    d.wait_gap()
    d.x("xdotool", "mousemove", str(x), str(y))
    time.sleep(0.1)
    d.x("xdotool", "click", "1", "sleep", "0.15", "mousemove_relative", "--", "6", "0", "click", "1")
    d.pressed()


def sheets(d):
    """The answer sheets, the one on top first (the display lists windows top-most first)."""
    return [w for w in d.windows() if w.name == "playerdata"]


def expect_sheets(d, g, left, what):
    """The sheets standing, once the presses are handled, are those expected (the ones the
    answered sheet covered)."""
    g.sync()
    stack = sheets(d)
    print(f"{what}: {len(stack)} answer sheets", flush=True)
    if [w.id for w in stack] != [w.id for w in left]:
        g.shot("failure")
        raise Failure(f"{what}: sheets {stack} stand, {left} expected")
    return stack


def close_over_next(d, g, sheet, nxt, burst, what):
    """Closes the sheet with a burst on its 閉じる where it stands over the screen rectangle
    nxt, a NEXT: the sheet goes, and no question of NEXT's opens."""
    close = (sheet.x + 560, sheet.y + 456, sheet.x + 560 + 80, sheet.y + 456 + 30)
    burst(d, *overlap(nxt, close))
    stage(f"a {what} on the sheet's 閉じる")
    g.sync()
    wins = d.windows()
    if QUESTION(wins):
        g.shot("failure")
        raise Failure(f"the {what} on 閉じる pressed NEXT beneath it: the transfer question opened")
    if SHEET(wins):
        g.shot("failure")
        raise Failure(f"a player sheet stands after the {what} on 閉じる")
    print(f"the {what} on 閉じる over NEXT closed the sheet and asked nothing", flush=True)


def sheet_close_over_next(d, g, main):
    """A player sheet from the club's list; its 閉じる stands over NEXT of the main screen."""
    x0, y0 = client(main, 461)
    nxt = (x0 + 560, y0 + 423, x0 + 560 + 80, y0 + 423 + 30)
    for burst, what, tag in ((triple_click, "triple click", "triple"),
                             (moved_double_click, "moved double click", "moved")):
        click(d, main, 461, 248 + 60, 146 + 30, double=True)     # the first member row
        sheet = g.wait_for("the player sheet", SHEET, OPENS, boxes)
        g.sync()
        time.sleep(0.6)
        g.shot(f"sheet-over-main-{tag}", sheet)
        close_over_next(d, g, sheet, nxt, burst, what)
        main = g.wait_for("the main screen after the sheet closed", MAIN, OPENS, boxes)
        g.shot(f"main-after-{tag}-close", main)
    return main


def market_sheet_close_over_next(d, g, trade):
    """A player sheet from the week's market; a moved double click on its 閉じる, where it
    stands over the transfer window's NEXT, closes it and moves no step on."""
    click(d, trade, 461, 210 + 100, 225 + 30, double=True)   # a market row
    sheet = g.wait_for("a market player sheet", SHEET, OPENS, boxes)
    g.sync()
    time.sleep(0.6)
    g.shot("market-sheet-over-next", sheet)
    x0, y0 = client(trade, 461)
    close_over_next(d, g, sheet, (x0 + 568, y0 + 423, x0 + 568 + 80, y0 + 423 + 30), moved_double_click,
                    "moved double click")
    g.shot("transfer-after-moved-close", trade)


def stacked_answer_sheets(d, g):
    trade = g.wait_for("the transfer window", TRADE, OPENS, boxes)
    settle(d, g, trade)
    market_sheet_close_over_next(d, g, trade)
    click(d, trade, 461, 568 + 40, 423 + 15)                 # NEXT: step 2, all offers
    g.sync()
    if sheets(d):
        g.shot("failure")
        raise Failure("answer sheets opened at the offers step: the moved press on 閉じる had pressed NEXT")
    # NEXT judges the offers; the press 150 ms later, 6 px away, lands on the 移籍拒否 of the
    # top sheet it opened.
    x0, y0 = client(trade, 461)
    moved_double_click(d, x0 + 568 + 40, y0 + 423 + 15)
    stage("the offers judged by a moved double click on NEXT")
    g.sync()
    stack = sheets(d)
    print(f"after the offers were judged by a moved double click on NEXT: {len(stack)} answer sheets", flush=True)
    if len(stack) != ANSWER_SHEETS:
        g.shot("failure")
        raise Failure(f"{len(stack)} answer sheets stand, the week gives {ANSWER_SHEETS}")
    g.shot("answer-sheets-stacked", stack[0])
    g.shot("transfer-with-sheets", trade)
    top = stack[0]
    triple_click(d, top.x + 560 + 40, top.y + 454 + 15)      # 移籍拒否 of the top sheet
    stage("a triple click on the top sheet's 移籍拒否")
    stack = expect_sheets(d, g, stack[1:], "after a triple click on the top sheet's 移籍拒否")
    g.shot("answer-after-triple-refusal", stack[0])
    # Return answers a sheet as 移籍承諾 does; pressed twice quickly on the sheet on top, it
    # answers that sheet alone.
    d.wait_gap()
    d.x("xdotool", "windowfocus", "--sync", str(stack[0].id))
    d.x("xdotool", "key", "--delay", "80", "Return", "Return")
    d.pressed()
    stage("Return twice quickly")
    stack = expect_sheets(d, g, stack[1:], "after Return twice quickly")
    g.shot("answer-after-double-return", stack[0])


def play(args):
    out, folder, runtime = game_folder(args, "soccer-e2e-bursts-")
    env = {"SOCCER_SEED": SEED, "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}
    d = Display(out)
    started = time.time()
    g = None
    try:
        g = Game(d, os.path.join(folder, "soccer"), folder, out, "bursts", env)
        main = sheet_close_over_next(d, g, new_game(d, g))
        click(d, main, 461, 560 + 40, 423 + 15)              # 移籍
        ask = g.wait_for("the question before the transfer window", QUESTION, OPENS, boxes)
        g.sync()
        d.key(ask, "y")
        stacked_answer_sheets(d, g)
        err = g.unexpected_stderr()
        if err:
            raise Failure(f"printed to standard error: {err!r}")
    finally:
        if g:
            g.kill()
        d.close()
    shutil.rmtree(folder, ignore_errors=True)
    print(f"bursts road in {time.time() - started:.1f} s; screenshots in {out}", flush=True)


if __name__ == "__main__":
    a = road_args(__doc__)
    main_wrapper(lambda: play(a))
