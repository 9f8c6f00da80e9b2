#!/usr/bin/env python3
"""The real `soccer` on a virtual X server: a watched friendly at the top speed with the
supplied pitch, then one with a 4000 x 3000 photo (a few MB) as data/skin/pitch.jpg. The
photo is taken without a message and each match ends, handing over to the news; the
screenshots show the photo's whole pitch at the window's size.

Each match is timed from its window to the news, and the program's memory is read from
/proc while it runs. The figures are printed, not judged: a loaded machine slows both.
Screenshots and the program's output are kept in --out.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdrive import OPENS, Display, Failure, Game, main_wrapper, stage  # noqa: E402
from play_game import game_folder, new_game, road_args, NEWS  # noqa: E402
from play_badfiles import MATCH, box, friendly  # noqa: E402

PITCH = os.path.join("data", "skin", "pitch.jpg")
# However loaded the machine, a match at the top speed ends well within this.
MATCH_LIMIT = 400


def photo(path):
    """A 4000 x 3000 pitch: shaded grass with grain, and its lines in white."""
    lines = ["rectangle 60,60 3940,2940", "line 2000,60 2000,2940", "circle 2000,1500 2000,1900",
             "rectangle 60,900 700,2100", "rectangle 3300,900 3940,2100"]
    args = ["convert", "-size", "4000x3000", "gradient:#3a9a3a-#1f6f1f", "-attenuate", "0.35", "+noise", "Gaussian",
            "-stroke", "white", "-strokewidth", "25", "-fill", "none"]
    for line in lines:
        args += ["-draw", line]
    subprocess.run(args + ["-quality", "90", path], check=True)


def memory(pid):
    """Resident and peak resident memory in MB, from /proc."""
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return int(fields["VmRSS"].split()[0]) // 1024, int(fields["VmHWM"].split()[0]) // 1024


def watch(args, tag, pitch):
    """One friendly in a game folder of its own, kept in --out/<tag>: the time from its
    window to the news, the pitch file's size and the memory figures."""
    out, folder, runtime = game_folder(argparse.Namespace(**{**vars(args), "out": os.path.join(args.out, tag)}),
                                       f"soccer-pitch-{tag}-")
    with open(os.path.join(folder, "data", "msp.dat"), "wb") as f:
        f.write(b"6\r\n")
    if pitch:
        stage("a photo made as the pitch")
        photo(os.path.join(folder, PITCH))
    size = os.path.getsize(os.path.join(folder, PITCH))
    env = {"SOCCER_SEED": "pitch", "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}
    d = Display(out)
    g = Game(d, os.path.join(folder, "soccer"), folder, out, tag, env)
    try:
        friendly(d, g, folder, new_game(d, g))
        match = g.wait_for("the friendly's match window", MATCH, OPENS, box)
        opened = time.time()
        time.sleep(3)
        g.shot("match-3s", match)
        rss = memory(g.proc.pid)
        time.sleep(7)
        g.shot("match-10s", match)
        g.wait_for("the end of the match (the news)", NEWS, MATCH_LIMIT, box)
        took = time.time() - opened
        peak = memory(g.proc.pid)[1]
        stage(f"{tag}: the match ended after {took:.1f} s")
    finally:
        g.kill()
        d.close()
    shutil.rmtree(folder, ignore_errors=True)
    return took, size, rss[0], peak


def play(args):
    shutil.rmtree(args.out, ignore_errors=True)
    results = {}
    for tag, pitch in (("supplied", False), ("photo", True)):
        results[tag] = watch(args, tag, pitch)
    for tag, (took, size, rss, peak) in results.items():
        print(f"{tag} pitch ({size // 1024} KB): match window to news in {took:.1f} s; "
              f"{rss} MB resident during the match, {peak} MB at the most", flush=True)


if __name__ == "__main__":
    a = road_args(__doc__)
    main_wrapper(lambda: play(a))
