#!/usr/bin/env bash
# Every tracked C++ file as clang-format lays it out with the repository's .clang-format.
set -euo pipefail
. "$(dirname "$0")/../common.sh"

install_packages clang-format
say "Checking the C++ files against clang-format"
bash "$VORDANE_ROOT/scripts/check-format.sh"
