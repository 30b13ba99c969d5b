#!/usr/bin/env bash
# Installs what is missing, builds Vordane and runs every test: the normal build, the optimised
# release build (which must build warning-free too), the AddressSanitizer +
# UndefinedBehaviorSanitizer build, the threaded tests under ThreadSanitizer, the layering and
# layout checks, the end-to-end test under Xvfb and a bounded fuzzing run.
set -euo pipefail
. "$(dirname "$0")/scripts/common.sh"

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$VORDANE_ROOT/tests/tsan.supp"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
# GCC 12 at -O3 warns falsely (-Wrestrict, GCC bug 105329) where a one-character string literal
# is put before a std::string; the release build catches that, and '[' + text avoids it.
for preset in default release asan tsan; do
    build_preset "$preset"
    say "Running the tests ($preset)"
    if ! ctest --preset "$preset" -j 2; then
        status=1
    fi
done

# Further suites (the real display under Xvfb, fuzzing, ...), each a script of its own.
for suite in "$VORDANE_ROOT"/scripts/tests.d/*.sh; do
    [ -e "$suite" ] || continue
    say "Running $(basename "$suite" .sh)"
    bash "$suite" || status=1
done

if [ $status -eq 0 ]; then say "All tests passed"; else say "Some tests FAILED"; fi
exit $status
