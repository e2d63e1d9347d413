#!/usr/bin/env python3
"""Layer check: every file of a layer's folder (subfolders included) may include headers of its
own folder and of the layers its library links (its DEPS, and theirs), nothing else of ours.

The layers and their DEPS come from layers.json, which every configure writes from LH_LAYERS
and the lh_add_library calls. An include is resolved as the compiler does: "x" beside the file
first, then from the source root; <x> from the source root. What does not resolve to a file
of the tree (system and third-party headers, <net/if.h> included) is not ours and not checked.
Exit 1 and one line per fault when a file reaches a higher layer, a layer its library does not
link, a folder that is not a layer, or the tests.

usage: check_layers.py --root SOURCE_DIR --layers BUILD_DIR/layers.json
"""

import argparse
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl", ".inc")


def closure(deps, layer):
    seen = set()
    todo = list(deps.get(layer, []))
    while todo:
        d = todo.pop()
        if d not in seen:
            seen.add(d)
            todo.extend(deps.get(d, []))
    return seen


def resolve(root, here, quote, name):
    """The top folder of the tree that the include reaches, or None when it is not ours."""
    candidates = [os.path.join(here, name)] if quote == '"' else []
    candidates.append(os.path.join(root, name))
    for candidate in candidates:
        if os.path.isfile(candidate):
            rel = os.path.relpath(os.path.realpath(candidate), os.path.realpath(root))
            if rel.startswith(os.pardir) or os.sep not in rel:
                return None  # outside the tree, or a file at its top
            return rel.split(os.sep, 1)[0]
    return None


def check(root, order, deps):
    faults = []
    rank = {layer: i for i, layer in enumerate(order)}
    for layer in order:
        if layer not in deps:
            continue  # a layer of the list without a library in this build
        allowed = closure(deps, layer) | {layer}
        for here, dirs, files in os.walk(os.path.join(root, layer)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(here, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = resolve(root, here, m.group(1), m.group(2))
                        if target is None or target in allowed:
                            continue
                        where = f"{rel}:{number}: includes {m.group(1)}{m.group(2)}"
                        where += '"' if m.group(1) == '"' else ">"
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
    try:
        with open(args.layers, encoding="utf-8") as f:
            data = json.load(f)
        order, deps = data["layers"], data["deps"]
    except (OSError, ValueError, KeyError, TypeError) as e:
        print(f"layer check: cannot read the layers from {args.layers}: {e}")
        return 2
    faults = check(args.root, order, deps)
    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check: {len(faults)} include(s) cross the layers")
        return 1
    print(f"layer check: {len(deps)} layers, no include crosses them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
