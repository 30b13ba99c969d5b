#!/usr/bin/env bash
# Times vordane-render on views far from 0 and zoomed far out, against the same picture at
# zoom 0. It measures and prints; it checks no budget.
#
#   bench/far-view-timing.sh [BUILD_DIR]
#
# BUILD_DIR (else $VORDANE_BUILD_DIR, else build/default under the repository) must hold
# vordane-render. Every picture is written as PNG, SVG and PDF; each row gives the best wall
# time of RUNS runs, the peak RSS (GNU time's maximum resident set size) and the file's size,
# and the ratios of time and memory to the row's reference: `sqrt` at zoom 0 in the same size.
# A run that takes longer than LIMIT seconds is stopped and shown as such.
#
# Environment: RUNS (runs of each picture, default 3), LIMIT (seconds, default 60), FORMATS
# (default "png svg pdf").
set -euo pipefail

. "$(dirname "$0")/timing-common.sh" far-view-timing "${1:-}" vordane-render
render="$build/vordane-render"
runs="${RUNS:-3}"
limit="${LIMIT:-60}"
read -ra formats <<<"${FORMATS:-png svg pdf}"

# measure FORMAT ARG...: prints "MICROSECONDS KILOBYTES BYTES" of the best run, or "limit".
measure() {
    local format="$1"
    shift
    local best="" rss=0 size=0
    for ((i = 0; i < runs; i++)); do
        local out="$tmp/picture.$format"
        rm -f "$out"
        local start end status=0
        start=$(now)
        /usr/bin/time -f '%M' -o "$tmp/rss" timeout "$limit" "$render" "$@" -o "$out" \
            >/dev/null 2>"$tmp/stderr" || status=$?
        end=$(now)
        if [ "$status" -ne 0 ]; then
            if [ "$status" -eq 124 ] || grep -q 'exit status 124' "$tmp/rss"; then
                echo "limit"
                return
            fi
            echo "far-view-timing: vordane-render $* failed:" >&2
            cat "$tmp/stderr" >&2
            exit 1
        fi
        local elapsed=$((end - start))
        if [ -z "$best" ] || ((elapsed < best)); then
            best=$elapsed
        fi
        local kb
        kb=$(tail -n 1 "$tmp/rss")
        ((kb > rss)) && rss=$kb
        size=$(stat -c %s "$out")
    done
    echo "$best $rss $size"
}

# The cases: a label, then the arguments. The first of each size is the reference.
# shellcheck disable=SC2054  # the commas belong to the views' arguments
cases=(
    "zoom 0, 451|sqrt"
    "view 1e5 right|sqrt --view 100000,100001,0,1"
    "view 1e6 right|sqrt --view 1000000,1000001,0,1"
    "view 1e8 right|sqrt --view 100000000,100000001,0,1"
    "view 1e8 left|sqrt --view -100000001,-100000000,0,1"
    "view 1e6 up|sqrt --view 0,1,1000000,1000001"
    "view 1e8 down|sqrt --view 0,1,-100000001,-100000000"
    "zoom 0, 4096|sqrt --size 4096x4096"
    "zoom -20, 4096|sqrt --zoom -20 --size 4096x4096"
    "zoom -50, 4096|sqrt --zoom -50 --size 4096x4096"
)

echo "$render on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "best of $runs runs, stopped after $limit s"
for format in "${formats[@]}"; do
    echo
    printf '%-16s %-4s %9s %9s %11s %7s %7s\n' case "" "s" "RSS MB" "file KB" "x time" "x RSS"
    ref_time="" ref_rss=""
    for entry in "${cases[@]}"; do
        label="${entry%%|*}"
        read -ra args <<<"${entry#*|}"
        result=$(measure "$format" "${args[@]}")
        if [ "$result" = "limit" ]; then
            printf '%-16s %-4s %9s\n' "$label" "$format" ">$limit"
            continue
        fi
        read -r us kb bytes <<<"$result"
        case "$label" in
        "zoom 0,"*) ref_time=$us ref_rss=$kb ;;
        esac
        awk -v l="$label" -v f="$format" -v us="$us" -v kb="$kb" -v b="$bytes" \
            -v rt="$ref_time" -v rr="$ref_rss" 'BEGIN {
                printf "%-16s %-4s %9.3f %9.1f %11.1f %7.2f %7.2f\n",
                    l, f, us / 1e6, kb / 1024, b / 1024, us / rt, kb / rr }'
    done
done
