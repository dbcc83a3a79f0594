#!/usr/bin/env bash
# Runs tessaly-render and the zint command side by side on the same symbols,
# one process per file as a user would, and prints the mean wall time of each,
# their ratio and the peak memory (resident set) of one run; then the size of
# the QR Code EPS documents. With INSTRUCTIONS=1 in the environment it also
# counts the instructions of one run of each under callgrind (steadier than
# wall time on a shared machine).
#
#   bench/compare-zint.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build-release (a Release build), RUNS to 30.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-release}"
runs="${2:-30}"
render="$build/bin/tessaly-render"
zint_bin="$(command -v zint || true)"

if [ ! -x "$render" ]; then
  echo "no $render: build it first (cmake --build $build --target tessaly-render)" >&2
  exit 1
fi
if [ -z "$zint_bin" ]; then
  echo "no zint command (Debian package zint)" >&2
  exit 1
fi
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "RUNS must be a positive number" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf -- "$work"' EXIT

# The same printable text as the benchmarks of two-dimensional symbols.
text_of() {
  local length=$1 i out=""
  for ((i = 0; i < length; i++)); do
    printf -v ch "\\$(printf '%03o' $((32 + (i * 7) % 95)))"
    out+="$ch"
  done
  printf '%s' "$out"
}
qr_text="$(text_of 1000)"
dm_text="$(text_of 500)"

settings() { # file symbology value-line...
  local file=$1 symbology=$2
  shift 2
  { printf '%%SETTINGS\n%% Symbology: %s\n' "$symbology"; printf '%% %s\n' "$@"; } >"$file"
}
settings "$work/ean13.txt" "EAN-13" "Value: 4006381333931" "Output DPI: 300"
settings "$work/qr.txt" "QR Code" "Value: $(printf '%s' "$qr_text" | base64 -w0)" "Output DPI: 300"
settings "$work/dm.txt" "Data Matrix" "Value: $(printf '%s' "$dm_text" | base64 -w0)" "Output DPI: 300"
settings "$work/gs1128.txt" "GS1-128" "Element Application Identifier: 01" "Element Data Field: 09501101530003" \
  "Output DPI: 300" "Human Readable: Yes"

# Mean wall time of one run in microseconds.
mean_us() {
  local start end i
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do
    if ! "$@" >/dev/null 2>"$work/stderr"; then
      echo "failed: $* ($(head -c 300 "$work/stderr"))" >&2
      exit 1
    fi
  done
  end=$(date +%s%N)
  echo $(((end - start) / runs / 1000))
}

# Instructions of one run, in millions (valgrind's callgrind).
instructions_m() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" >/dev/null 2>"$work/callgrind" || true
  awk '/refs:/ { gsub(",", "", $NF); printf "%.2f", $NF / 1e6 }' "$work/callgrind"
}
counting=0
if [ "${INSTRUCTIONS:-0}" = 1 ]; then
  if command -v valgrind >/dev/null; then counting=1; else echo "no valgrind: instructions not counted" >&2; fi
fi

# Peak resident memory of one run in kilobytes.
peak_kb() {
  /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>&1
  tail -n 1 "$work/time"
}

printf '%-28s %12s %12s %8s %12s %12s' "case" "tessaly ms" "zint ms" "ratio" "tessaly MB" "zint MB"
if [ "$counting" = 1 ]; then printf ' %12s %12s %8s' "tessaly MIr" "zint MIr" "ratio"; fi
printf '\n'

compare() { # name, tessaly-render arguments, --, zint arguments
  local name=$1
  shift
  local ours=() theirs=()
  while [ "$1" != "--" ]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  "$render" "${ours[@]}" >/dev/null # warm the page cache
  "$zint_bin" "${theirs[@]}" >/dev/null
  local t z tm zm
  t=$(mean_us "$render" "${ours[@]}")
  z=$(mean_us "$zint_bin" "${theirs[@]}")
  tm=$(peak_kb "$render" "${ours[@]}")
  zm=$(peak_kb "$zint_bin" "${theirs[@]}")
  awk -v n="$name" -v t="$t" -v z="$z" -v tm="$tm" -v zm="$zm" \
    'BEGIN { printf "%-28s %12.2f %12.2f %7.1fx %12.1f %12.1f", n, t / 1000, z / 1000, t / z, tm / 1024, zm / 1024 }'
  if [ "$counting" = 1 ]; then
    local ti zi
    ti=$(instructions_m "$render" "${ours[@]}")
    zi=$(instructions_m "$zint_bin" "${theirs[@]}")
    awk -v t="$ti" -v z="$zi" 'BEGIN { printf " %12.2f %12.2f %7.1fx", t, z, (z > 0 ? t / z : 0) }'
  fi
  printf '\n'
}

compare "EAN-13 PNG 300 dpi" --settings "$work/ean13.txt" --out "$work/t-ean13.png" -- \
  -b 13 -d 4006381333931 --scale 2 -o "$work/z-ean13.png"
compare "EAN-13 EPS" --settings "$work/ean13.txt" --out "$work/t-ean13.eps" -- \
  -b 13 -d 4006381333931 -o "$work/z-ean13.eps"
compare "GS1-128 PNG 300 dpi" --settings "$work/gs1128.txt" --out "$work/t-gs1128.png" -- \
  -b 16 -d "[01]09501101530003" --scale 2 -o "$work/z-gs1128.png"
compare "QR Code 1000 chars EPS" --settings "$work/qr.txt" --out "$work/t-qr.eps" -- \
  -b 58 -d "$qr_text" -o "$work/z-qr.eps"
compare "QR Code 1000 chars PNG" --settings "$work/qr.txt" --out "$work/t-qr.png" -- \
  -b 58 --scale 4.5 -d "$qr_text" -o "$work/z-qr.png"
compare "Data Matrix 500 chars PNG" --settings "$work/dm.txt" --out "$work/t-dm.png" -- \
  -b 71 --scale 4.5 -d "$dm_text" -o "$work/z-dm.png"

# The same EAN-13 PNG written into a folder that already holds 20,000 files
# (a run of many renders into one folder).
mkdir "$work/many"
(cd "$work/many" && printf 'f%05d.png\0' $(seq 1 20000) | xargs -0 touch)
compare "EAN-13 PNG, 20,000 beside" --settings "$work/ean13.txt" --out "$work/many/t-ean13.png" -- \
  -b 13 -d 4006381333931 --scale 2 -o "$work/many/z-ean13.png"

# The size of the QR Code EPS documents written above.
t=$(stat -c %s "$work/t-qr.eps")
z=$(stat -c %s "$work/z-qr.eps")
awk -v t="$t" -v z="$z" \
  'BEGIN { printf "%-28s %12.1f %12.1f %7.1fx   (KB)\n", "QR Code EPS file size", t / 1024, z / 1024, t / z }'

# The floor of any run above, beside zint's EAN-13 PNG: a program that does
# nothing but load Qt Core and Gui with their libraries, then one that also
# makes the offscreen GUI application that fonts need. What no drawing code sets.
floor_row() { # name, program
  local name=$1 program=$2 s z sm
  [ -x "$program" ] || return 0
  "$program" 2>/dev/null
  s=$(mean_us "$program")
  z=$(mean_us "$zint_bin" -b 13 -d 4006381333931 --scale 2 -o "$work/z-ean13.png")
  sm=$(peak_kb "$program")
  awk -v n="$name" -v s="$s" -v z="$z" -v sm="$sm" \
    'BEGIN { printf "%-28s %12.2f %12.2f %7.1fx %12.1f\n", n, s / 1000, z / 1000, s / z, sm / 1024 }'
}
floor_row "Qt Core and Gui loaded" "$build/bench/startup/bench_qt_linked"
floor_row "Qt start-up alone" "$build/bench/startup/bench_qt_startup"
