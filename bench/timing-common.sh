# Sourced by the timing scripts of bench/, after `set -euo pipefail`:
#
#   . "$(dirname "$0")/timing-common.sh" NAME "${1:-}" PROGRAM...
#
# sets `root` (the repository), `build` (the first argument, else $VORDANE_BUILD_DIR, else
# build/default, made absolute) and `tmp` (a scratch folder removed at exit), checks that each
# PROGRAM (a name in the build folder) is built and that GNU time is there, and defines `now`,
# the microseconds since the epoch. A check that fails says so under NAME and exits with 1.
timing_name="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${2:-${VORDANE_BUILD_DIR:-$root/build/default}}"
shift 2
if [ ! -d "$build" ]; then
    echo "$timing_name: $build is not a folder" >&2
    exit 1
fi
build="$(cd "$build" && pwd)"
for program in "$@"; do
    if [ ! -x "$build/$program" ]; then
        echo "$timing_name: $build/$program is not built" >&2
        exit 1
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "$timing_name: /usr/bin/time is missing (apt-get install time)" >&2
    exit 1
fi

tmp="$(mktemp -d "${TMPDIR:-/tmp}/vordane-$timing_name.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT

now() { echo "${EPOCHREALTIME/./}"; }
