#!/bin/sh
# Peak resident memory (/usr/bin/time -v, "Maximum resident set size") of
#   - the game headless on each level (boot, level entry, some play),
#   - the game in a 1280 x 720 window (SDL's offscreen driver) on each level,
#     start-up cards and video included,
#   - a bare SDL + GL window replaying the frame the engine drew on that
#     level (bench_scenes --replay), the floor a window of that scene needs.
# The windowed peak of a light level is the start-up video's (libmpv and its
# decoder are loaded for it); in_level is the resident size once the level
# plays, and level-bare its distance from the bare window. Test levels that
# have no bare replay (tests/soak/levels) get the headless figure only.
#
#   bench/memory.sh BUILD_DIR [FRAMES]      (default 1500 frames: the boot's
#                                            cards take about 850)
#
# The windowed runs play with vsync off, so the 60 fps cap holds them to 25 s
# of wall clock (the offscreen driver does not pace a swap) and the cards,
# which wait in real time, always end at the same frame.
set -eu
build=${1:?usage: bench/memory.sh BUILD_DIR [FRAMES]}
frames=${2:-1500}
here=$(cd "$(dirname "$0")/.." && pwd)
game="$build/bin/game"
scenes="$build/bench/bench_scenes"
heavy="$here/tests/perf/levels"
soak="$here/tests/soak/levels"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null

peak() {  # command... -> peak resident KB
    /usr/bin/time -v "$@" >"$tmp/out" 2>"$tmp/err" || { echo "failed: $*" >&2; tail -5 "$tmp/err" >&2; echo 0; return; }
    sed -n 's/.*Maximum resident set size (kbytes): //p' "$tmp/err"
}

# peakAndLevel command... -> "PEAK_KB LEVEL_KB": the peak, and the resident
# size 22 s in (frame 1320 at the cap: in the level, the cards and the
# start-up video long over), what the level itself holds.
peakAndLevel() {
    /usr/bin/time -v "$@" >"$tmp/out" 2>"$tmp/err" &
    timer=$!
    sleep 22
    level=0
    for child in $(pgrep -P "$timer"); do
        level=$(awk '/^VmRSS/ { print $2 }' "/proc/$child/status" 2>/dev/null || echo 0)
    done
    wait "$timer" || { echo "failed: $*" >&2; tail -5 "$tmp/err" >&2; echo "0 0"; return; }
    echo "$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$tmp/err") ${level:-0}"
}

dataDir() {  # name -> a fresh data folder whose options turn vsync off
    mkdir -p "$tmp/$1"
    echo '{"vsync":false}' >"$tmp/$1/options.json"
    echo "$tmp/$1"
}

printf '%-22s %12s %10s %9s %8s %12s %12s\n' level headless_MB window_MB in_level bare_MB window-bare level-bare
for level in Level-1-1 Level-1-2 Level-4-2 Level-4-3 Test-Level-EveryItem Test-Level-Pit; do
    extra=""
    heavyFlag=""
    case "$level" in
        Level-4-*) extra="--content-extra $heavy"; heavyFlag="--heavy" ;;
        Test-Level-*) extra="--content-extra $soak" ;;
    esac
    h=$(peak "$game" --headless $extra --level "$level" --frames "$frames" --data-dir "$(dataDir "h-$level")")
    case "$level" in
        Test-Level-*)
            awk -v l="$level" -v h="$h" 'BEGIN { printf "%-22s %12.1f %10s %9s %8s %12s %12s\n", l, h / 1024, "-", "-", "-", "-", "-" }'
            continue ;;
    esac
    set -- $(peakAndLevel "$game" $extra --level "$level" --frames "$frames" --data-dir "$(dataDir "w-$level")")
    w=$1
    l=$2
    "$scenes" --capture "$level" "$tmp/$level.qrdl" $heavyFlag >/dev/null 2>&1 || echo "capture of $level failed" >&2
    b=$(peak "$scenes" --replay "$tmp/$level.qrdl" 5)
    awk -v n="$level" -v h="$h" -v w="$w" -v l="$l" -v b="$b" \
        'BEGIN { printf "%-22s %12.1f %10.1f %9.1f %8.1f %12.1f %12.1f\n", n, h / 1024, w / 1024, l / 1024, b / 1024, (w - b) / 1024, (l - b) / 1024 }'
done
