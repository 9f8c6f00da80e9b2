#!/usr/bin/env python3
"""The real `soccer` on a virtual X server with a FIFO in place of the title picture and a
link to /dev/zero in place of the match's start whistle: the game neither waits for a
writer nor reads for ever. Each is named once in a message; the title is drawn on its
plain colour, a new game starts, its club is exported, and a friendly between two copies
of it is watched, silent where the whistle would sound, until the clock has moved on.

Screenshots and the program's output are kept in --out.
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdrive import OPENS, Display, Failure, Game, main_wrapper, named, stage  # noqa: E402
from play_game import game_folder, game_menu, road_args, settle  # noqa: E402

TITLE = named(r"^Quillomar 2$", size=(640, 480), pos=(200, 130))
MAIN = named(r"年目$", pos=(200, 130))
SAVE = named(r"", size=(700, 520), pos=(190, 120))
MATCH = named(r"", size=None, pos=(320, 5))
PICTURE = os.path.join("data", "skin", "title.jpg")
# Where the menu entry vsdata書出 stands, and the friendly grid's first club row and its
# right-hand arrow column (the grid's own left column is 35 pixels wide).
EXPORT_X = 150
ROW_Y = 32
RIGHT_X = 185
WHISTLE = os.path.join("data", "sound", "mstart.wav")


def box(d, wins):
    for w in wins:
        if w.name in ("Quillomar 2", "エラー", "警告") and d.is_dialog(w):
            return w
    return None


def click(d, win, height, cx, cy):
    """A click in the client area, which a main menu, when there is one, sits above."""
    d.move_click(win.x + cx, win.y + (win.h - height) + cy)


def one_message(d, g, what, name):
    """The one message about a supplied file, dismissed; it must name the file."""
    msg = g.wait_for(f"the message about {name}", lambda wins: box(d, wins), OPENS)
    settle(d, g, msg)
    g.shot(f"message-{what}", msg)
    d.key(msg, "Return")
    g.wait_gone(msg, f"the message about {name}")


def friendly(d, g, folder, main):
    """From the main screen of a new game: its club exported, back to the title, and a
    friendly between two copies of it started (its window opens next, after any message)."""
    click(d, main, 461, EXPORT_X, -12)            # menu vsdata書出
    save = g.wait_for("the export window", SAVE, OPENS, box)
    settle(d, g, save)
    click(d, save, 520, 310 + 40, 312 + 15)            # 新規保存
    ask = g.wait_for("the club file name question", named(r"^新規ファイル名$"), OPENS, box)
    g.sync()
    d.type_text(ask, "e2e")
    d.key(ask, "Return")
    comment = g.wait_for("the comment question", named(r"^コメント追加$"), OPENS, box)
    g.sync()
    time.sleep(0.6)   # read first: Return again at once belongs to the box it went down in
    d.key(comment, "Return")
    g.wait_for("the main screen after the export", lambda wins: MAIN(wins) if not SAVE(wins) else None, OPENS, box)
    if not os.path.exists(os.path.join(folder, "data", "vs", "e2e.dat")):
        raise Failure("no exported club was written")

    main = MAIN(d.windows())
    settle(d, g, main)
    popup = game_menu(d, main, g)
    d.move_click(popup.x + 40, popup.y + 12)           # タイトル画面へ, the first entry
    title = g.wait_for("the title window again", TITLE, OPENS, box)
    settle(d, g, title)
    click(d, title, 480, 464 + 45, 344 + 15)           # データ対戦
    save = g.wait_for("the friendly window", SAVE, OPENS, box)
    settle(d, g, save)
    # The exported club on both sides: the arrows' columns of its row.
    click(d, save, 520, 239 + 17, 48 + ROW_Y)
    g.sync()
    click(d, save, 520, 239 + RIGHT_X, 48 + ROW_Y)
    g.sync()
    d.settled(save)
    g.shot("friendly", save)
    click(d, save, 520, 310 + 40, 376 + 15)            # 対戦
    stage("the friendly started")


def play(args):
    out, folder, runtime = game_folder(args, "soccer-badfiles-")
    with open(os.path.join(folder, "data", "msp.dat"), "wb") as f:
        f.write(b"6\r\n")
    os.remove(os.path.join(folder, PICTURE))
    os.mkfifo(os.path.join(folder, PICTURE))
    os.remove(os.path.join(folder, WHISTLE))
    os.symlink("/dev/zero", os.path.join(folder, WHISTLE))
    env = {"SOCCER_SEED": "badfiles", "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}
    d = Display(out)
    started = time.time()
    g = Game(d, os.path.join(folder, "soccer"), folder, out, "run", env)
    try:
        one_message(d, g, "title-picture", "the title picture (a FIFO)")
        title = g.wait_for("the title window", TITLE, OPENS, box)
        settle(d, g, title)
        g.shot("title", title)
        click(d, title, 480, 80 + 45, 344 + 15)            # 新規スタート
        main = g.wait_for("the main screen of a new game", MAIN, OPENS, box)
        settle(d, g, main)
        g.shot("main", main)

        friendly(d, g, folder, main)
        one_message(d, g, "whistle", "the start whistle (a link to /dev/zero)")
        match = g.wait_for("the friendly's match window", MATCH, OPENS, box)
        first = g.shot("match-1", match)
        time.sleep(3)   # the clock moves on meanwhile
        second = g.shot("match-2", match)
        with open(first, "rb") as a, open(second, "rb") as b:
            if a.read() == b.read():
                raise Failure("the match stands still")
        if box(d, d.windows()):
            g.shot("failure")
            raise Failure("a second message during the match")
    finally:
        g.kill()
        d.close()
    shutil.rmtree(folder, ignore_errors=True)
    print(f"whole road in {time.time() - started:.1f} s; screenshots in {out}", flush=True)


if __name__ == "__main__":
    a = road_args(__doc__)
    main_wrapper(lambda: play(a))
