#!/usr/bin/python3
"""Checks the include graph of the dealer-library engine against its layers.

Every folder under model/ is one layer (the hub's families sit in the hub's
layer). A file may include files of its own layer and of the layers that
layer stands on, never of a layer above it or beside it, and no chain of
includes may come back to where it started. Each wrong arrow is printed as
"file -> included file"; the exit code is 1 when there is any.

Usage: check_layers.py <model folder>
"""
import os
import re
import sys

# Each layer and the layers below it that it may include. Kept in step with
# the README of dealer-library/.
LAYERS = {
    "base": set(),
    "reader": {"base"},
    "caches": {"base", "reader"},
    "typed": {"base", "reader"},
    "tariffs": {"base", "reader"},
    "portfolio": {"base", "reader", "typed"},
    "hub": {"base", "reader", "caches", "typed", "tariffs"},
}
SOURCE_ENDINGS = (".h", ".cpp", ".inc", ".def")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(relative):
    top = relative.split("/", 1)[0]
    return top if top in LAYERS else None


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1])
        return 2
    root = os.path.abspath(sys.argv[1])
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if not name.endswith(SOURCE_ENDINGS):
                continue
            relative = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            if layer_of(relative) is not None:
                files[relative] = os.path.join(folder, name)

    faults = []
    unknown = [f for f in os.listdir(root) if os.path.isdir(os.path.join(root, f)) and f != "tests" and f not in LAYERS]
    for folder in sorted(unknown):
        faults.append("folder %s is in no layer" % folder)
    if not files:
        faults.append("no sources found under %s" % root)

    by_name = {}
    for relative in files:
        by_name.setdefault(os.path.basename(relative), []).append(relative)
    for name, places in sorted(by_name.items()):
        if len(places) > 1:
            faults.append("%s stands in more than one folder: %s" % (name, ", ".join(sorted(places))))

    edges = {}
    for relative, path in sorted(files.items()):
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        targets = []
        for included in INCLUDE.findall(text):
            # A path beside the including file first, then a name anywhere
            # in the engine (every folder is on the include path).
            beside = os.path.normpath(os.path.join(os.path.dirname(relative), included)).replace(os.sep, "/")
            if beside in files:
                targets.append(beside)
            elif os.path.basename(included) in by_name:
                targets.append(by_name[os.path.basename(included)][0])
        edges[relative] = targets
        mine = layer_of(relative)
        for target in targets:
            theirs = layer_of(target)
            if theirs != mine and theirs not in LAYERS[mine]:
                faults.append("%s -> %s (layer %s may not include layer %s)" % (relative, target, mine, theirs))

    # Include circles: a depth-first walk that meets a file still on its path.
    state = {}

    def walk(node, path):
        state[node] = 1
        path.append(node)
        for target in edges.get(node, ()):
            if target == node:
                continue
            if state.get(target) == 1:
                faults.append("include circle: " + " -> ".join(path[path.index(target):] + [target]))
            elif target not in state:
                walk(target, path)
        path.pop()
        state[node] = 2

    sys.setrecursionlimit(10000)
    for node in sorted(edges):
        if node not in state:
            walk(node, [])

    for fault in faults:
        print(fault)
    print("%d files, %d include arrows, %d faults" % (len(files), sum(len(t) for t in edges.values()), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
