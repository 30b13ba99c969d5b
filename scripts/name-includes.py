#!/usr/bin/env python3
"""Writes every include of a product header as the header's path from the repository's top folder.

`#include "ImageRecord.h"` becomes `#include "core/ImageRecord.h"`, `#include "View.h"` becomes
`#include "kit/interface/View.h"`, and `#include "../Display.h"` in the headless display becomes
`#include "kit/display/Display.h"`: the form the layers' include paths take (cmake/Layers.cmake),
where each include names the folder, and so the layer, it reaches into.

The product's headers are those of the folders of cmake/layers.txt. The sources rewritten are
the product's and those of tests/, bench/ and fuzz/. An include is found as the compiler found
it while the layers' folders were on the include path by themselves: next to the including
file, else under its path from the top folder (then it names its folder already), else as the
one product header of that name. Includes of anything else (a test's own helpers, the generated
VordaneVersion.h, system headers) are left as they are. Only the names between the quotes
change, and clang-format then sorts the include lines that changed, and nothing else, as
scripts/check-format.sh expects. A second run changes nothing.

When no include is left that does not name its folder, the layers' folders are no longer
needed on the include path by themselves: the run removes cmake/BareIncludes.cmake, which put
them there.

Usage: name-includes.py [--root DIR] [--check]
  --check  change nothing; name every include that does not name its folder, and exit 1 if any
"""

import argparse
import importlib.util
import os
import re
import shutil
import subprocess
import sys

INCLUDE = re.compile(r'^(\s*#\s*include\s*")([^"]+)(".*)$')
REWRITTEN_TOO = ["tests", "bench", "fuzz"]
SOURCE_SUFFIXES = (".h", ".cpp")
BARE_INCLUDES = os.path.join("cmake", "BareIncludes.cmake")


def load_layers(root):
    """The table of layers, read by scripts/check-layers.py's own reader."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layers.py")
    spec = importlib.util.spec_from_file_location("check_layers", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.Layers(root)


def sources_under(root, folder, recursive):
    top = os.path.join(root, folder)
    found = []
    for dirpath, dirnames, filenames in os.walk(top):
        dirnames.sort()
        if not recursive:
            dirnames.clear()
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                found.append(os.path.relpath(os.path.join(dirpath, name), root))
    return found


class Namer:
    """The path from the top folder of the product header an include means, if it means one."""

    def __init__(self, root, headers):
        self.root = root
        self.headers = set(headers)
        self.by_name = {}
        for path in sorted(headers):
            self.by_name.setdefault(os.path.basename(path), []).append(path)

    def name(self, including, text):
        """Returns (path or None, why it could not be named or None)."""
        local = os.path.normpath(os.path.join(os.path.dirname(including), text))
        if os.path.isfile(os.path.join(self.root, local)):
            return (local if local in self.headers else None), None
        named = os.path.normpath(text)
        if named in self.headers:
            return named, None
        tail = os.sep + named
        candidates = [p for p in self.by_name.get(os.path.basename(named), [])
                      if (os.sep + p).endswith(tail)]
        if len(candidates) > 1:
            return None, f"'{text}' could be any of {', '.join(candidates)}"
        return (candidates[0] if candidates else None), None


def rewrite(root, path, namer, problems):
    """The file's new lines and the numbers (from 1) of the lines that changed."""
    with open(os.path.join(root, path), encoding="utf-8") as f:
        lines = f.read().split("\n")
    changed = []
    for index, line in enumerate(lines):
        match = INCLUDE.match(line)
        if not match:
            continue
        header, problem = namer.name(path, match.group(2))
        if problem:
            problems.append(f"{path}:{index + 1}: {problem}")
        if header is not None and header != match.group(2):
            lines[index] = match.group(1) + header + match.group(3)
            changed.append(index + 1)
    return lines, changed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."),
                        help="the repository's top folder")
    parser.add_argument("--check", action="store_true",
                        help="change nothing; fail when an include does not name its folder")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    layers = load_layers(root)

    product = sorted({path for folder in layers.layer_of
                      for path in sources_under(root, os.path.dirname(folder)
                                                if folder.endswith(SOURCE_SUFFIXES) else folder,
                                                recursive=False)})
    headers = [p for p in product if p.endswith(".h")]
    files = product + [p for folder in REWRITTEN_TOO for p in sources_under(root, folder, True)]
    namer = Namer(root, headers)

    clang_format = shutil.which("clang-format")
    if not args.check and clang_format is None:
        print("name-includes: clang-format is missing (./test.sh installs it)", file=sys.stderr)
        return 1

    problems = []
    bare = 0
    for path in sorted(set(files)):
        lines, changed = rewrite(root, path, namer, problems)
        if not changed:
            continue
        bare += len(changed)
        if args.check:
            for number in changed:
                print(f"{path}:{number}: the include does not name its folder")
            continue
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        ranges = [f"--lines={number}:{number}" for number in changed]
        subprocess.run([clang_format, "-i", "--style=file", *ranges, path], cwd=root, check=True)

    for problem in problems:
        print(f"name-includes: {problem}", file=sys.stderr)
    if args.check:
        return 1 if bare or problems else 0
    print(f"name-includes: {bare} includes now name their folder")
    if not problems and os.path.exists(os.path.join(root, BARE_INCLUDES)):
        os.remove(os.path.join(root, BARE_INCLUDES))
        print(f"name-includes: every include names its folder; {BARE_INCLUDES} is removed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
