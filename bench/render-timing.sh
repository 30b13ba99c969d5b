#!/usr/bin/env bash
# Times vordane-render. It measures and prints; it checks no budget.
#
#   bench/render-timing.sh [BUILD_DIR]
#
# BUILD_DIR (else $VORDANE_BUILD_DIR, else build/default under the repository) must hold
# vordane-render and bench_render_floor. Two parts:
#
# 1. The README picture, `vordane-render --rect 0.4,-1.5,3,1.5 log --zoom -2 -o FILE`, timed
#    in the same run beside bench_render_floor, which draws the same picture straight onto
#    cairo with the same libraries loaded (cairo and pango: neither program loads SDL). The
#    ratio of the two means is the program's overhead over the floor, whose target is at most
#    1.10; the ratio of the fastest runs, which a busy machine disturbs less, is given beside
#    it. hyperfine runs both, each after warm-up runs; without hyperfine, a loop alternates the
#    two and takes the shell's clock around each run.
# 2. Chains of N maps (N = 25, 50, 100, 200), each writing the PNG of its last step: a mixed
#    list that keeps the image bounded and its outline at 401 points, and `conjugate` N times.
#    Each is run several times; the best wall time (the shell's microsecond clock around the
#    run) and the peak RSS (GNU time's %M) are given per N, with time and memory per step and
#    per added step (from the row above), so that linearity can be judged.
#
# Environment: RUNS (runs of each picture command, default 40), CHAIN_RUNS (runs of each
# chain, default 3), CHAIN_LENGTHS (default "25 50 100 200").
set -euo pipefail

. "$(dirname "$0")/timing-common.sh" render-timing "${1:-}" vordane-render bench_render_floor
render="$build/vordane-render"
floor="$build/bench_render_floor"
runs="${RUNS:-40}"
chain_runs="${CHAIN_RUNS:-3}"
read -ra lengths <<<"${CHAIN_LENGTHS:-25 50 100 200}"
cd "$tmp"

# shellcheck disable=SC2054  # the commas belong to the rectangle's argument
picture=("$render" --rect 0.4,-1.5,3,1.5 log --zoom -2 -o "$tmp/picture.png")
floor_picture=("$floor" "$tmp/floor.png")

echo "$build on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "README picture, $runs runs each"
if command -v hyperfine >/dev/null 2>&1; then
    # -N runs each command without a shell, so the figures hold the program alone.
    hyperfine -N --style none --warmup 5 --runs "$runs" --export-json "$tmp/picture.json" \
        "${picture[*]}" "${floor_picture[*]}" >/dev/null
    python3 - "$tmp/picture.json" <<'EOF'
import json, sys
results = json.load(open(sys.argv[1]))['results']
print('%-16s %9s %9s %9s' % ('', 'mean ms', 'sd ms', 'min ms'))
for name, r in zip(('vordane-render', 'floor'), results):
    print('%-16s %9.1f %9.1f %9.1f' % (name, r['mean'] * 1e3, r['stddev'] * 1e3, r['min'] * 1e3))
ratio = results[0]['mean'] / results[1]['mean']
print('ratio of means   %9.2f   (hyperfine; target 1.10: %s)' % (ratio, 'met' if ratio <= 1.1 else 'missed'))
print('ratio of minima  %9.2f' % (results[0]['min'] / results[1]['min']))
EOF
else
    # Alternating runs, so that a change of machine load falls on both alike.
    : >"$tmp/loop"
    for ((i = 0; i < runs + 3; i++)); do
        start=$(now)
        "${picture[@]}"
        middle=$(now)
        "${floor_picture[@]}"
        end=$(now)
        ((i < 3)) || echo "$((middle - start)) $((end - middle))" >>"$tmp/loop"
    done
    awk '{ a += $1; b += $2; if (NR == 1 || $1 < ma) ma = $1; if (NR == 1 || $2 < mb) mb = $2 }
         END {
             printf "%-16s %9s %9s\n", "", "mean ms", "min ms"
             printf "%-16s %9.1f %9.1f\n", "vordane-render", a / NR / 1e3, ma / 1e3
             printf "%-16s %9.1f %9.1f\n", "floor", b / NR / 1e3, mb / 1e3
             printf "ratio of means   %9.2f   (shell clock; target 1.10: %s)\n", a / b,
                 a / b <= 1.1 ? "met" : "missed"
             printf "ratio of minima  %9.2f\n", ma / mb
         }' "$tmp/loop"
fi

# Maps whose chain stays bounded and traceable: each pair undoes the other up to a branch,
# so the outline keeps its 401 points and the corners stay within about 210 of 0.
mixed=(square sqrt exp log conjugate rotate mobius mobius-inverse)

# chain LABEL MAP...: one table of chains of every length, cycling through the maps given.
chain() {
    local label="$1"
    shift
    local maps=("$@")
    echo
    echo "Chains: $label, best of $chain_runs runs"
    printf '%6s %9s %9s %11s %11s %12s %12s\n' N 'wall s' 'RSS MB' 'ms/step' 'KB/step' \
        'ms/added' 'KB/added'
    local previous_n=0 previous_time=0 previous_rss=0
    local n i run
    for n in "${lengths[@]}"; do
        local arguments=()
        for ((i = 0; i < n; i++)); do
            arguments+=("${maps[i % ${#maps[@]}]}")
        done
        local best="" rss=0
        for ((run = 0; run < chain_runs; run++)); do
            local start end elapsed
            start=$(now)
            /usr/bin/time -f '%e %M' -o "$tmp/time" "$render" "${arguments[@]}" \
                -o "$tmp/chain.png"
            end=$(now)
            elapsed=$((end - start))
            if [ -z "$best" ] || ((elapsed < best)); then
                best=$elapsed
            fi
            local peak
            peak="$(awk '{ print $2 }' "$tmp/time")"
            ((peak > rss)) && rss=$peak
        done
        awk -v n="$n" -v t="$best" -v m="$rss" -v pn="$previous_n" -v pt="$previous_time" \
            -v pm="$previous_rss" 'BEGIN {
                printf "%6d %9.3f %9.1f %11.2f %11.0f", n, t / 1e6, m / 1024, t / 1e3 / n, m / n
                if (pn > 0)
                    printf " %12.2f %12.0f\n", (t - pt) / 1e3 / (n - pn), (m - pm) / (n - pn)
                else
                    printf " %12s %12s\n", "-", "-"
            }'
        previous_n=$n
        previous_time=$best
        previous_rss=$rss
    done
}

chain "mixed (${mixed[*]})" "${mixed[@]}"
chain "conjugate" conjugate
