#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time. Any finding (a
# crash, a sanitizer report, a leak or a timeout) fails the suite and leaves the input that
# caused it in build/fuzz/findings/.
set -euo pipefail
. "$(dirname "$0")/../common.sh"

install_packages clang libclang-rt-14-dev
build_preset fuzz

seconds="${VORDANE_FUZZ_SECONDS:-60}"
status=0
cd "$VORDANE_ROOT/build/fuzz"
rm -rf findings
mkdir -p findings
for fuzzer in fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name="${fuzzer#fuzz_}"
    corpus="corpus/$name"
    mkdir -p "$corpus"
    # A few seeds in the input's form: piece size, operation count, operations, then the text.
    if [ "$name" = charbuffer ] && [ -z "$(ls -A "$corpus")" ]; then
        printf '\x08\x00$comment\n&NBody 3\nx\n' >"$corpus/seed-header"
        printf '\x03\x04\x04\x05\x06\x0b  42 '"'"'x\n1.5e3\t7\n&NBody\n' >"$corpus/seed-numbers"
        printf '\xf0\x03\x09\x0a\x02a\n_b\n$c\n' >"$corpus/seed-searches"
    fi
    # The formula parser refuses texts over 10000 characters, so its inputs reach past that;
    # seeds of a formula, of numbers and of texts near the limits start them there.
    max_len=4096
    if [ "$name" = formula ]; then
        max_len=16384
        if [ -z "$(ls -A "$corpus")" ]; then
            printf 'sin(z)^2 + c/z' >"$corpus/seed-formula"
            printf '2.5E+1z*1e-3 - e^-z + 2e(z)' >"$corpus/seed-numbers"
            printf 'z+%.0s' $(seq 5001) >"$corpus/seed-long"
            printf 'sin %.0s' $(seq 250) >"$corpus/seed-deep"
        fi
    fi
    say "Fuzzing $name for $seconds seconds"
    log="findings/$name.log"
    if ./"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
        -artifact_prefix="findings/$name-" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
        grep -E '^Done [0-9]+ runs' "$log" || true
    else
        tail -n 60 "$log"
        say "fuzz_$name found a problem; see build/fuzz/$log and build/fuzz/findings/"
        status=1
    fi
done
exit $status
