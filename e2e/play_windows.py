#!/usr/bin/env python3
"""Windows that never trap the player and presses that land where aimed, on the real
`soccer` under a virtual X server: the emblem's file dialog in Japanese; a double click on
the export window's 保存 shows the comment box and waits for its answer; after the transfer
window, whose triple-clicked NEXT refuses no offer on the answer sheet that opens under
it, a player sheet opened from the tactics window over a prepared matchday closes with
閉じる, Escape and Return.

Screenshots and the program's output are kept in --out.
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdrive import CLOSES, OPENS, Display, Failure, Game, main_wrapper, named, stage, wait_until  # noqa: E402
from play_game import (game_folder, new_game, overlap, prepare_watched, road_args, triple_click, SAVE,  # noqa: E402
                       SHEET, TRADE, boxes, click, client, gone, news_to_main, quit_through_menu, settle,
                       transfer_window)

SEED = "e2e-windows"
TACTICS = named(r"", size=(660, 480), pos=(200, 130))
COMMENT = named(r"^コメント追加$")
# The offers on the player's own club in week 1 under the seed: each opens an answer sheet.
ANSWER_SHEETS = 1


def wait_gone(win, what, timeout, d):
    stage(f"waiting for {what} to close")
    wait_until(f"{what} stayed open", lambda: gone(d, win), timeout)


def file_dialog(d, g, main):
    before = {w.id for w in d.windows()}
    click(d, main, 461, 184 + 14, 52 + 14)               # the club's emblem
    dlg = g.wait_new(before, "the emblem's file dialog", dialog=True)
    g.sync()
    g.shot("filedialog", dlg)
    d.key(dlg, "Escape")
    wait_gone(dlg, "the file dialog", CLOSES, d)


def export(d, g, folder, main):
    """An export made through 新規保存, then the same slot saved again by a double click on
    保存: the comment box must stand until it is answered."""
    click(d, main, 461, 173, -12)                          # menu vsdata書出
    save = g.wait_for("the export window", SAVE, OPENS, boxes)
    settle(d, g, save)
    click(d, save, 520, 310 + 40, 312 + 15)               # 新規保存
    ask = g.wait_for("the slot name question", named(r"^新規ファイル名$"), OPENS, boxes)
    g.sync()
    d.type_text(ask, "e2e")
    d.key(ask, "Return")
    comment = g.wait_for("the comment box after 新規保存", COMMENT, OPENS, boxes)
    g.sync()
    time.sleep(0.6)   # read first: Return again at once belongs to the box it went down in
    d.key(comment, "Return")
    wait_gone(save, "the export window", CLOSES, d)

    click(d, main, 461, 173, -12)
    save = g.wait_for("the export window again", SAVE, OPENS, boxes)
    settle(d, g, save)
    click(d, save, 520, 310 + 40, 376 + 15, double=True)  # 保存, double-clicked
    comment = g.wait_for("the comment box after a double click on 保存", COMMENT, OPENS, boxes)
    g.sync()   # both presses handled
    if gone(d, comment):
        raise Failure("the comment box was answered by the double click itself")
    g.shot("export-comment", comment)
    d.type_text(comment, "seen")
    d.key(comment, "Return")
    wait_gone(save, "the export window after the comment", CLOSES, d)
    with open(os.path.join(folder, "data", "vs", "e2e.dat"), "rb") as f:
        if b"seen" not in f.read():
            raise Failure("the exported club does not carry the comment typed in the box")


def triple_click_next(d, g):
    """Week 1: NEXT to step 2, then a triple click on NEXT where the answer sheet's 移籍拒否
    will stand once the offers are judged. The rest of the burst must refuse nothing."""
    trade = g.wait_for("the transfer window", TRADE, OPENS, boxes)
    settle(d, g, trade)
    # The toolkit's own menu of a spin edit (the age filter), to be read as a player would.
    before = {w.id for w in d.windows()}
    x0, y0 = client(trade, 461)
    d.move_click(x0 + 56 + 12, y0 + 304 + 8, button=3)
    menu = g.wait_new(before, "the spin edit's menu")
    d.settled(menu)
    g.shot("spinedit-menu", menu)
    d.wait_gap()
    d.x("xdotool", "key", "Escape")
    d.pressed()
    wait_gone(menu, "the spin edit's menu", CLOSES, d)
    click(d, trade, 461, 568 + 40, 423 + 15)             # NEXT: step 2, all offers
    g.sync()
    time.sleep(1.0)   # the burst below is one of its own
    x0, y0 = client(trade, 461)
    nxt = (x0 + 568, y0 + 423, x0 + 568 + 80, y0 + 423 + 30)
    refuse = (200 + 560, 130 + 454, 200 + 560 + 80, 130 + 454 + 30)   # the sheet's place
    triple_click(d, *overlap(nxt, refuse))
    stage("the offers judged by a triple click on NEXT")
    g.sync()   # all three presses handled
    sheets = [w for w in d.windows() if w.name == "playerdata"]
    print(f"answer sheets after the triple click: {len(sheets)}", flush=True)
    if len(sheets) != ANSWER_SHEETS:
        raise Failure(f"{len(sheets)} answer sheets stand after the triple click, the week gives {ANSWER_SHEETS}")
    g.shot("answer-after-triple-click", sheets[-1])


def sheet_over_tactics(d, g, main):
    main = prepare_watched(d, g, main)                    # NEXT: the matchday is prepared
    click(d, main, 461, 248 + 40, 424 + 15)               # 戦術, modal over the main screen
    tactics = g.wait_for("the tactics window", TACTICS, OPENS, boxes)
    settle(d, g, tactics)
    for how in ("閉じる", "Escape", "Return"):
        d.move_click(tactics.x + 320 + 60, tactics.y + 128 + 70, double=True)   # a member row
        sheet = g.wait_for(f"the player sheet ({how})", SHEET, OPENS, boxes)
        g.sync()
        time.sleep(0.6)   # the double click that opened it is over
        if how == "閉じる":
            g.shot("sheet-over-tactics", sheet)
            d.move_click(sheet.x + 560 + 40, sheet.y + 456 + 15)
        else:
            d.key(sheet, how)
        wait_gone(sheet, f"the player sheet closed with {how}", CLOSES, d)
        g.sync()
        time.sleep(0.6)
    d.move_click(tactics.x + 552 + 40, tactics.y + 416 + 15)   # 戻る
    wait_gone(tactics, "the tactics window", CLOSES, d)


def play(args):
    out, folder, runtime = game_folder(args, "soccer-e2e-windows-")
    # A machine in English: the toolkit's texts must be Japanese all the same.
    env = {"SOCCER_SEED": SEED, "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}
    d = Display(out)
    started = time.time()
    g = None
    try:
        g = Game(d, os.path.join(folder, "soccer"), folder, out, "windows", env)
        main = new_game(d, g)
        file_dialog(d, g, main)
        export(d, g, folder, main)

        click(d, main, 461, 560 + 40, 423 + 15)          # 移籍
        ask = g.wait_for("the question before the transfer window", named(r"^情報$"), OPENS, boxes)
        g.sync()
        d.key(ask, "y")
        triple_click_next(d, g)
        transfer_window(d, g)
        main, _ = news_to_main(d, g, "after-transfer", 12, pace=0.9)
        settle(d, g, main)
        sheet_over_tactics(d, g, main)
        quit_through_menu(d, g, "windows")
    finally:
        if g:
            g.kill()
        d.close()
    shutil.rmtree(folder, ignore_errors=True)
    print(f"windows road in {time.time() - started:.1f} s; screenshots in {out}", flush=True)


if __name__ == "__main__":
    a = road_args(__doc__)
    main_wrapper(lambda: play(a))
