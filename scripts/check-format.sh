#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as clang-format lays it out with the
# repository's .clang-format, and names each file that is not. It changes no file: to fix one,
# run `clang-format -i FILE`.
#
# Usage: check-format.sh [FILE...]   (without files: every tracked *.cpp and *.h)
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is missing (./test.sh installs it)" >&2
    exit 1
fi

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi

differing=()
for file in "${files[@]}"; do
    # A tracked file deleted in the work tree has nothing to check.
    [ -e "$file" ] || continue
    if ! clang-format --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
        differing+=("$file")
    fi
done

if [ ${#differing[@]} -gt 0 ]; then
    printf '%s\n' "${differing[@]}"
    echo "check-format: ${#differing[@]} of ${#files[@]} files differ from clang-format" \
        "($(clang-format --version | grep -oE '[0-9]+\.[0-9.]+' | head -n 1))" >&2
    exit 1
fi
echo "check-format: all ${#files[@]} files match clang-format"
