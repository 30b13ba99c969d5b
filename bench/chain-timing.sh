#!/usr/bin/env bash
# Times long chains of maps in vordane-render and takes their peak memory. It measures and
# prints; it checks no budget, but marks each row against the one chains are held to: a chain
# of up to 1000 maps ends within 5 s and 300 MB, at its last step or at the step whose image
# can no longer be traced (which its note names).
#
#   bench/chain-timing.sh [BUILD_DIR]
#
# BUILD_DIR (else $VORDANE_BUILD_DIR, else build/default under the repository) must hold
# vordane-render. Each chain writes the PNG of its last step and prints its figures (--json),
# so that the steps it mapped can be counted. The chains:
# - 200 and 1000 mixed maps: a list that keeps the image bounded, cycled;
# - 1000 x conjugate on the first domain;
# - sqrt x 50 around 0, whose image doubles at every step until it reaches the room of 2^20;
# - random chains of 50, 200 and 1000 maps drawn from all thirty (seeds 1 to $SEEDS);
# - the worst found: an image held just below 2^20 points (sqrt x 10 of a circle through 0)
#   mapped again by the costliest maps, 1000 times each, until the chain's images hold the
#   points of one run.
# Each row: wall seconds (the best of $RUNS runs, GNU time's %e), peak RSS (its %M, the
# largest of the runs), the exit status, the steps mapped and the last line of standard error.
#
# Environment: RUNS (runs of each chain, default 1), SEEDS (random chains of each length,
# default 5).
set -euo pipefail

. "$(dirname "$0")/timing-common.sh" chain-timing "${1:-}" vordane-render
render="$build/vordane-render"
runs="${RUNS:-1}"
seeds="${SEEDS:-5}"

maps=(square cube sqrt cbrt sqrt-square-plus-c sqrt-product z-plus-root exp log sin cos tan
    asin acos atan conjugate c-over-z c-over-conjugate times-c plus-c z-plus-c-over-z rotate
    mobius mobius-inverse sinh cosh tanh asinh acosh atanh)
mixed=(square sqrt exp log conjugate rotate mobius mobius-inverse)

# repeat N MAP...: the maps given, cycled to N.
repeat() {
    local n="$1"
    shift
    local list=("$@") i
    for ((i = 0; i < n; i++)); do
        printf '%s\n' "${list[i % ${#list[@]}]}"
    done
}

# random N SEED: N maps drawn from all thirty.
random_chain() {
    local n="$1" i
    RANDOM="$2"
    for ((i = 0; i < n; i++)); do
        printf '%s\n' "${maps[RANDOM % ${#maps[@]}]}"
    done
}

echo "$render on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-34s %7s %8s %6s %6s %-6s  %s\n' chain 'wall s' 'RSS MB' status steps budget \
    'last note'

# row LABEL ARGUMENT...: one chain, run $runs times.
row() {
    local label="$1"
    shift
    local best="" rss=0 status=0 run
    for ((run = 0; run < runs; run++)); do
        status=0
        /usr/bin/time -f '%e %M' -o "$tmp/time" "$render" "$@" -o "$tmp/chain.png" --json \
            >"$tmp/out" 2>"$tmp/err" || status=$?
        local wall peak
        read -r wall peak <"$tmp/time"
        if [ -z "$best" ] || awk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$wall
        fi
        ((peak > rss)) && rss=$peak
    done
    local steps note within
    steps="$(grep -c '"step": ' "$tmp/out" || true)"
    note="$(tail -n 1 "$tmp/err" | cut -c1-110)"
    within="$(awk -v t="$best" -v m="$rss" 'BEGIN { print (t <= 5 && m <= 300 * 1024) ? "yes" : "NO" }')"
    printf '%-34s %7.2f %8.1f %6d %6d %-6s  %s\n' "$label" "$best" "$((rss / 1024))" "$status" \
        "$steps" "$within" "$note"
}

mapfile -t chain < <(repeat 200 "${mixed[@]}")
row "200 mixed" "${chain[@]}"
mapfile -t chain < <(repeat 1000 "${mixed[@]}")
row "1000 mixed" "${chain[@]}"
mapfile -t chain < <(repeat 1000 conjugate)
row "1000 x conjugate" "${chain[@]}"
mapfile -t chain < <(repeat 50 sqrt)
row "sqrt x 50 around 0" --rect -1,-1,1,1 "${chain[@]}"
for n in 50 200 1000; do
    for ((seed = 1; seed <= seeds; seed++)); do
        mapfile -t chain < <(random_chain "$n" "$seed")
        row "random $n, seed $seed" "${chain[@]}"
    done
done
mapfile -t near < <(repeat 10 sqrt)
for map in conjugate log tan atan atanh mobius; do
    mapfile -t chain < <(repeat 1000 "$map")
    row "near 2^20, then $map x 1000" --circle 1,0,1.00001 "${near[@]}" "${chain[@]}"
done
