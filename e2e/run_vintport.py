#!/usr/bin/env python3
"""The real `vintport` on a virtual X server, in a game folder of previous-layout files:
its one message is shown and answered with the keyboard, it ends with status 0 and nothing
on standard error, the old save slots and exported clubs are then read by the game's own
readers, and the current and the broken file are left byte for byte. A second run changes
nothing.
"""
import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdrive import CLOSES, OPENS, Display, Failure, Game, fresh_folder, main_wrapper, named, stage  # noqa: E402

MESSAGE = named(r"^Quillomar 2$")
CONVERTED = {"savedata": ["inseason.dat", "preseason.dat"], "vs": ["club.dat", "club4bit.dat"]}
UNTOUCHED = {"savedata": ["current.dat"], "vs": ["broken.dat"]}


def snapshot(data):
    files = {}
    for sub in ("savedata", "vs"):
        for name in sorted(os.listdir(os.path.join(data, sub))):
            with open(os.path.join(data, sub, name), "rb") as f:
                files[(sub, name)] = f.read()
    return files


def check(args, data, sub, names, want_ok):
    kind = "save" if sub == "savedata" else "vs"
    stage(f"{sub}: {', '.join(names)} read by the game's readers")
    for name in names:
        r = subprocess.run([args.checker, kind, os.path.join(data, sub, name)], capture_output=True, text=True)
        print(r.stdout.strip(), flush=True)
        if (r.returncode == 0) != want_ok:
            verdict = "refused" if want_ok else "accepted"
            raise Failure(f"{sub}/{name} is {verdict} by the game's reader: {r.stdout.strip()} {r.stderr.strip()}")


def run_once(d, program, out, tag, runtime):
    g = Game(d, program, os.path.dirname(program), out, tag, {"XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"})
    try:
        box = g.wait_for("the converter's message", MESSAGE, OPENS)
        g.sync()
        g.shot("message", box)
        d.key(box, "Return")
        stage(f"{tag}: the message answered")
        rc = g.wait_exit(CLOSES)
    finally:
        g.kill()
    if rc != 0:
        raise Failure(f"{tag}: exit status {rc}")
    err = g.unexpected_stderr()
    if err:
        raise Failure(f"{tag}: printed to standard error: {err!r}")


def run(args):
    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    root = fresh_folder("vintport-e2e-")
    try:
        stage("previous-layout files made")
        r = subprocess.run([args.sample_maker, root], capture_output=True, text=True)
        if r.returncode != 0:
            raise Failure(f"the sample maker failed: {r.stderr.strip()}")
        game = os.path.join(root, "mixed")
        data = os.path.join(game, "data")
        os.makedirs(os.path.join(data, "tmp"), exist_ok=True)   # made by the game at every title screen
        os.makedirs(os.path.join(game, "vintport"), exist_ok=True)
        program = os.path.join(game, "vintport", "vintport")
        shutil.copy2(args.vintport, program)
        runtime = os.path.join(root, "run")
        os.makedirs(runtime, mode=0o700)

        check(args, data, "savedata", CONVERTED["savedata"], False)
        check(args, data, "vs", CONVERTED["vs"], False)
        before = snapshot(data)

        d = Display(out)
        try:
            run_once(d, program, out, "run1", runtime)
            after = snapshot(data)
            for sub, names in UNTOUCHED.items():
                for name in names:
                    if after[(sub, name)] != before[(sub, name)]:
                        raise Failure(f"{sub}/{name} was changed")
            for sub, names in CONVERTED.items():
                for name in names:
                    if after[(sub, name)] == before[(sub, name)]:
                        raise Failure(f"{sub}/{name} was not converted")
            check(args, data, "savedata", CONVERTED["savedata"] + UNTOUCHED["savedata"], True)
            check(args, data, "vs", CONVERTED["vs"], True)
            check(args, data, "vs", UNTOUCHED["vs"], False)
            if os.listdir(os.path.join(data, "tmp")):
                raise Failure(f"scratch files left in data/tmp: {os.listdir(os.path.join(data, 'tmp'))}")

            run_once(d, program, out, "run2", runtime)
            if snapshot(data) != after:
                raise Failure("a second run changed files that were already converted")
        finally:
            d.close()
    finally:
        shutil.rmtree(root, ignore_errors=True)


def parse():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--vintport", required=True)
    p.add_argument("--sample-maker", required=True)
    p.add_argument("--checker", required=True)
    p.add_argument("--out", required=True)
    return p.parse_args()


if __name__ == "__main__":
    a = parse()
    main_wrapper(lambda: run(a))
