#!/usr/bin/env bash
# What a paced series costs in processor time: the program on a virtual X
# display (Xvfb, with openbox when asked), driven by the keyboard into the
# A+B==>AB series, its processor time sampled over SECONDS of drawing.
#
#   bash bench/paced_series_cpu.sh [BUILD_FOLDER] [SECONDS] [openbox]
#
# Prints the share of one core the whole process used while it drew (the
# run thread integrating and drawing, the window thread repainting). Needs
# Xvfb and xdotool (scripts/packages.txt).
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
seconds="${2:-5}"
manager="${3:-}"
work="$(mktemp -d /tmp/zentrax-paced-XXXXXX)"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
if [ "$manager" = openbox ]; then
    openbox > /dev/null 2>&1 &
    pids+=($!)
fi

windows_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
wait_for_window() {
    for _ in $(seq 600); do
        local id
        id="$($1)"
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    echo "no window: $1" >&2
    return 1
}
frame() { windows_named '^Zentrax$' | sort -n | head -n 1; }
untitled() {
    local f id
    f="$(frame)"
    for id in $(windows_named '.*'); do
        [ "$id" != "$f" ] || continue
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Zentrax" ] && echo "$id"
    done | tail -n 1
}
chooser() { windows_named '^Reaction Chooser$' | tail -n 1; }
press() { xdotool windowfocus --sync "$1"; shift; xdotool key --delay 80 "$@"; }

(cd "$work" && exec "$build/app/zentrax") > "$work/stdout" 2> "$work/stderr" &
program=$!
pids+=("$program")
wait_for_window frame > /dev/null
press "$(wait_for_window untitled)" Return
press "$(wait_for_window chooser)" Tab space Return
press "$(wait_for_window untitled)" Return
sleep 1   # the series is under way

ticks() { awk '{print $14 + $15}' "/proc/$program/stat"; }
hz="$(getconf CLK_TCK)"
start_ticks="$(ticks)"
start_time="$(date +%s.%N)"
sleep "$seconds"
end_ticks="$(ticks)"
end_time="$(date +%s.%N)"
awk -v t0="$start_ticks" -v t1="$end_ticks" -v a="$start_time" -v b="$end_time" -v hz="$hz" -v m="${manager:-no window manager}" \
    'BEGIN { printf "paced series, %.1f s, %s: the program used %.1f %% of a core\n", b - a, m, 100 * (t1 - t0) / hz / (b - a) }'
