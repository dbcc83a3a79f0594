#!/usr/bin/env bash
# Editor openings on an X server, as the X11 tests run (xvfb-run): every
# editor class opened from its menu command in one process, timed to its
# window mapped and its symbol drawn on the server, the class's first opening
# in that process beside the median of its later ones; then, for each class,
# fresh processes whose first opening it is; then the openings as first
# measured (offscreen, up to the preview's first paint) in the same run.
# Prints one row per class (with when the window of a process's first opening
# was mapped) and the slowest and the median of each column.
#
#   bench/editor-opening.sh [BUILD_DIR] [PROCESSES] [REPETITIONS]
#
# BUILD_DIR defaults to build-release (a Release build with the target
# bench_EditorOpening), PROCESSES (fresh processes per class) to 3,
# REPETITIONS (of each class's ten warm openings) to 3.
set -euo pipefail

build="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-release}"
processes="${2:-3}"
repetitions="${3:-3}"
program="$build/bench/bench_EditorOpening"

fail() {
  echo "$*" >&2
  exit 1
}
[ -x "$program" ] || fail "no $program: build it first (cmake --build $build --target bench_EditorOpening)"
command -v xvfb-run >/dev/null || fail "no xvfb-run (Debian package xvfb)"
command -v python3 >/dev/null || fail "no python3"
[[ "$processes" =~ ^[1-9][0-9]*$ ]] || fail "PROCESSES must be a positive number"
[[ "$repetitions" =~ ^[1-9][0-9]*$ ]] || fail "REPETITIONS must be a positive number"

work="$(mktemp -d)"
trap 'rm -rf -- "$work"' EXIT
mkdir -m 700 "$work/run"

on_screen() { # output file, then the program's arguments
  local out=$1
  shift
  env XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1400x900x24 -nolisten tcp" "$program" --benchmark_format=json "$@" >"$out" \
    2>"$work/stderr" || fail "failed: $* ($(tail -c 300 "$work/stderr"))"
}

on_screen "$work/warm.json" --benchmark_filter='^OpenOnScreen/' --benchmark_repetitions="$repetitions"
classes=$(python3 -c '
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration" and b.get("repetition_index", 0) == 0:
        print(b["name"].split("/")[1])' "$work/warm.json")
for class in $classes; do
  for ((i = 0; i < processes; i++)); do
    on_screen "$work/first-$class-$i.json" --benchmark_filter="^OpenOnScreen/$class/"
  done
done
env XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen "$program" --benchmark_format=json \
  --benchmark_filter='^OpenFromMenu/' --benchmark_repetitions="$repetitions" >"$work/old.json" 2>"$work/stderr" ||
  fail "failed: offscreen openings ($(tail -c 300 "$work/stderr"))"

python3 - "$work" <<'PY'
import glob, json, os, statistics, sys

work = sys.argv[1]
def runs(path):
    return [b for b in json.load(open(path))["benchmarks"] if b.get("run_type") == "iteration"]
def cls(b):
    return b["name"].split("/")[1]

warm, first_in_run, mapped = {}, {}, {}
for b in runs(os.path.join(work, "warm.json")):
    if b.get("error_occurred"):
        sys.exit("%s: %s" % (b["name"], b.get("error_message")))
    warm.setdefault(cls(b), []).append(b["real_time"])
    mapped.setdefault(cls(b), []).append(b["mapped_ms"])
    first_in_run[cls(b)] = b["first_ms"]
fresh, fresh_mapped = {}, {}
for path in glob.glob(os.path.join(work, "first-*.json")):
    for b in runs(path):
        if b.get("error_occurred") or b.get("process_first") != 1:
            sys.exit("%s: not a first opening of its process" % b["name"])
        fresh.setdefault(cls(b), []).append(b["first_ms"])
        fresh_mapped.setdefault(cls(b), []).append(b["first_mapped_ms"])
old = {}
for b in runs(os.path.join(work, "old.json")):
    old.setdefault(cls(b), []).append(b["real_time"])

med = statistics.median
print("%-40s %8s %8s %11s %11s %11s %11s" % ("class (ms, medians)", "warm", "mapped", "1st in run", "1st of proc", "its mapped", "old offscr"))
rows = []
for c in sorted(warm):
    none = [float("nan")]
    row = (med(warm[c]), med(mapped[c]), first_in_run[c], med(fresh.get(c, none)), med(fresh_mapped.get(c, none)),
           med(old.get(c, none)))
    rows.append((c,) + row)
    print("%-40s %8.1f %8.1f %11.1f %11.1f %11.1f %11.1f" % ((c,) + row))
labels = ["warm", "mapped", "first in run", "first of process", "its mapped", "old offscreen"]
for i, label in enumerate(labels):
    worst = max(rows, key=lambda r: r[i + 1])
    print("slowest %-32s %8.1f  %s" % (label, worst[i + 1], worst[0]))
print("median of all classes: " + ", ".join("%s %.1f" % (label, med([r[i + 1] for r in rows]))
                                            for i, label in enumerate(labels)))
PY
