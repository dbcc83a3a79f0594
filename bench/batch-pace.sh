#!/usr/bin/env bash
# The batch window's check of 100,000 serial rows per editor against
# EAN-13's, on 2, 4 and 15 processors (taskset -c 0-1, 0-3, 0-14): each
# editor and processor count alone in a fresh process, so that its first
# Generate is the process's first, in an order shuffled every round, with
# every program given taking its turn in the same round. Prints the medians
# over ROUNDS of the first Generate and of the later ones, and each editor's
# ratio to EAN-13's.
#
#   bench/batch-pace.sh ROUNDS PROGRAM...
#
# PROGRAM is a bench_BatchWindowGenerate, or LABEL=PATH to name it.
set -euo pipefail

fail() {
  echo "$*" >&2
  exit 1
}
[ $# -ge 2 ] || fail "usage: $0 ROUNDS PROGRAM..."
rounds="$1"
shift
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || fail "ROUNDS must be a positive number"

labels=()
programs=()
for given in "$@"; do
  if [[ "$given" == *=* ]]; then
    labels+=("${given%%=*}")
    programs+=("${given#*=}")
  else
    labels+=("$(basename -- "$given")")
    programs+=("$given")
  fi
  [ -x "${programs[-1]}" ] || fail "no program ${programs[-1]}"
done

editors=("EAN-13" "ISBN" "Code 39")
processors=("0-1" "0-3" "0-14")

work="$(mktemp -d)"
trap 'rm -rf -- "$work"' EXIT
results="$work/results"
: >"$results"

for ((round = 1; round <= rounds; ++round)); do
  cases=()
  for p in "${!programs[@]}"; do
    for e in "${!editors[@]}"; do
      for c in "${processors[@]}"; do cases+=("$p:$e:$c"); done
    done
  done
  while IFS= read -r one; do
    IFS=: read -r p e c <<<"$one"
    editor="${editors[$e]}"
    out="$work/run.json"
    taskset -c "$c" "${programs[$p]}" --benchmark_filter="^BatchWindowGenerate/$editor/serials/100000/" \
      --benchmark_format=json --benchmark_out="$out" >/dev/null 2>&1 || fail "$editor on $c failed"
    python3 - "$out" "${labels[$p]}" "$editor" "$c" "$(cut -d' ' -f1 /proc/loadavg)" >>"$results" <<'EOF'
import json, sys
path, label, editor, cpus, load = sys.argv[1:]
run = json.load(open(path))["benchmarks"][0]
if run.get("error_occurred"):
    sys.exit(run.get("error_message", "error"))
print(f"{label}\t{editor}\t{cpus}\t{run['first_ms']:.0f}\t{run['later_ms']:.0f}\t{load}")
EOF
    tail -n 1 "$results" >&2
  done < <(printf '%s\n' "${cases[@]}" | shuf)
done

python3 - "$results" <<'EOF'
import statistics, sys
from collections import defaultdict
runs = defaultdict(lambda: ([], []))
loads = []
for line in open(sys.argv[1]):
    label, editor, cpus, first, later, load = line.rstrip("\n").split("\t")
    runs[(label, editor, cpus)][0].append(float(first))
    runs[(label, editor, cpus)][1].append(float(later))
    loads.append(float(load))
print(f"load average at the runs: {min(loads):.1f}-{max(loads):.1f}")
print("program\teditor\tcpus\tfirst ms\tlater ms\tfirst x EAN-13\tlater x EAN-13")
for (label, editor, cpus), (first, later) in sorted(runs.items()):
    base = runs[(label, "EAN-13", cpus)]
    f, l = statistics.median(first), statistics.median(later)
    print(f"{label}\t{editor}\t{cpus}\t{f:.0f}\t{l:.0f}\t"
          f"{f / statistics.median(base[0]):.2f}\t{l / statistics.median(base[1]):.2f}")
EOF
