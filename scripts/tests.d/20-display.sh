#!/usr/bin/env bash
# The kit's real-display test: a window through SDL on an X server (Xvfb) with a window
# manager, checked against a screenshot and driven with xdotool. Here the test must not skip:
# VORDANE_REQUIRE_SDL turns a display that cannot be opened into a failure.
set -euo pipefail
. "$(dirname "$0")/../common.sh"

for tool in xvfb-run xdotool import openbox xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "20-display: $tool is missing (./test.sh installs it)" >&2
        exit 1
    fi
done

build_preset default
say "Running the SDL display test under Xvfb"
export VORDANE_REQUIRE_SDL=1
# SDL's own choice of video driver, not one left over in the environment.
unset SDL_VIDEODRIVER
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    # Wait until the window manager has taken over the screen.
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    status=0
    "$1" --gtest_filter="SdlDisplayTest.*:SdlWidgetsTest.*" || status=$?
    kill "$wm" 2>/dev/null || true
    exit $status
' display-test "$VORDANE_ROOT/build/default/test_kit"
