#!/usr/bin/env bash
# The end-to-end test: the real program on the sdl display, under Xvfb with openbox as the
# window manager, used as a user would through xdotool (scripts/e2e/drive.py does that and
# checks the screen). Then the domain window is closed as a window manager's close box closes
# it, and the program must end within two seconds, with status 0. Screenshots and the
# program's output are left in build/e2e/.
#
# The log's "time:" lines say how long the domain window took to be first drawn after the start,
# the first image window after its Transform click, and the program to end after the close;
# bench/desktop-timing.py measures the same many times and checks their budgets.
#
# Between the two, scripts/e2e/soak.py opens three chained image windows and closes them again,
# VORDANE_SOAK_ROUNDS times (20 unless told), with every core kept busy by other work: windows
# made and destroyed while the program's threads wake its main loop are where a race with the
# desktop shows. VORDANE_SOAK_ROUNDS=100 is the long soak.
#
# VORDANE_E2E_PROGRAM runs another build of the program (the asan one, say) instead of
# build/default/vordane.
# shellcheck disable=SC2317  # stop and cleanup are called from the trap
set -euo pipefail
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"

install_packages xvfb xdotool imagemagick openbox x11-utils
program="${VORDANE_E2E_PROGRAM:-}"
if [ -z "$program" ]; then
    build_preset default
    program="$VORDANE_ROOT/build/default/vordane"
fi
if [ ! -x "$program" ]; then
    say "e2e: $program is not built"
    exit 1
fi

out="$VORDANE_ROOT/build/e2e"
rm -rf "$out"
mkdir -p "$out"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/vordane-e2e.XXXXXX")"
mkdir -p "$tmp/home"
xvfb_pid=""
wm_pid=""
app_pid=""
load_pids=()

# True while the process runs; one that has ended but is not yet waited for does not count.
running() {
    local state
    state="$(ps -o stat= -p "$1" 2>/dev/null)" || return 1
    [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}

# Like running, but reads the state from /proc without starting a process, for a fine clock.
alive() {
    local stat
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
    stat="${stat##*) }"
    [ "${stat%% *}" != Z ]
}

# Ends a process this script started: TERM, and KILL if it has not gone after two seconds.
stop() {
    local pid="$1" _
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 40); do
        running "$pid" || break
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    local status=$?
    local pid
    for pid in "${load_pids[@]}"; do
        stop "$pid"
    done
    stop "$app_pid"
    stop "$wm_pid"
    stop "$xvfb_pid"
    for pid in $app_pid $wm_pid $xvfb_pid; do
        if running "$pid"; then
            echo "e2e: process $pid is still running" >&2
            status=1
        fi
    done
    if [ -f "$tmp/vordane.log" ]; then
        cp "$tmp/vordane.log" "$out/vordane.log"
    fi
    rm -rf "$tmp"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Waits up to $1 seconds for the command that follows to succeed.
await() {
    local seconds="$1"
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# A display of our own: Xvfb picks a free number and writes it to the file. The screen size
# decides the log window's frame, which drive.py computes from it.
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    9>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
await 10 test -s "$tmp/display" || { cat "$tmp/xvfb.log" >&2; say "e2e: Xvfb did not start"; exit 1; }
DISPLAY=":$(head -n 1 "$tmp/display")"
export DISPLAY
unset WAYLAND_DISPLAY
say "e2e: Xvfb on $DISPLAY, openbox, $(basename "$program")"

# openbox with its stock configuration, not the user's.
HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" openbox --sm-disable \
    >"$tmp/openbox.log" 2>&1 &
wm_pid=$!
await 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { cat "$tmp/openbox.log" >&2; say "e2e: openbox did not start"; exit 1; }

# The program starts when the driver, ready to look, writes a line to the pipe "go": the driver
# times the domain window's first frame from then.
mkfifo "$tmp/go"
HOME="$tmp/home" SDL_VIDEODRIVER=x11 bash -c 'read -r _ <"$1" && exec "$2"' starter "$tmp/go" \
    "$program" >"$tmp/vordane.log" 2>&1 &
app_pid=$!

status=0
VORDANE_E2E_GO="$tmp/go" python3 "$VORDANE_ROOT/scripts/e2e/drive.py" "$out" || status=1

rounds="${VORDANE_SOAK_ROUNDS:-20}"
if [ "$rounds" -gt 0 ] && running "$app_pid"; then
    for _ in $(seq "$(nproc)"); do
        bash -c 'while :; do :; done' &
        load_pids+=($!)
    done
    say "e2e: soak of $rounds rounds with $(nproc) busy loops beside the program"
    VORDANE_APP_PID="$app_pid" python3 "$VORDANE_ROOT/scripts/e2e/soak.py" "$out" "$rounds" ||
        status=1
    for pid in "${load_pids[@]}"; do
        stop "$pid"
    done
    load_pids=()
fi

if ! running "$app_pid"; then
    code=0
    wait "$app_pid" || code=$?
    app_pid=""
    say "e2e: FAIL: the program ended during the session, with status $code"
    status=1
elif start="$(python3 "$VORDANE_ROOT/scripts/e2e/xsession.py" close "Vordane, Z-plane")"; then
    # Closing the domain window ends the program. The clock is in microseconds from the moment
    # the close went out, and the process is looked at every millisecond or so, through /proc
    # so that no look forks.
    while alive "$app_pid" && ((${EPOCHREALTIME/./} - start < 2000000)); do
        sleep 0.001
    done
    quit_us=$((${EPOCHREALTIME/./} - start))
    if running "$app_pid"; then
        say "e2e: FAIL: the program was still running two seconds after its domain window was closed"
        status=1
    else
        code=0
        wait "$app_pid" || code=$?
        app_pid=""
        if [ "$code" -eq 0 ]; then
            echo "ok: closing the domain window ended the program, with status 0"
            printf 'time: the program ended %d ms after its domain window was closed\n' \
                $((quit_us / 1000))
        else
            say "e2e: FAIL: closing the domain window ended the program with status $code"
            status=1
        fi
    fi
else
    say "e2e: FAIL: could not close the domain window"
    status=1
fi

if [ $status -ne 0 ]; then
    echo "--- the program's output (last 30 lines) ---"
    tail -n 30 "$tmp/vordane.log" || true
    say "e2e: FAILED; screenshots in build/e2e/"
else
    say "e2e: passed; screenshots in build/e2e/"
fi
exit $status
