#!/usr/bin/env python3
"""The real `soccer` on a virtual X server with pictures of other sizes than the windows':
a 1280 x 960 data/skin/title.jpg and a 1 x 1 data/skin/pitch.jpg. The title shows the
picture's top-left 640 x 480 at 1:1, as its picture control draws it; a new game's club is
exported and a friendly between two copies of it is watched for a few seconds, on the one
pixel's colour over the whole match picture with every man drawn on it.

Each stage is printed as it is reached. The screenshots are read pixel by pixel (through
ImageMagick) and kept in --out with the program's output.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdrive import OPENS, Display, Failure, Game, main_wrapper, stage  # noqa: E402
from play_game import game_folder, road_args  # noqa: E402
from play_badfiles import MAIN, MATCH, TITLE, box, click, friendly, settle  # noqa: E402

TITLE_PICTURE = os.path.join("data", "skin", "title.jpg")
PITCH_PICTURE = os.path.join("data", "skin", "pitch.jpg")
# The title: four quadrants of 640 x 480 and a white disc in the middle of the first.
QUADRANTS = ((200, 40, 40), (40, 170, 60), (40, 60, 190), (230, 230, 230))
DISC = (320, 240, 100)
GRASS = (200, 60, 160)
NUMBER_GROUND = (0, 128, 0)   # behind a sprite's shirt number


def hexcolour(rgb):
    return "#%02x%02x%02x" % rgb


def title_picture(path):
    x, y, r = DISC
    args = ["convert", "-size", "1280x960", "xc:" + hexcolour(QUADRANTS[3])]
    for i, (left, top) in enumerate(((0, 0), (640, 0), (0, 480))):
        args += ["-fill", hexcolour(QUADRANTS[i]), "-draw", f"rectangle {left},{top} {left + 639},{top + 479}"]
    args += ["-fill", "white", "-draw", f"circle {x},{y} {x + r},{y}", "-quality", "95", path]
    subprocess.run(args, check=True)


def pixels(png):
    """Width, height and the RGB bytes of a screenshot."""
    ppm = subprocess.run(["convert", png, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    fields, at = [], 0
    while len(fields) < 4:   # magic, width, height, maximum, each ended by white space
        end = at
        while ppm[end] not in b" \t\r\n":
            end += 1
        fields.append(ppm[at:end])
        at = end + 1
    return int(fields[1]), int(fields[2]), ppm[at:]


def near(got, want, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(got, want))


def check_title(png):
    """The picture's top-left at 1:1: where the title shows its quadrant and disc, and where a
    squeezed picture would show another quadrant or the disc."""
    w, h, rgb = pixels(png)
    probes = [((320, 240), (255, 255, 255)),   # the disc's middle
              ((160, 120), QUADRANTS[0]),      # squeezed: the disc's middle
              ((600, 300), QUADRANTS[0]),      # squeezed: the second quadrant
              ((100, 450), QUADRANTS[0])]      # squeezed: the third quadrant
    for (x, y), want in probes:
        at = 3 * (y * w + x)
        got = tuple(rgb[at:at + 3])
        if not near(got, want):
            raise Failure(f"the title shows {got} at {x},{y} where its picture at 1:1 has {want} ({png})")


def check_match(png):
    """The one pixel's colour under most of the match picture, and the men's shirt numbers
    on it all over the pitch."""
    w, h, rgb = pixels(png)
    grass = numbers = 0
    halves = [0, 0]
    for i in range(0, len(rgb), 3):
        px = tuple(rgb[i:i + 3])
        if near(px, GRASS, 12):
            grass += 1
        elif px == NUMBER_GROUND:
            numbers += 1
            halves[(i // 3) % w >= w // 2] += 1
    if grass < w * h // 2:
        raise Failure(f"the one-pixel pitch covers only {grass} of {w * h} pixels of the match ({png})")
    if numbers < 200 or min(halves) < 50:
        raise Failure(f"the men are not drawn over the pitch: {numbers} pixels of shirt-number ground, "
                      f"{halves} in the left and right halves ({png})")
    return grass, numbers


def play(args):
    out, folder, runtime = game_folder(args, "soccer-pictures-")
    with open(os.path.join(folder, "data", "msp.dat"), "wb") as f:
        f.write(b"6\r\n")
    title_picture(os.path.join(folder, TITLE_PICTURE))
    subprocess.run(["convert", "-size", "1x1", "xc:" + hexcolour(GRASS), "-quality", "95",
                    os.path.join(folder, PITCH_PICTURE)], check=True)
    env = {"SOCCER_SEED": "pictures", "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}
    d = Display(out)
    started = time.time()
    g = Game(d, os.path.join(folder, "soccer"), folder, out, "run", env)
    try:
        stage("the title with a 1280 x 960 picture")
        title = g.wait_for("the title window", TITLE, OPENS, box)
        settle(d, g, title)
        check_title(g.shot("title", title))
        stage("its top-left is shown at 1:1")
        click(d, title, 480, 80 + 45, 344 + 15)            # 新規スタート
        main = g.wait_for("the main screen of a new game", MAIN, OPENS, box)
        settle(d, g, main)
        stage("a new game: its club exported and a friendly against it")
        friendly(d, g, folder, main)
        match = g.wait_for("the friendly's match window", MATCH, OPENS, box)
        stage("the friendly on a 1 x 1 pitch")
        time.sleep(3)
        grass, numbers = check_match(g.shot("match-3s", match))
        stage(f"the pitch's colour under {grass} pixels, {numbers} pixels of the men's shirt numbers")
        if g.unexpected_stderr():
            raise Failure(f"printed to standard error: {g.unexpected_stderr()!r}")
    finally:
        g.kill()
        d.close()
    shutil.rmtree(folder, ignore_errors=True)
    print(f"pictures road in {time.time() - started:.1f} s; screenshots in {out}")


if __name__ == "__main__":
    a = road_args(__doc__)
    main_wrapper(lambda: play(a))
