#!/usr/bin/env python3
"""Layer check: every file of a layer's folder (subfolders included) may include headers of its
own folder and of the layers its library links (its DEPS, and theirs), nothing else of ours.

The layers and their DEPS come from layers.json, which the build writes from LH_LAYERS and the
lh_add_library calls. Exit 1 and one line per fault when a file reaches a higher layer, a layer
its library does not link, a folder that is not a layer, or the tests.

usage: check_layers.py --root SOURCE_DIR --layers BUILD_DIR/layers.json
"""

import argparse
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def closure(deps, layer):
    seen = set()
    todo = list(deps.get(layer, []))
    while todo:
        d = todo.pop()
        if d not in seen:
            seen.add(d)
            todo.extend(deps.get(d, []))
    return seen


def top_folders(root):
    return {e for e in os.listdir(root) if os.path.isdir(os.path.join(root, e))}


def check(root, order, deps):
    faults = []
    folders = top_folders(root)
    rank = {layer: i for i, layer in enumerate(order)}
    for layer in order:
        if layer not in deps:
            continue  # a layer of the list without a library in this build
        allowed = closure(deps, layer) | {layer}
        for here, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(here, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or "/" not in m.group(1):
                            continue
                        target = m.group(1).split("/", 1)[0]
                        if target in allowed or target not in folders:
                            continue  # ours and allowed, or not one of our folders at all
                        where = f"{rel}:{number}: includes \"{m.group(1)}\""
                        if target not in rank:
                            faults.append(f"{where}, from {target}/, which is not a layer")
                        elif rank[target] > rank[layer]:
                            faults.append(f"{where}, from the higher layer {target} "
                                          f"(layer {layer} uses only layers below it)")
                        else:
                            faults.append(f"{where}, from layer {target}, which the library of "
                                          f"{layer} does not link (DEPS: "
                                          f"{' '.join(deps[layer]) or 'none'})")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--layers", required=True)
    args = parser.parse_args()
    with open(args.layers, encoding="utf-8") as f:
        data = json.load(f)
    faults = check(args.root, data["layers"], data["deps"])
    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check: {len(faults)} include(s) cross the layers")
        return 1
    print(f"layer check: {len(data['deps'])} layers, no include crosses them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
