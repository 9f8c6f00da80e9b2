#!/usr/bin/env python3
"""A road that runs out of its budget says so itself, before the test run would stop it
(its stop is a kill, which says nothing): it names the stage it stood at, leaves a
screenshot of its display, closes the display and fails.

The road under test runs as a process of its own with a budget of a few seconds and waits
for a window that never opens, with an allowance far beyond that budget.
"""
import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdrive import CLOSES, Display, Failure, main_wrapper, stage, wait_until  # noqa: E402

BUDGET = 3
STAGE = "waiting for a window nobody opens"


def stalled_road(out):
    d = Display(out)
    try:
        stage(STAGE)
        wait_until("a window opened", lambda: False, 100 * BUDGET)
    finally:
        d.close()


def run(args):
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    shot = os.path.join(out, "out-of-time.png")
    if os.path.exists(shot):
        os.remove(shot)
    env = dict(os.environ, XDRIVE_BUDGET=str(BUDGET))
    stage(f"a road with a budget of {BUDGET} s that waits for ever")
    r = subprocess.run([sys.executable, os.path.abspath(__file__), "--out", out, "--stalled"], env=env,
                       capture_output=True, text=True, timeout=CLOSES)
    said = r.stdout + r.stderr
    print(said, flush=True)
    if r.returncode != 1:
        raise Failure(f"the stalled road ended with status {r.returncode}, not as a failure")
    if f"FAILED at [{STAGE}]: the road's {BUDGET} s ran out" not in r.stderr:
        raise Failure("the stalled road did not say that its budget ran out at the stage it stood at")
    if not os.path.exists(shot):
        raise Failure("the stalled road left no screenshot of its display")
    display = re.search(r"display :(\d+) started", r.stdout)
    if not display:
        raise Failure("the stalled road did not say which display it started")
    if os.path.exists(f"/tmp/.X11-unix/X{display.group(1)}"):
        raise Failure(f"the stalled road left its display :{display.group(1)} running")


def parse():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--out", required=True)
    p.add_argument("--stalled", action="store_true", help="be the road under test")
    return p.parse_args()


if __name__ == "__main__":
    a = parse()
    if a.stalled:
        main_wrapper(lambda: stalled_road(a.out))
    else:
        main_wrapper(lambda: run(a))
