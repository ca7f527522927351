#!/bin/sh
# Peak resident memory (/usr/bin/time -v, "Maximum resident set size") of
#   - the game headless on each level (boot, level entry, some play),
#   - the game in a 1280 x 720 window (SDL's offscreen driver) on each level,
#   - a bare SDL + GL window replaying the frame the engine drew on that
#     level (bench_scenes --replay), the floor a window of that scene needs.
#
#   bench/memory.sh BUILD_DIR [FRAMES]      (default 1500 frames: the boot's
#                                            cards take about 800)
set -eu
build=${1:?usage: bench/memory.sh BUILD_DIR [FRAMES]}
frames=${2:-1500}
here=$(cd "$(dirname "$0")/.." && pwd)
game="$build/bin/game"
scenes="$build/bench/bench_scenes"
heavy="$here/tests/perf/levels"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null

peak() {  # command... -> peak resident KB
    /usr/bin/time -v "$@" >"$tmp/out" 2>"$tmp/err" || { echo "failed: $*" >&2; tail -5 "$tmp/err" >&2; echo 0; return; }
    sed -n 's/.*Maximum resident set size (kbytes): //p' "$tmp/err"
}

printf '%-12s %14s %14s %14s %10s\n' level headless_MB window_MB bare_MB window-bare
for level in Level-1-1 Level-1-2 Level-4-2; do
    extra=""
    heavyFlag=""
    if [ "$level" = Level-4-2 ]; then extra="--content-extra $heavy"; heavyFlag="--heavy"; fi
    h=$(peak "$game" --headless $extra --level "$level" --frames "$frames" --data-dir "$tmp/h-$level")
    w=$(peak "$game" $extra --level "$level" --frames "$frames" --data-dir "$tmp/w-$level")
    "$scenes" --capture "$level" "$tmp/$level.qrdl" $heavyFlag >/dev/null 2>&1 || echo "capture of $level failed" >&2
    b=$(peak "$scenes" --replay "$tmp/$level.qrdl" 5)
    awk -v l="$level" -v h="$h" -v w="$w" -v b="$b" \
        'BEGIN { printf "%-12s %14.1f %14.1f %14.1f %10.1f\n", l, h / 1024, w / 1024, b / 1024, (w - b) / 1024 }'
done
