#!/usr/bin/env python3
"""Checks the layering of the system's folders through their #include lines.

The layers are the lines of cmake/layers.txt, lowest first: each names its folders and the
layers it links, and the build makes one library of each whose include path holds only what
the layer may see. A folder of the table is a node of a graph (its subfolders are nodes of
their own when the table names them); an edge a -> b means that a source in a includes a header
that lives in b. An include is found as the compiler finds it: next to the including file, else
under its path from the repository's top folder ("core/ImageRecord.h"), else, for a name that
does not name its folder yet, the one header of that name. System headers (<...>) and names
that no folder of the repository holds are not edges.

The rules, any of which fails the check with exit status 1:
- every folder that holds C++ sources, other than tests/, bench/ and fuzz/, is in a layer;
- the table is read, each layer links only layers above its line, and each folder is in one;
- a folder includes only the folders of its own layer and of the layers that layer links,
  directly or through others; a program's main source (a "program" line) only what its program
  links;
- no two folders of different layers lie on one include cycle (folders that include each other
  share a layer until they do not; the check names such a cycle without failing);
- nothing in the kit includes a header of the system.

Usage: check-layers.py [--root DIR] [--graph] | --self-test
"""

import argparse
import io
import os
import re
import sys
import tempfile
from collections import defaultdict, deque

TABLE = os.path.join("cmake", "layers.txt")
KIT = "kit"
# Top-level folders that hold C++ but are not part of the layering: they may use any layer.
NOT_LAYERED = {"tests", "bench", "fuzz", "scripts", "docs", "data", "out"}
SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TABLE_LINE = re.compile(r"^([a-z_]+)\s+(\S.*?)\s*->\s*(.*)$")
PROGRAM = "program"


class TableError(Exception):
    pass


class Layers:
    """cmake/layers.txt: each layer's folders and the folders it may see."""

    def __init__(self, root):
        self.order = []
        self.folders = {}
        self.links = {}
        self.layer_of = {}
        self.programs = set()
        path = os.path.join(root, TABLE)
        try:
            lines = open(path, encoding="utf-8").read().splitlines()
        except OSError as error:
            raise TableError(f"{TABLE} cannot be read: {error.strerror}")
        for number, text in enumerate(lines, 1):
            text = text.strip()
            if not text or text.startswith("#"):
                continue
            match = TABLE_LINE.match(text)
            if not match:
                raise TableError(f"{TABLE}:{number}: cannot read '{text}'")
            layer, folders, links = match.group(1), match.group(2).split(), match.group(3).split()
            for link in links:
                if link not in self.folders or link in self.programs:
                    raise TableError(f"{TABLE}:{number}: {layer} links {link}, "
                                     "which is not a layer above its line")
            if layer == PROGRAM:
                # A program's main source is a node of its own, which sees what it links.
                if len(folders) != 2:
                    raise TableError(f"{TABLE}:{number}: a program line names the program and "
                                     "its main source")
                layer, folders = folders
                folders = [folders]
                self.programs.add(layer)
            if layer in self.folders:
                raise TableError(f"{TABLE}:{number}: layer {layer} is named twice")
            for folder in folders:
                if folder in self.layer_of:
                    raise TableError(f"{TABLE}:{number}: {folder} is in {self.layer_of[folder]} "
                                     f"and in {layer}")
                self.layer_of[folder] = layer
            self.order.append(layer)
            self.folders[layer] = folders
            self.links[layer] = links
        self.below = {}
        for layer in self.order:
            below = set()
            for link in self.links[layer]:
                below |= {link} | self.below[link]
            self.below[layer] = below

    def folder_of(self, path):
        """The node of the file at `path` (relative to the root): the table's folder that holds
        it, or the file itself when it is a program's main source; None when there is none."""
        if path in self.layer_of:
            return path
        folder = os.path.dirname(path)
        return folder if folder in self.layer_of else None

    def may_include(self, a, b):
        layer, other = self.layer_of[a], self.layer_of[b]
        return layer == other or other in self.below[layer]


def is_kit(folder):
    return folder == KIT or folder.startswith(KIT + "/")


def collect_sources(root):
    """Every C++ source of the layered folders, as paths relative to the root."""
    sources = []
    for entry in sorted(os.listdir(root)):
        top = os.path.join(root, entry)
        if (not os.path.isdir(top) or entry.startswith(".") or entry.startswith("build")
                or entry in NOT_LAYERED):
            continue
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    sources.append(os.path.relpath(os.path.join(dirpath, name), root))
    return sources


class Resolver:
    """Finds the file an #include "name" means, the way the compiler's search does here."""

    def __init__(self, files):
        self.files = set(files)
        self.by_name = defaultdict(list)
        for path in sorted(self.files):
            self.by_name[os.path.basename(path)].append(path)

    def resolve(self, including, name):
        local = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if local in self.files:
            return local
        named = os.path.normpath(name)
        if named in self.files:
            return named
        # A name that does not name its folder: the header of that name, one in the including
        # file's own folder first.
        tail = os.sep + named
        candidates = [p for p in self.by_name.get(os.path.basename(named), [])
                      if (os.sep + p).endswith(tail)]
        if not candidates:
            return None
        own = [p for p in candidates if os.path.dirname(p) == os.path.dirname(including)]
        return (own or candidates)[0]


def build_graph(root, layers):
    """Returns (folders, edges, homeless) with edges as {(a, b): [(file, line, header)]}."""
    sources = collect_sources(root)
    resolver = Resolver(sources)
    edges = defaultdict(list)
    homeless = sorted({os.path.dirname(p) for p in sources if layers.folder_of(p) is None})
    for path in sources:
        folder = layers.folder_of(path)
        if folder is None:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, text in enumerate(f, 1):
                match = INCLUDE.match(text)
                if not match:
                    continue
                target = resolver.resolve(path, match.group(1))
                if target is None:
                    continue
                other = layers.folder_of(target)
                if other is None or other == folder:
                    continue
                edges[(folder, other)].append((path, number, target))
    folders = sorted({layers.folder_of(p) for p in sources} - {None})
    return folders, edges, homeless


def shortest_path(start, goal, successors):
    """The shortest path [start, ..., goal] along the edges, or None."""
    previous = {start: None}
    queue = deque([start])
    while queue:
        node = queue.popleft()
        if node == goal:
            path = [node]
            while previous[path[-1]] is not None:
                path.append(previous[path[-1]])
            return path[::-1]
        for nxt in successors[node]:
            if nxt not in previous:
                previous[nxt] = node
                queue.append(nxt)
    return None


def cycles(folders, successors):
    """For each edge that lies on a cycle, the shortest such cycle, each cycle once."""
    found = []
    seen = set()
    for start in folders:
        for first in successors[start]:
            back = shortest_path(first, start, successors)
            if back is None:
                continue
            cycle = [start] + back
            key = frozenset(zip(cycle, cycle[1:]))
            if key not in seen:
                seen.add(key)
                found.append(cycle)
    return found


def print_sites(sites, out):
    for path, number, target in sites:
        print(f"    {path}:{number}: {target}", file=out)


def check(root, out):
    """Prints every violation to out and returns how many there are."""
    try:
        layers = Layers(root)
    except TableError as error:
        print(error, file=out)
        return 1
    folders, edges, homeless = build_graph(root, layers)
    failures = 0
    for folder in homeless:
        failures += 1
        print(f"{folder} holds sources but is in no layer of {TABLE}", file=out)

    for (a, b), sites in sorted(edges.items()):
        if is_kit(a) and not is_kit(b):
            failures += 1
            print(f"the kit includes a header of the system folder {b}:", file=out)
            print_sites(sites, out)
        elif not layers.may_include(a, b):
            failures += 1
            print(f"{a} (layer {layers.layer_of[a]}) includes {b} (layer {layers.layer_of[b]}), "
                  f"which its layer does not link:", file=out)
            print_sites(sites, out)

    successors = defaultdict(list)
    for a, b in sorted(edges):
        successors[a].append(b)
    for cycle in cycles(folders, successors):
        shared = len({layers.layer_of[f] for f in cycle}) == 1
        # The kit's folders are free to use one another.
        if shared and layers.layer_of[cycle[0]] == KIT:
            continue
        if shared:
            print(f"note: {' -> '.join(cycle)} is an include cycle within layer "
                  f"{layers.layer_of[cycle[0]]}", file=out)
            continue
        failures += 1
        print(f"include cycle across layers: {' -> '.join(cycle)}", file=out)
        for a, b in zip(cycle, cycle[1:]):
            print(f"  {a} -> {b}:", file=out)
            print_sites(edges[(a, b)], out)
    return failures


def print_graph(root, out):
    layers = Layers(root)
    _, edges, _ = build_graph(root, layers)
    for (a, b), sites in sorted(edges.items()):
        print(f"{a} -> {b} ({len(sites)} include{'s' if len(sites) != 1 else ''})", file=out)


SELF_TEST_TABLE = """\
# layer  folders -> links
kit      kit/app kit/interface kit/display ->
kit_sdl  kit/display/sdl -> kit
complex  complex -> kit
core     core -> complex
domain   domain constants -> core
image    image -> domain
mapping  mapping -> image
program  tool domain/main.cpp -> core kit_sdl
"""


def self_test():
    """Builds small trees and checks the verdicts on them; returns the number of failures."""
    # Each case: files to write as {path: [included names]} (a table of its own under
    # cmake/layers.txt, else SELF_TEST_TABLE), whether the check must fail, and the texts its
    # report must hold.
    cases = [
        ("layered tree passes, bare names and names with their folder alike",
         {"complex/Complex.h": [], "core/Walk.h": ["Complex.h"],
          "domain/View.cpp": ["core/Walk.h", "complex/Complex.h", "Window.h"],
          "kit/interface/Window.h": ["../app/Looper.h"], "kit/app/Looper.h": ["Window.h"],
          "tests/complex/T.cpp": ["View.cpp", "mapping/M.h"], "mapping/M.h": ["Walk.h"]},
         False, []),
        ("a folder including a layer its layer does not link fails",
         {"core/Walk.cpp": ["Complex.h", "domain/View.h"], "complex/Complex.h": [],
          "domain/View.h": []},
         True, ["core (layer core) includes domain (layer domain), which its layer does not link",
                "core/Walk.cpp:2: domain/View.h"]),
        ("a bare name across the wrong line fails as a named one does",
         {"image/I.h": [], "domain/View.cpp": ["I.h"]},
         True, ["domain (layer domain) includes image (layer image)", "domain/View.cpp:1"]),
        ("a path out of the folder is followed",
         {"core/Walk.cpp": ["../mapping/M.h"], "mapping/M.h": []},
         True, ["core (layer core) includes mapping", "core/Walk.cpp:1: mapping/M.h"]),
        ("cycle across layers fails with its edges",
         {"complex/Complex.h": ["Walk.h"], "core/Walk.h": [],
          "core/Walk.cpp": ["Walk.h", "Complex.h"]},
         True, ["include cycle across layers: complex -> core -> complex", "complex/Complex.h:1",
                "core/Walk.cpp:2"]),
        ("cycle of the folders of one layer is named and passes",
         {"domain/A.h": ["constants/B.h"], "constants/B.h": ["A.h"]},
         False, ["note: constants -> domain -> constants is an include cycle within layer domain"]),
        ("kit including a system header fails",
         {"kit/interface/S.h": ["Complex.h"], "complex/Complex.h": []},
         True, ["the kit includes a header of the system folder complex",
                "kit/interface/S.h:1: complex/Complex.h"]),
        ("the kit without a display backend including the sdl display fails",
         {"kit/display/Display.cpp": ["sdl/Sdl.h"], "kit/display/sdl/Sdl.h": ["../Display.h"],
          "kit/display/Display.h": []},
         True, ["kit/display (layer kit) includes kit/display/sdl (layer kit_sdl)"]),
        ("a folder of sources in no layer fails",
         {"render/R.cpp": ["Complex.h"], "complex/Complex.h": []},
         True, ["render holds sources but is in no layer"]),
        ("a subfolder the table does not name is in no layer",
         {"kit/app/extra/E.cpp": []},
         True, ["kit/app/extra holds sources but is in no layer"]),
        ("system and unknown names are not edges",
         {"complex/Complex.h": ["<vector>", "Nowhere.h"], "kit/app/A.h": ["Nowhere.h"]},
         False, []),
        ("a name next to the including file wins",
         {"complex/Same.h": [], "complex/C.h": ["Same.h"], "domain/Same.h": ["C.h"]},
         False, []),
        ("a program's main source sees what its program links",
         {"domain/main.cpp": ["sdl/Sdl.h", "core/Walk.h"], "kit/display/sdl/Sdl.h": [],
          "core/Walk.h": []},
         False, []),
        ("a program's main source sees only what its program links",
         {"domain/main.cpp": ["core/Walk.h", "domain/View.h"], "core/Walk.h": [],
          "domain/View.h": []},
         True, ["domain/main.cpp (layer tool) includes domain (layer domain)",
                "domain/main.cpp:2: domain/View.h"]),
        ("a layer linking one below its line fails",
         {"cmake/layers.txt": "kit kit/app -> core\ncore core -> kit\n"},
         True, ["kit links core, which is not a layer above its line"]),
        ("a folder in two layers fails",
         {"cmake/layers.txt": "kit kit/app ->\ncore core kit/app -> kit\n"},
         True, ["kit/app is in kit and in core"]),
    ]
    failures = 0
    for title, files, must_fail, texts in cases:
        with tempfile.TemporaryDirectory() as root:
            files = {TABLE: SELF_TEST_TABLE, **files}
            for path, content in files.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w") as f:
                    if isinstance(content, str):
                        f.write(content)
                        continue
                    for name in content:
                        f.write(f"#include {name}\n" if name.startswith("<")
                                else f'#include "{name}"\n')
            report = io.StringIO()
            failed = check(root, report) > 0
            missing = [t for t in texts if t not in report.getvalue()]
            if failed != must_fail or missing:
                failures += 1
                print(f"FAIL: {title}: expected {'failure' if must_fail else 'success'}, "
                      f"got {'failure' if failed else 'success'}; missing {missing}\n"
                      f"{report.getvalue()}")
            else:
                print(f"ok: {title}")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."),
                        help="the repository's top folder")
    parser.add_argument("--graph", action="store_true", help="print the folder graph's edges")
    parser.add_argument("--self-test", action="store_true", help="check the checker itself")
    args = parser.parse_args()
    if args.self_test:
        return 1 if self_test() else 0
    root = os.path.abspath(args.root)
    if args.graph:
        try:
            print_graph(root, sys.stdout)
        except TableError as error:
            print(error)
            return 1
    if check(root, sys.stdout):
        return 1
    print(f"layers: every folder includes only the layers its own links ({TABLE}), no include "
          "cycle crosses a layer, and the kit includes no system header")
    return 0


if __name__ == "__main__":
    sys.exit(main())
