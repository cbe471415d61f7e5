#!/usr/bin/env python3
"""The benchmarks' table: each measure on a short and on a long table.

Usage: bench_table.py BENCH.json [MORE.json...]

Reads Google Benchmark's JSON output (--benchmark_out=BENCH.json
--benchmark_out_format=json) and prints, for each benchmark run on a short
table (1,000 rows, or 2,000) and on an 80,000-row one, both times, their
ratio and the goal: at most 2x from the short to the long table (but for
the work that reads the whole table by its nature), and for a key of the
grid (paint left out) under 100 us on the long one. A measure
that misses its goal is marked "MISSED"; the other benchmarks are listed
below with their time, the memory ones (BM_Memoire...) with their peak
against the goal of under 100 MB, and the echo of a MIDI keyboard's keys
(BM_EchoClavier) with its latency, against the goal of 30 ms at most with
the keyboard listened to, beside the latency the stream asked of the sound
server and the one it was given; the echo's buffer growing and halving
back under the machine's load (BM_EchoCalme) and a song through the sound
server (BM_ChansonSonReel) with their measures. It only reports: it exits 0
whatever it reads.
"""
import json
import re
import sys

SHORT = {"1000", "2000"}
LONG = "80000"
RATIO_GOAL = 2.0
KEY_GOAL_US = 100.0
MEMORY_GOAL_MB = 100.0
ECHO_GOAL_MS = 30.0
# What a key of the grid costs, without the paint of the widget.
KEYS = re.compile(r"^BM_(Touche|Saisie|Lettre|Annuler|Inserer|Supprimer|Positionner|Fenetre|Edition)")
# Work over the whole table by its nature (every bar renumbered, a column
# copied, the index read anew): no ratio goal.
WHOLE_TABLE = re.compile(r"^BM_(Comptage|CopieCol2|IndexDesLignes)/")

UNITS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def microseconds(run):
    return float(run["real_time"]) * UNITS.get(run.get("time_unit", "ns"), 1e-3)


def show(us):
    if us >= 1e6:
        return f"{us / 1e6:.2f} s"
    if us >= 1e3:
        return f"{us / 1e3:.2f} ms"
    return f"{us:.1f} us"


def echo(run):
    """A key's echo: with the keyboard listened to (argument 1) against the
    goal; without (0) the players' buffering, for comparison. Beside it the
    latency the stream asked of the sound server and the one it was given,
    and the times the server ran dry since the keyboard was listened to
    (each lapse grows the echo's buffer)."""
    median, most = float(run.get("echo_ms", 0)), float(run.get("echo_max_ms", 0))
    text = f"echo of a key: median {median:.1f} ms, max {most:.1f} ms"
    if "donne_ms" in run:
        asked, given = float(run.get("demande_ms", 0)), float(run.get("donne_ms", 0))
        text += f"; stream asked {asked:.1f} ms, given {given:.1f} ms"
        given_most = float(run.get("donne_max_ms", 0))
        if given_most > given + 0.05:
            text += f" (up to {given_most:.1f} ms)"
    dry = int(float(run.get("sous_charges", 0)))
    if dry:
        grown = int(float(run.get("agrandissements", 0)))
        text += f"; sound server ran dry {dry} times, the echo's buffer grew {grown} times"
    late = int(float(run.get("hors_tampon", 0)))
    if late:
        text += f"; {late} keys later than twice their buffer"
    if "joueurs_ms" in run:
        text += f"; a player after: {float(run['joueurs_ms']):.1f} ms, given {float(run.get('joueurs_donne_ms', 0)):.1f} ms"
    if run.get("name", "").split("/")[1:2] == ["1"]:
        ok = 0 < most <= ECHO_GOAL_MS
        return text + f" (goal <= {ECHO_GOAL_MS:g} ms){'' if ok else '  MISSED'}"
    return text + " (players' buffering)"


def calm(run):
    """The echo's buffer after the audio thread stood still: its periods
    before, a few keys after and at the end, and whether it halved back
    where it started once calm."""
    c = {k: int(float(run.get(k, -1))) for k in ("arret", "periodes_avant", "periodes_apres", "periodes_fin",
                                                  "agrandissements", "moities", "revenu", "touches")}
    text = (f"stood still at key {c['arret']} of {c['touches']}: echo's periods {c['periodes_avant']}, then "
            f"{c['periodes_apres']}, at the end {c['periodes_fin']} (grew {c['agrandissements']} times, halved "
            f"{c['moities']}); {'back where it started' if c['revenu'] == 1 else 'NOT back where it started'}")
    given = [float(run.get(k, 0)) for k in ("donne_avant_ms", "donne_apres_ms", "donne_fin_ms")]
    text += f"; given {given[0]:.1f}, {given[1]:.1f}, {given[2]:.1f} ms"
    text += f"; echo after {float(run.get('echo_apres_ms', 0)):.1f} ms, calm {float(run.get('echo_calme_ms', 0)):.1f} ms"
    late = int(float(run.get("hors_tampon", 0)))
    return text + (f"; {late} keys later than twice their buffer" if late else "")


def song(run):
    """A song through the sound server: the gaps, the times the server ran
    dry (and those not explained by the machine standing still), the onsets
    and the output latency against the buffer given."""
    n = {k: int(float(run.get(k, 0))) for k in ("trous", "sous_charges", "sous_charges_hors_arret", "arrets",
                                                 "arrets_serveur")}
    return (f"gaps {n['trous']}, server ran dry {n['sous_charges']} times ({n['sous_charges_hors_arret']} not after "
            f"a stall; stalls: process {n['arrets']}, server {n['arrets_serveur']}); onsets median "
            f"{float(run.get('attaque_ms', 0)):.2f} ms, max {float(run.get('attaque_max_ms', 0)):.2f} ms; output "
            f"latency {float(run.get('latence_ms', 0)):.1f} ms, given {float(run.get('donne_ms', 0)):.1f} ms")


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[2])
        return 0
    runs = []
    for path in argv[1:]:
        try:
            with open(path, encoding="utf-8") as f:
                runs += json.load(f).get("benchmarks", [])
        except (OSError, ValueError) as e:
            print(f"bench table: nothing read from {path} ({e})")
    pairs = {}  # name with the rows left out -> {"short": us, "long": us}
    alone = []
    for run in runs:
        if run.get("run_type", "iteration") != "iteration":
            continue
        name = run.get("name", "")
        if run.get("error_occurred"):
            alone.append((name, "ERROR: " + run.get("error_message", "")))
            continue
        if name.startswith("BM_Memoire"):
            peak = float(run.get("pic_Mo", 0))
            ok = 0 < peak < MEMORY_GOAL_MB
            extra = "".join(f", {k} {float(v):.1f}" for k, v in run.items() if k.endswith("_Mo") and k != "pic_Mo")
            alone.append((name, f"peak {peak:.1f} MB{extra} (goal < {MEMORY_GOAL_MB:g} MB){'' if ok else '  MISSED'}"))
            continue
        if name.startswith("BM_EchoClavier"):
            alone.append((name, echo(run)))
            continue
        if name.startswith("BM_EchoCalme"):
            alone.append((name, calm(run)))
            continue
        if name.startswith("BM_ChansonSonReel"):
            alone.append((name, song(run)))
            continue
        parts = name.split("/")
        rows = [i for i, p in enumerate(parts) if p in SHORT or p == LONG]
        if rows:
            i = rows[0]
            key = "/".join(parts[:i] + ["*"] + parts[i + 1:])
            side = "long" if parts[i] == LONG else "short"
            pairs.setdefault(key, {})[side] = (microseconds(run), parts[i])
        else:
            alone.append((name, show(microseconds(run))))

    lines = []
    missed = 0
    for key, p in pairs.items():
        if "short" not in p or "long" not in p:
            alone.extend((key.replace("*", v[1]), show(v[0])) for v in p.values())
            continue
        (short, rows), (long, _) = p["short"], p["long"]
        ratio = long / short if short > 0 else float("inf")
        if WHOLE_TABLE.match(key):
            goal, ok = "(whole table)", True
        else:
            goal = f"<= {RATIO_GOAL:g}x"
            ok = ratio <= RATIO_GOAL
        if KEYS.match(key):
            goal += f", < {KEY_GOAL_US:g} us"
            ok = ok and long < KEY_GOAL_US
        if not ok:
            missed += 1
        label = key.replace("*", rows + "|80000")
        lines.append((label, show(short), show(long), f"{ratio:.2f}x", goal + ("" if ok else "  MISSED")))
    width = max([len(l[0]) for l in lines] + [len(n) for n, _ in alone] + [30])
    print()
    print("Benchmarks on a short and on an 80,000-row table (rows: short|long)")
    print(f"{'benchmark':<{width}}  {'short':>10}  {'80,000':>10}  {'ratio':>8}  goal")
    for label, a, b, r, goal in lines:
        print(f"{label:<{width}}  {a:>10}  {b:>10}  {r:>8}  {goal}")
    print(f"{missed} of {len(lines)} measures miss their goal")
    if alone:
        print()
        print("Other benchmarks")
        for name, text in alone:
            print(f"  {name:<{width}}  {text}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Exception as e:  # a report, never a failure
        print(f"bench table: could not read the output ({e})")
        sys.exit(0)
