#!/usr/bin/env bash
# Installs what is missing, builds Vordane and starts it. Arguments are passed to the program
# (files to open, for example).
set -euo pipefail
. "$(dirname "$0")/scripts/common.sh"

install_packages "${BUILD_PACKAGES[@]}"
build_preset default
say "Starting Vordane"
exec "$VORDANE_ROOT/build/default/vordane" "$@"
