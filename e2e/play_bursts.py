#!/usr/bin/env python3
"""Bursts of presses and keys act once, on the real `soccer` under a virtual X server: a
triple click on a player sheet's 閉じる over the pre-season main screen presses nothing
beneath it; the transfer window's NEXT, twice, opens three answer sheets one over another,
a triple click on the top one's 移籍拒否 answers that sheet alone, and Return pressed twice
quickly on the next answers it alone.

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


def sheet_close_over_next(d, g, main):
    """A player sheet from the club's list; its 閉じる stands over NEXT of the main screen."""
    click(d, main, 461, 248 + 60, 146 + 30, double=True)     # the first member row
    sheet = g.wait_for("the player sheet", SHEET, OPENS, boxes)
    g.sync()
    time.sleep(0.6)
    g.shot("sheet-over-main", sheet)
    x0, y0 = client(main, 461)
    nxt = (x0 + 560, y0 + 423, x0 + 560 + 80, y0 + 423 + 30)
    close = (sheet.x + 560, sheet.y + 456, sheet.x + 560 + 80, sheet.y + 456 + 30)
    triple_click(d, *overlap(nxt, close))
    stage("a triple click on the sheet's 閉じる")
    g.sync()
    wins = d.windows()
    if QUESTION(wins):
        g.shot("failure")
        raise Failure("the triple click on 閉じる pressed NEXT beneath it: the transfer question opened")
    if SHEET(wins):
        raise Failure("the player sheet stayed open after the triple click on 閉じる")
    main = g.wait_for("the main screen after the sheet closed", MAIN, OPENS, boxes)
    g.shot("main-after-triple-close", main)
    return main


def stacked_answer_sheets(d, g):
    trade = g.wait_for("the transfer window", TRADE, OPENS, boxes)
    settle(d, g, trade)
    click(d, trade, 461, 568 + 40, 423 + 15)                 # NEXT: step 2, all offers
    g.sync()
    time.sleep(1.0)
    click(d, trade, 461, 568 + 40, 423 + 15)                 # NEXT: the offers are judged
    stage("the offers judged")
    g.sync()
    stack = sheets(d)
    print(f"after the offers were judged: {len(stack)} answer sheets", flush=True)
    if len(stack) != ANSWER_SHEETS:
        raise Failure(f"{len(stack)} answer sheets opened, the week gives {ANSWER_SHEETS}")
    g.shot("answer-sheets-stacked", stack[0])
    top = stack[0]
    triple_click(d, top.x + 560 + 40, top.y + 454 + 15)      # 移籍拒否 of the top sheet
    stage("a triple click on the top sheet's 移籍拒否")
    stack = expect_sheets(d, g, stack[1:], "after a triple click on the top sheet's 移籍拒否")
    g.shot("answer-after-triple-refusal", stack[0])
    # Return answers a sheet as 移籍承諾 does; pressed twice quickly on the sheet on top, it
    # answers that sheet alone.
    d.x("xdotool", "windowfocus", "--sync", str(stack[0].id))
    d.x("xdotool", "key", "--delay", "80", "Return", "Return")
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
