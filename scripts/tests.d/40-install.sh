#!/usr/bin/env bash
# The install as a packager runs it: the package preset (optimised, no tests, warnings not
# fatal) is built and installed with --strip into a temporary prefix, and both programs are run
# from there alone, with an empty environment, from a folder of their own. Then the installed
# desktop entry and AppStream metadata go through desktop-file-validate and appstreamcli, the
# manual pages are checked against the programs' --help, and the shell completion is asked for
# options and maps.
set -euo pipefail
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"

for tool in desktop-file-validate appstreamcli readelf ldd od; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "40-install: $tool is missing (./test.sh installs it)" >&2
        exit 1
    fi
done

build_preset package
tmp="$(mktemp -d "${TMPDIR:-/tmp}/vordane-install.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
say "Installing into $prefix"
cmake --install "$VORDANE_ROOT/build/package" --prefix "$prefix" --strip >/dev/null

failures=0
fail() {
    echo "40-install: $*" >&2
    failures=$((failures + 1))
}

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$VORDANE_ROOT/build/package/CMakeCache.txt")"
[ -n "$version" ] || fail "no project version in the package build's cache"

for file in bin/vordane bin/vordane-render share/applications/org.vordane.Vordane.desktop \
    share/icons/hicolor/scalable/apps/vordane.svg share/metainfo/org.vordane.Vordane.metainfo.xml \
    share/man/man1/vordane.1 share/man/man1/vordane-render.1 \
    share/bash-completion/completions/vordane-render share/doc/vordane/LICENSE; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for program in vordane vordane-render; do
    if readelf -S "$prefix/bin/$program" | grep -qE '\.symtab|\.debug_'; then
        fail "bin/$program is not stripped"
    fi
done

# The renderer draws without a display: it names neither SDL nor X11 among the libraries it
# needs, and loads no SDL at all (libX11 may still come in as cairo's own). The desktop
# program, which does need SDL, shows that the list is read.
needed() { readelf -d "$prefix/bin/$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
grep -q '^libSDL2' <<<"$(needed vordane)" || fail "readelf lists no SDL that bin/vordane needs"
if grep -E '^lib(SDL2|X11)' <<<"$(needed vordane-render)"; then
    fail "bin/vordane-render needs a display's library"
fi
if ldd "$prefix/bin/vordane-render" | grep -i 'libSDL2'; then
    fail "bin/vordane-render loads SDL"
fi

# The programs as a user starts them from the prefix: nothing of the build's environment.
mkdir -p "$tmp/run" "$tmp/home"
run() {
    (cd "$tmp/run" && env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$tmp/home" timeout 60 "$@")
}

for program in vordane vordane-render; do
    answer="$(run "$program" --version)" || fail "$program --version failed"
    first="${answer%%$'\n'*}"
    [ "$first" = "$program $version" ] ||
        fail "$program --version says '$first', not '$program $version'"
done

say "Drawing a picture with the installed vordane-render"
if run vordane-render --rect 0.4,-1.5,3,1.5 log --zoom -2 -o "$tmp/run/log.png"; then
    # The PNG signature, then the IHDR chunk with the width and height of 451 pixels.
    head="$(od -An -tx1 -N24 "$tmp/run/log.png" | tr -d ' \n')"
    [ "$head" = "89504e470d0a1a0a0000000d49484452000001c3000001c3" ] ||
        fail "vordane-render wrote no 451 by 451 PNG picture ($head)"
else
    fail "vordane-render could not draw the logarithm of a rectangle"
fi

say "Starting the installed vordane without a display"
if output="$(run vordane 2>&1)"; then
    [ -s "$tmp/run/vordane-start-up.png" ] ||
        fail "vordane saved no start-up screen: $output"
else
    fail "vordane did not end well without a display: $output"
fi

say "Validating the desktop entry and the AppStream metadata"
desktop-file-validate "$prefix/share/applications/org.vordane.Vordane.desktop" ||
    fail "desktop-file-validate refuses the desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/org.vordane.Vordane.metainfo.xml" ||
    fail "appstreamcli refuses the metainfo file"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli refuses the installed tree"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/org.vordane.Vordane.metainfo.xml" ||
    fail "the metainfo file names no release $version"

say "Checking the manual pages against --help"
for program in vordane vordane-render; do
    page="$prefix/share/man/man1/$program.1"
    grep -q "^\.TH .* \"Vordane $version\"" "$page" || fail "$program(1) is not of version $version"
    warnings="$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "$program(1) has roff warnings: $warnings"
    # Every option that --help names is in the page, described in the same words.
    LC_ALL=C MANWIDTH=1000 man -l "$page" >"$tmp/$program.txt" 2>/dev/null
    run "$program" --help >"$tmp/$program.help"
    python3 - "$tmp/$program.help" "$tmp/$program.txt" <<'PYTHON' || fail "$program(1) differs from --help"
import re
import sys

help_lines = open(sys.argv[1]).read().splitlines()
page = " ".join(open(sys.argv[2]).read().split())
# An option's block: a line that starts with "  -", then the lines indented further.
blocks = []
for line in help_lines:
    if re.match(r"^  -", line):
        blocks.append([line])
    elif blocks and re.match(r"^ {6,}\S", line) and len(blocks[-1]) > 0:
        blocks[-1].append(line)
    else:
        blocks.append([])
problems = 0
for block in filter(None, blocks):
    pieces = re.split(r" {2,}", " ".join(block).strip())
    spec = [piece for piece in pieces if piece.startswith("-")]
    text = " ".join(piece for piece in pieces if not piece.startswith("-"))
    for option in re.findall(r"(?<![\w-])--?[a-z][a-z-]*", " ".join(spec)):
        if option not in page:
            print(f"the page lacks {option}")
            problems += 1
    if text not in page:
        print(f"the page lacks '{text}' for {' '.join(spec)}")
        problems += 1
sys.exit(1 if problems else 0)
PYTHON
done

say "Asking the shell completion of vordane-render"
completion="$(bash -c '
    . "$1/share/bash-completion/completions/vordane-render"
    ask() {
        COMP_WORDS=("$1/bin/vordane-render" "${@:2}")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=()
        _vordane_render
        echo "${COMP_WORDS[*]:1}: ${COMPREPLY[*]}"
    }
    ask "$1" --re
    ask "$1" --ver
    ask "$1" sq
    ask "$1" 30
    ask "$1" --step ""
    ask "$1" -- at
' completion "$prefix")"
for expected in "--re: --rect" "--ver: --version" "sq: square sqrt sqrt-square-plus-c sqrt-product" \
    "30: 301 302 303 304 305 306 307 308 309" "--step : last all" "-- at: atan atanh"; do
    grep -qxF -- "$expected" <<<"$completion" || fail "completion: '$expected' not in: $completion"
done

if [ $failures -ne 0 ]; then
    echo "40-install: $failures checks failed" >&2
    exit 1
fi
say "The installed programs run from $prefix alone"
