#!/usr/bin/env bash
# The folders' layering: first the checker on small trees of its own, so that a checker that
# passes everything cannot pass here, then the repository itself.
set -euo pipefail
. "$(dirname "$0")/../common.sh"

say "Checking the layer checker"
python3 "$VORDANE_ROOT/scripts/check-layers.py" --self-test
say "Checking the folders' layering"
python3 "$VORDANE_ROOT/scripts/check-layers.py"
say "Checking that every include names its folder"
python3 "$VORDANE_ROOT/scripts/name-includes.py" --check
