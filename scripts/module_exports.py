#!/usr/bin/env python3
"""What the executable must hold and export for the modules built from some layers' objects.

A module (such as luahost-pictures.so) leaves the layers below it to the executable. This
writes, for the executable's link:
  - a dynamic list of every symbol a module names (uses, or defines as a shared inline or
    template copy) that the layers' archives define, so each module binds to the executable's
    one copy (one singleton, one static, one type) instead of its own;
  - a linker script with EXTERN() for the ones a module only uses, so the executable pulls
    their objects from the archives even when its own code does not call them.
"""
import argparse
import subprocess


def symbols(args):
    out = subprocess.run(["nm", "--format=posix"] + args, check=True, capture_output=True,
                         text=True).stdout
    for line in out.splitlines():
        parts = line.split()
        # "name type [value size]"; archive member headers end with ':'.
        if len(parts) >= 2 and not parts[0].endswith(":") and not parts[0].endswith("]:"):
            yield parts[0], parts[1]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--module", action="append", required=True)
    p.add_argument("--dynamic-list", required=True)
    p.add_argument("--linker-script", required=True)
    p.add_argument("archives", nargs="+")
    a = p.parse_args()

    defined = {name for name, kind in symbols(["--defined-only"] + a.archives)
               if kind not in ("t", "d", "b", "r", "n", "N")}
    used, named = set(), set()
    for name, kind in symbols(["-D"] + a.module):
        if name in defined:
            named.add(name)
            if kind in ("U", "w", "v"):
                used.add(name)

    with open(a.dynamic_list, "w") as f:
        f.write("{\n")
        for name in sorted(named):
            f.write('  "%s";\n' % name)
        f.write("};\n")
    with open(a.linker_script, "w") as f:
        f.write("/* Objects the modules use from the layers' archives. */\n")
        for name in sorted(used):
            f.write('EXTERN("%s")\n' % name)


if __name__ == "__main__":
    main()
