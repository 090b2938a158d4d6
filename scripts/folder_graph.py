#!/usr/bin/env python3
"""The include graph between the source folders, and its circles.

Each folder of src/ is one node (each module of src/platform/ one node of its own: platform/core,
platform/render, ...). An edge A -> B is an #include of a header of B from a file of A. The script
prints the pairs of folders that include each other and the circles (groups of folders that all
reach each other); with --check it exits 1 when there is a circle, naming it.

    scripts/folder_graph.py [ROOT] [--only platform] [--check]
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'#include\s+"([^"]+)"')
SOURCE_ENDINGS = (".h", ".cpp")


def folder_of(path, src):
    """The node a file belongs to: platform/<module>, a game folder, or (top) for src/ itself."""
    parts = os.path.relpath(path, src).split(os.sep)
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    if len(parts) == 1:
        return "(top)"
    return parts[0]


def included_files(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        for line in source:
            match = INCLUDE.match(line.strip())
            if match:
                yield match.group(1)


def resolve(include, src, directory):
    """The included file: from src/ first, then beside the including file; None for others."""
    for candidate in (os.path.join(src, include), os.path.join(directory, include)):
        if os.path.exists(candidate):
            return os.path.normpath(candidate)
    return None


def edges_of(src):
    edges = {}
    for directory, _, files in os.walk(src):
        for name in files:
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(directory, name)
            source = folder_of(path, src)
            for include in included_files(path):
                target_file = resolve(include, src, directory)
                if target_file is None:
                    continue
                target = folder_of(target_file, src)
                if target != source:
                    edges.setdefault(source, set()).add(target)
    return edges


def only_under(edges, prefix):
    """The edges between nodes that are `prefix` or lie under it."""
    def inside(node):
        return node == prefix or node.startswith(prefix + "/")

    return {
        a: {b for b in targets if inside(b)}
        for a, targets in edges.items()
        if inside(a)
    }


def mutual_pairs(edges):
    return sorted({tuple(sorted((a, b))) for a, targets in edges.items() for b in targets
                   if a in edges.get(b, ())})


def circles(edges):
    """The strongly connected groups of more than one node (Tarjan), each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]
    nodes = set(edges) | {b for targets in edges.values() for b in targets}

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return sorted(found)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?",
                        default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        help="the repository (default: the one holding this script)")
    parser.add_argument("--only", metavar="FOLDER",
                        help="only the nodes that are FOLDER or under it, e.g. platform")
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when there is a circle")
    args = parser.parse_args()

    src = os.path.join(args.root, "src")
    if not os.path.isdir(src):
        print(f"{src} is not a folder", file=sys.stderr)
        return 2
    edges = edges_of(src)
    if args.only:
        edges = only_under(edges, args.only)

    pairs = mutual_pairs(edges)
    groups = circles(edges)
    print("pairs:", ", ".join(f"{a}<->{b}" for a, b in pairs) or "none")
    print("circles:", "; ".join("{" + ", ".join(g) + "}" for g in groups) or "none")
    if args.check and groups:
        for group in groups:
            print("circle between " + ", ".join(group), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
