#!/usr/bin/env bash
# Start-up to the first window mapped, side by side with the zint-qt barcode
# studio: each run a fresh process on a virtual X server of its own (no window
# manager), in alternating pairs, timed from the process's start to the X
# server's notice that its window is mapped, then from there to its first
# paint. Tessaly starts with a profile that has been through the first run, so
# its first window is the guide. Prints each application's medians, the ratio
# of the medians to the mapping and the median of the pairs' ratios.
#
#   bench/guide-startup.sh [BUILD_DIR] [PAIRS]
#
# BUILD_DIR defaults to build-release (a Release build with the targets
# tessaly and bench_window_mapped), PAIRS to 14.
set -euo pipefail

build="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-release}"
pairs="${2:-14}"
tessaly="$build/app/tessaly"
mapped="$build/bench/mapped/bench_window_mapped"

fail() {
  echo "$*" >&2
  exit 1
}
for program in "$tessaly" "$mapped"; do
  [ -x "$program" ] || fail "no $program: build it first (cmake --build $build --target tessaly bench_window_mapped)"
done
studio="$(command -v zint-qt)" || fail "no zint-qt command (Debian package zint-qt)"
command -v Xvfb >/dev/null || fail "no Xvfb (Debian package xvfb)"
[[ "$pairs" =~ ^[1-9][0-9]*$ ]] || fail "PAIRS must be a positive number"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf -- "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb writes the number it chose.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 display <&"$display_fd" || fail "Xvfb did not start"
exec {display_fd}>&-

# One home per application, kept across its runs as a user's is.
for app in tessaly studio; do
  mkdir -p "$work/$app/config" "$work/$app/cache" "$work/$app/data"
  mkdir -m 700 "$work/$app/run"
done
# Past the first run: licence agreed, subscription answered, no What's New due.
mkdir -p "$work/tessaly/config/Tessaly"
cat >"$work/tessaly/config/Tessaly/UserDefaults.json" <<'EOF'
{
    "format": "Tessaly user defaults",
    "values": {
        "License Agreement 2023": {"kind": "boolean", "value": true},
        "Subscribe": {"kind": "boolean", "value": true},
        "VersionHistoryMax": {"kind": "string", "value": "9999.0"}
    },
    "version": 1
}
EOF

run() { # app, then bench_window_mapped's arguments
  local app=$1
  shift
  env HOME="$work/$app" XDG_CONFIG_HOME="$work/$app/config" XDG_CACHE_HOME="$work/$app/cache" \
    XDG_DATA_HOME="$work/$app/data" XDG_RUNTIME_DIR="$work/$app/run" DISPLAY=":$display" \
    QT_QPA_PLATFORM=xcb "$mapped" "$@" 2>"$work/stderr" || fail "failed: $app ($(head -c 300 "$work/stderr"))"
}
ours() { run tessaly --exact --painted Tessaly -- "$tessaly"; }
theirs() { run studio --painted "Zint Barcode Studio" -- "$studio"; }

# Untimed first runs: caches (page cache, GStreamer's plug-in registry) filled.
ours >/dev/null
theirs >/dev/null

: >"$work/pairs"
for ((i = 0; i < pairs; i++)); do
  if ((i % 2 == 0)); then
    t=$(ours)
    z=$(theirs)
  else
    z=$(theirs)
    t=$(ours)
  fi
  echo "$t $z" >>"$work/pairs"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v c="$1" '{ print $c }' "$work/pairs" | median; }
# Each line of pairs: tessaly mapped, its first paint after, zint-qt mapped, its first paint after.
t=$(column 1)
tp=$(column 2)
z=$(column 3)
zp=$(column 4)
r=$(awk '{ print $1 / $3 }' "$work/pairs" | median)
printf '%-34s %12s %12s %8s %12s\n' "median of $pairs alternating pairs" "tessaly ms" "zint-qt ms" "ratio" "pair ratio"
awk -v t="$t" -v z="$z" -v r="$r" 'BEGIN { printf "%-34s %12.1f %12.1f %7.2fx %11.2fx\n", "start to the window mapped", t, z, t / z, r }'
awk -v t="$tp" -v z="$zp" 'BEGIN { printf "%-34s %12.1f %12.1f\n", "mapped to its first paint", t, z }'
