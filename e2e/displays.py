#!/usr/bin/env python3
"""The virtual displays the drivers run on: drivers started together each get a server of
their own, and a server keeps what its clients left on it after the last of them has gone
(it does not reset between two runs of a program).

Each driver is a process of its own, as the end-to-end runs are: it starts a display, marks
its root window with a client that then leaves, and holds the display until told to end.
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdrive import CLOSES, Display, Failure, main_wrapper, stage  # noqa: E402

DRIVERS = 6
MARK = "XDRIVE_MARK"


def driver(out, tag):
    d = Display(os.path.join(out, tag), say=False)
    try:
        print(d.name, flush=True)
        d.x("xprop", "-root", "-f", MARK, "8s", "-set", MARK, tag)
        print("marked", flush=True)
        sys.stdin.read()
    finally:
        d.close()


def run(args):
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    me = os.path.abspath(__file__)
    procs = {f"driver{i}": subprocess.Popen([sys.executable, me, "--out", out, "--driver", f"driver{i}"],
                                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                            text=True)
             for i in range(DRIVERS)}
    try:
        names = {}
        for tag, p in procs.items():
            stage(f"{tag}: waiting for its display")
            name, marked = p.stdout.readline().strip(), p.stdout.readline().strip()
            if marked != "marked":
                p.stdin.close()
                raise Failure(f"{tag} did not get a display: {name!r} {p.stderr.read().strip()!r}")
            names[tag] = name
        if len(set(names.values())) != len(names):
            raise Failure(f"drivers met on one display: {names}")
        stage("each display's mark read")
        for tag, name in names.items():
            r = subprocess.run(["xprop", "-display", name, "-root", MARK], capture_output=True, text=True)
            if r.stdout.strip() != f'{MARK}(STRING) = "{tag}"':
                raise Failure(f"{tag}'s display {name} does not show its mark: {r.stdout.strip()!r} "
                              f"{r.stderr.strip()!r}")
        print(f"{len(names)} drivers on displays {sorted(names.values())}", flush=True)
    finally:
        for p in procs.values():
            if not p.stdin.closed:
                p.stdin.close()
        for p in procs.values():
            try:
                p.wait(CLOSES)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


def parse():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--out", required=True)
    p.add_argument("--driver")
    return p.parse_args()


if __name__ == "__main__":
    a = parse()
    if a.driver:
        driver(a.out, a.driver)
    else:
        main_wrapper(lambda: run(a))
