#!/usr/bin/env bash
# The peak memory by which a batch grows the process: each case alone in a
# fresh process, so that its run is the process's first, as a user's first
# batch after opening the EAN-13 editor is. The editor's own runs of 1,000 and
# 10,000 PNG files with their document icons (the defaults), beside runs of
# the same worker whose handler writes nothing; the medians of RUNS processes
# each, and the growth of 10,000 entries against 1,000.
#
#   bench/batch-memory.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build-release (a Release build with the target
# bench_BatchBench), RUNS to 3.
set -euo pipefail

build="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-release}"
runs="${2:-3}"
program="$build/bench/bench_BatchBench"

fail() {
  echo "$*" >&2
  exit 1
}
[ -x "$program" ] || fail "no $program: build it first (cmake --build $build --target bench_BatchBench)"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || fail "RUNS must be a positive number"

work="$(mktemp -d)"
trap 'rm -rf -- "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The peak growth in MB and the time in ms of one case in a fresh process.
one() {
  local filter=$1
  "$program" --benchmark_filter="^$filter/" --benchmark_format=csv >"$work/out.csv" 2>"$work/stderr" ||
    fail "failed: $filter ($(tail -c 300 "$work/stderr"))"
  awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) c[$i] = i; next }
    { if ($c["error_occurred"] == "true") exit 1; print $c["\"peak_growth_MB\""], $c["real_time"], $c["\"first_run\""] }' \
    "$work/out.csv" || fail "failed: $filter ($(cat "$work/out.csv"))"
}

cases=("BatchPeakMemoryWritten/1000" "BatchPeakMemoryWritten/10000" "BatchPeakMemoryNothingWritten/1000"
  "BatchPeakMemoryNothingWritten/10000")
for ((i = 0; i < runs; i++)); do
  for c in "${cases[@]}"; do
    read -r mb ms first < <(one "$c")
    [ "$first" = 1 ] || fail "$c: not the first run of its process"
    echo "$mb $ms" >>"$work/${c//\//-}"
  done
done

printf '%-40s %14s %12s\n' "case (medians of $runs processes)" "peak growth MB" "time ms"
declare -A growth
for c in "${cases[@]}"; do
  f="$work/${c//\//-}"
  growth[$c]=$(awk '{ print $1 }' "$f" | median)
  printf '%-40s %14.2f %12.0f\n' "$c" "${growth[$c]}" "$(awk '{ print $2 }' "$f" | median)"
done
awk -v a="${growth[BatchPeakMemoryWritten/1000]}" -v b="${growth[BatchPeakMemoryWritten/10000]}" \
  'BEGIN { printf "10,000 entries against 1,000, written: %.2fx\n", (a > 0 ? b / a : 0) }'
