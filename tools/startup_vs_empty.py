#!/usr/bin/env python3
"""Start-up of the program against an empty Qt Widgets window, as whole processes.

Each run starts the process with TRELLUDIO_QUIT_ON_FIRST_PAINT=1, which ends it
right after every window it shows (the program's window and the language dialog
over it) has painted once, and takes the wall time from the start to the exit. The two commands run in turn (program, empty window, program, ...)
so that a drift of the machine's speed touches both; the ratio is taken pair by
pair. Without DISPLAY an Xvfb server is started for the runs.

  tools/startup_vs_empty.py [build-dir] [runs]     (default build-bench, 21)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time


def run(cmd, env):
    t0 = time.monotonic()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # A blocking wait, the time limit kept by a timer: waiting with a timeout,
    # subprocess polls the process with sleeps growing to 50 ms, and every
    # figure above 63 ms came out rounded up to the next poll (113, 163, 213 ms...).
    garde = threading.Timer(60, p.kill)
    garde.start()
    try:
        code = p.wait()
    finally:
        garde.cancel()
    t = time.monotonic() - t0
    if code != 0:
        sys.exit(f"{cmd[0]} ended with {code}")
    return t * 1000.0


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-bench"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    programme = [os.path.join(build, "trelludio")]
    vide = [os.path.join(build, "fenetre_vide")]
    for c in (programme, vide):
        if not os.access(c[0], os.X_OK):
            sys.exit(f"{c[0]} missing: cmake --build {build} --target trelludio fenetre_vide")
    env = dict(os.environ, TRELLUDIO_QUIT_ON_FIRST_PAINT="1")
    xvfb = None
    if not env.get("DISPLAY"):
        if not shutil.which("Xvfb"):
            sys.exit("no DISPLAY and no Xvfb")
        d = ":" + str(90 + os.getpid() % 9)
        xvfb = subprocess.Popen(["Xvfb", d, "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Ready when its socket is there (a fixed wait was too short on a busy
        # machine). -noreset: as on a desktop, the server does not reset when
        # a run's process, its only client, ends (a run started during the
        # reset could not connect).
        socket = "/tmp/.X11-unix/X" + d[1:]
        fin = time.monotonic() + 20
        while not os.path.exists(socket):
            if xvfb.poll() is not None or time.monotonic() > fin:
                sys.exit(f"Xvfb {d} did not start")
            time.sleep(0.05)
        time.sleep(0.2)
        env["DISPLAY"] = d
    # The program's settings in a folder of their own, written by a first run.
    config = tempfile.mkdtemp(prefix="trelludio-start-")
    env["XDG_CONFIG_HOME"] = config
    try:
        run(programme, env)
        run(vide, env)
        a, b, r = [], [], []
        for _ in range(runs):
            ta = run(programme, env)
            tb = run(vide, env)
            a.append(ta)
            b.append(tb)
            r.append(ta / tb)
        charge = os.getloadavg()
        print(f"start to first paint, {runs} runs each, load {charge[0]:.2f} {charge[1]:.2f} {charge[2]:.2f}")
        print(f"  trelludio     median {statistics.median(a):7.1f} ms  (min {min(a):.1f}, max {max(a):.1f})")
        print(f"  empty window  median {statistics.median(b):7.1f} ms  (min {min(b):.1f}, max {max(b):.1f})")
        print(f"  ratio         median {statistics.median(r):.2f}  (goal <= 1.20)")
    finally:
        shutil.rmtree(config, ignore_errors=True)
        if xvfb:
            xvfb.terminate()


if __name__ == "__main__":
    main()
