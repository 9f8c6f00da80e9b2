#!/usr/bin/env python3
"""The real `soccer` on a virtual X server, started in a folder where data/history.txt is
random bytes and data/tmp holds what a killed run left (hidden temporary files, the news
end's aside names) beside files of the player's with names like them, and data/ the speed
file's temporary file beside others of such names. The start removes only the leftovers; the title tells once that the history cannot be read; a new game
starts without a second message, and a slot saved through the menu is written.

Screenshots and the program's output are kept in --out.
"""
import os
import random
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdrive import OPENS, Display, Failure, Game, main_wrapper, named  # noqa: E402
from play_game import boxes, click, game_folder, road_args, settle  # noqa: E402

TITLE = named(r"^Quillomar 2$", size=(640, 480), pos=(200, 130))
MAIN = named(r"年目$", pos=(200, 130))
SAVE = named(r"", size=(700, 520), pos=(190, 120))
SLOT = "e2e"
# What a killed run left and the player's files with names like them: in data/tmp, and
# in data/ itself beside the speed file.
PLANTED = {
    "tmp": ([".110.tmpAb12Cd", ".goal0.tmpXyZ789", ".trade.txt.tmp0a1B2c", "110~", "241~"],
            ["110.tmp", ".110.tmp", "110~x", "abc~"]),
    "": ([".msp.dat.tmpQx81Lp"], [".notes.txt.tmpQx81Lp", ".msp.dat.tmpQx81L"]),
}


def message(d, g, what):
    """The one message box there is now, dismissed; its screenshot is kept."""
    msg = g.wait_for(what, lambda wins: boxes(d, wins), OPENS)
    settle(d, g, msg)
    g.shot("message-history", msg)
    d.key(msg, "Return")
    g.wait_gone(msg, what)


def play(args):
    out, folder, runtime = game_folder(args, "soccer-history-")
    data = os.path.join(folder, "data")
    noise = random.Random(7)
    with open(os.path.join(data, "history.txt"), "wb") as f:
        f.write(bytes(noise.randrange(256) for _ in range(4000)))
    for sub, (leftovers, players) in PLANTED.items():
        os.makedirs(os.path.join(data, sub), exist_ok=True)
        for name in leftovers + players:
            with open(os.path.join(data, sub, name), "w") as f:
                f.write(name)
    env = {"SOCCER_SEED": "history", "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}
    d = Display(out)
    started = time.time()
    g = Game(d, os.path.join(folder, "soccer"), folder, out, "run", env)
    try:
        message(d, g, "the message about data/history.txt")
        for sub, (leftovers, players) in PLANTED.items():
            now = set(os.listdir(os.path.join(data, sub)))
            where = os.path.join("data", sub)
            if now & set(leftovers):
                raise Failure(f"the start left {sorted(now & set(leftovers))} in {where}")
            if set(players) - now:
                raise Failure(f"the start removed the player's {sorted(set(players) - now)} from {where}")
        title = g.wait_for("the title window", TITLE, OPENS, boxes)
        settle(d, g, title)
        g.shot("title", title)
        click(d, title, 480, 80 + 45, 344 + 15)            # 新規スタート
        main = g.wait_for("the main screen of a new game", MAIN, OPENS, boxes)
        settle(d, g, main)
        g.shot("main", main)

        click(d, main, 461, 28, -12)                       # menu セーブ
        save = g.wait_for("the save window", SAVE, OPENS, boxes)
        settle(d, g, save)
        click(d, save, 520, 310 + 40, 312 + 15)            # 新規保存
        ask = g.wait_for("the slot name question", named(r"^新規ファイル名$"), OPENS, boxes)
        g.sync()
        d.type_text(ask, SLOT)
        d.key(ask, "Return")
        try:
            g.wait_gone(save, "the save window after saving")
        except Failure:
            g.shot("failure")
            raise
        g.sync()
        if boxes(d, d.windows()):
            g.shot("failure")
            raise Failure("a message while saving")
        if not os.path.exists(os.path.join(data, "savedata", SLOT + ".dat")):
            raise Failure("the save window closed but no slot file was written")
        g.shot("main-saved", MAIN(d.windows()))
    finally:
        g.kill()
        d.close()
    shutil.rmtree(folder, ignore_errors=True)
    print(f"whole road in {time.time() - started:.1f} s; screenshots in {out}", flush=True)


if __name__ == "__main__":
    a = road_args(__doc__)
    main_wrapper(lambda: play(a))
