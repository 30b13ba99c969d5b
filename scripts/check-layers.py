#!/usr/bin/env python3
"""Checks the layering of the system's folders through their #include lines.

Every top-level folder that holds C++ sources is a node of a graph; the whole kit (kit/ and its
subfolders) is the one node `kit`, since its subfolders are free to use one another. An edge
a -> b means that a source in a includes a header that lives in b. Headers are included by bare
name and every source folder is an include directory, so a name is found first next to the file
that includes it and otherwise in the folder that holds a header of that name. System headers
(<...>) and names that no folder of the repository holds are not edges.

Two rules, either of which fails the check with exit status 1:
- no protected folder lies on a cycle, so a lower layer never depends on one above it;
- nothing in the kit includes a header of the system, cycle or not.

Usage: check-layers.py [--root DIR] [--graph] | --self-test
"""

import argparse
import io
import os
import re
import sys
import tempfile
from collections import defaultdict, deque

# The folders that must lie on no cycle: the mapping core and what sits below the windows.
# A folder that does not exist (yet) is simply absent from the graph.
PROTECTED = ["complex", "core", "paint", "common", "kit"]

KIT = "kit"
# Top-level folders that hold C++ but are not part of the layering: they may use any layer.
NOT_NODES = {"tests", "bench", "fuzz", "scripts", "docs", "data", "out"}
SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def is_node_dir(name):
    return not (name.startswith(".") or name.startswith("build") or name in NOT_NODES)


def collect_sources(root):
    """Returns {node: [path relative to root]} for every source of every node folder."""
    sources = defaultdict(list)
    for entry in sorted(os.listdir(root)):
        top = os.path.join(root, entry)
        if not os.path.isdir(top) or not is_node_dir(entry):
            continue
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames.sort()
            # Outside the kit a node is one folder; its subfolders are not include directories.
            if entry != KIT:
                dirnames.clear()
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    sources[entry].append(os.path.relpath(os.path.join(dirpath, name), root))
    return sources


def node_of(path):
    return path.split(os.sep, 1)[0]


class Resolver:
    """Finds the file an #include "name" means, the way the compiler's search does here."""

    def __init__(self, sources):
        self.files = {path for paths in sources.values() for path in paths}
        self.by_name = defaultdict(list)
        for path in sorted(self.files):
            self.by_name[os.path.basename(path)].append(path)

    def resolve(self, including, name):
        local = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if local in self.files:
            return local
        # Otherwise an include directory holds it: the path's tail matches one file.
        tail = os.sep + os.path.normpath(name)
        candidates = [p for p in self.by_name.get(os.path.basename(name), [])
                      if (os.sep + p).endswith(tail)]
        if not candidates:
            return None
        # A file sees its own node's include directories first; a system file sees the system's
        # folders before the kit's, as the build lists them.
        own = [p for p in candidates if node_of(p) == node_of(including)]
        return (own or sorted(candidates, key=lambda p: node_of(p) == KIT))[0]


def build_graph(root):
    """Returns (nodes, edges) with edges as {(a, b): [(file, line, header)]}."""
    sources = collect_sources(root)
    resolver = Resolver(sources)
    edges = defaultdict(list)
    for node, paths in sources.items():
        for path in paths:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    match = INCLUDE.match(text)
                    if not match:
                        continue
                    target = resolver.resolve(path, match.group(1))
                    if target is None or node_of(target) == node:
                        continue
                    edges[(node, node_of(target))].append((path, number, target))
    return sorted(sources), edges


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


def cycles_through(start, successors):
    """For each edge out of start that leads back to it, the shortest such cycle."""
    cycles = []
    for first in successors[start]:
        back = shortest_path(first, start, successors)
        if back is not None:
            cycles.append([start] + back)
    return cycles


def check(root, out):
    """Prints every violation to out and returns how many there are."""
    nodes, edges = build_graph(root)
    successors = defaultdict(set)
    for a, b in edges:
        successors[a].add(b)
    for node in successors:
        successors[node] = sorted(successors[node])

    failures = 0
    reported = set()
    for protected in PROTECTED:
        if protected not in nodes:
            continue
        for cycle in cycles_through(protected, successors):
            # Another protected folder may lie on the same cycle; name that cycle once.
            key = frozenset(zip(cycle, cycle[1:]))
            if key in reported:
                continue
            reported.add(key)
            failures += 1
            print(f"cycle through protected folder {protected}: {' -> '.join(cycle)}", file=out)
            for a, b in zip(cycle, cycle[1:]):
                print(f"  {a} -> {b}:", file=out)
                for path, number, _ in edges[(a, b)]:
                    print(f"    {path}:{number}", file=out)

    for (a, b), sites in sorted(edges.items()):
        if a == KIT:
            failures += 1
            print(f"the kit includes a header of the system folder {b}:", file=out)
            for path, number, target in sites:
                print(f"    {path}:{number}: {target}", file=out)
    return failures


def print_graph(root, out):
    _, edges = build_graph(root)
    for (a, b), sites in sorted(edges.items()):
        print(f"{a} -> {b} ({len(sites)} include{'s' if len(sites) != 1 else ''})", file=out)


def self_test():
    """Builds small trees and checks the verdicts on them; returns the number of failures."""
    # Each case: files to write as {path: [included names]}, whether the check must fail, and
    # the texts its report must hold.
    cases = [
        ("layered tree passes",
         {"complex/Complex.h": [], "mapping/Walk.h": ["Complex.h"],
          "domain/View.cpp": ["Walk.h", "Complex.h", "Window.h"],
          "kit/interface/Window.h": ["../app/Looper.h"], "kit/app/Looper.h": ["Window.h"],
          "tests/complex/T.cpp": ["View.cpp"]},
         False, []),
        ("cycle through a protected folder fails with its edges",
         {"complex/Complex.h": ["Walk.h"], "mapping/Walk.h": [],
          "mapping/Walk.cpp": ["Walk.h", "Complex.h"]},
         True, ["complex -> mapping -> complex", "complex/Complex.h:1", "mapping/Walk.cpp:2"]),
        ("every way out of a protected folder that comes back is named",
         {"complex/C.h": ["M.h", "K.h"], "mapping/M.h": ["C.h"], "kit/app/K.h": ["C.h"]},
         True, ["complex -> mapping -> complex", "complex -> kit -> complex"]),
        ("longer cycle is named in full",
         {"core/A.h": ["B.h"], "domain/B.h": ["C.h"], "image/C.h": ["A.h"]},
         True, ["core -> domain -> image -> core"]),
        ("cycle of unprotected folders only passes",
         {"domain/A.h": ["B.h"], "image/B.h": ["A.h"], "complex/C.h": [], "app/M.cpp": ["C.h"]},
         False, []),
        ("kit including a system header fails without a cycle",
         {"kit/support/S.h": ["Complex.h"], "complex/Complex.h": []},
         True, ["the kit includes a header of the system folder complex",
                "kit/support/S.h:1: complex/Complex.h"]),
        ("system and unknown names are not edges",
         {"complex/Complex.h": ["<vector>", "Nowhere.h"], "kit/app/A.h": ["Nowhere.h"]},
         False, []),
        ("a name next to the including file wins",
         {"complex/Same.h": [], "complex/C.h": ["Same.h"], "domain/Same.h": ["C.h"]},
         False, []),
    ]
    failures = 0
    for title, files, must_fail, texts in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, includes in files.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w") as f:
                    for name in includes:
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
        print_graph(root, sys.stdout)
    if check(root, sys.stdout):
        return 1
    print(f"layers: no protected folder ({', '.join(PROTECTED)}) lies on a cycle, "
          "and the kit includes no system header")
    return 0


if __name__ == "__main__":
    sys.exit(main())
