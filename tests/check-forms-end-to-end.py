#!/usr/bin/env python3
"""varnel-line's forms read by their real readers on a real tree with awkward names:
Free Pascal compiles a program that uses a unit from every folder, taking the folders
from the fpc form as its @file; GCC compiles a file that includes a header from every
folder, taking them from the gcc form as its @file; the dproj and lazarus forms parse as
XML and, relative to a folder beside, above or below, name every folder; the json form
names every folder, one that is not UTF-8 by its bytes. The folders expected are listed
by this script's own walk of the tree.

Usage: check-forms-end-to-end.py VARNEL_LINE"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

NAMES = ["a b", "R&D <x>", "it's", "Модуль", 'say "hi"', "100%@home", "lib/Win32/Release",
         "lib/Win64/Debug"]
failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}:\n  got      {got!r}\n  expected {expected!r}")


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, **kwargs)


def folders_below(root):
    """Every folder below root, bytes, as os.walk finds them (order aside)."""
    found = []
    for parent, dirs, _ in os.walk(os.fsencode(root)):
        found += [os.path.join(parent, d) for d in dirs]
    return sorted(found)


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as scratch:
        root = os.path.join(scratch, "proj")
        for number, name in enumerate(NAMES):
            folder = os.path.join(root, name)
            os.makedirs(folder)
            with open(os.path.join(folder, f"unit{number}.pas"), "w") as unit:
                unit.write(f"unit unit{number};\ninterface\nconst K{number} = {number};\n"
                           "implementation\nend.\n")
            with open(os.path.join(folder, f"h{number}.h"), "w") as header:
                header.write(f"#define H{number} {number}\n")
        units = [f"unit{n}" for n in range(len(NAMES))]
        expected = folders_below(root)

        def form(name, *extra):
            done = run([program, "--format", name, *extra, root])
            check(f"{name}: exit status", done.returncode, 0)
            return done

        # Free Pascal with the folders from its @file.
        fpc_form = form("fpc")
        quoted = os.path.join(root, 'say "hi"')
        check("fpc: the folder its linker cannot take is named",
              fpc_form.stderr.decode().endswith(": " + quoted + "\n"), True)
        if shutil.which("fpc"):
            response = os.path.join(scratch, "units.cfg")
            with open(response, "wb") as out:
                out.write(fpc_form.stdout)
            with open(os.path.join(scratch, "prog.pas"), "w") as prog:
                used = [u for n, u in enumerate(units) if NAMES[n] != 'say "hi"']
                prog.write(f"program prog;\nuses {', '.join(used)};\nbegin\nend.\n")
            built = os.path.join(scratch, "built")
            os.makedirs(built)
            compiled = run(["fpc", "-vq", f"-FU{built}", f"-FE{built}", f"@{response}",
                            os.path.join(scratch, "prog.pas")])
            check("fpc: compiles and links with every unit found", compiled.returncode, 0)
            if compiled.returncode:
                print(compiled.stdout.decode(errors="replace")[-2000:])
        else:
            failures.append("fpc is not installed (scripts/setup-deps.sh installs fp-compiler)")

        # GCC with the folders from its @file.
        gcc_form = form("gcc")
        response = os.path.join(scratch, "includes.rsp")
        with open(response, "wb") as out:
            out.write(gcc_form.stdout)
        with open(os.path.join(scratch, "main.c"), "w") as main_c:
            main_c.write("".join(f"#include \"h{n}.h\"\n" for n in range(len(NAMES))))
            main_c.write("int main(void) { return 0 " +
                         "".join(f"+ H{n}" for n in range(len(NAMES))) + "; }\n")
        compiled = run(["gcc", "-fsyntax-only", f"@{response}", os.path.join(scratch, "main.c")])
        check("gcc: compiles with every header found", (compiled.returncode, compiled.stderr),
              (0, b""))

        # The project files, relative to a folder beside, above and inside.
        for base in [os.path.join(scratch, "app"), scratch, os.path.join(root, "lib")]:
            want = sorted(os.path.relpath(p, os.fsencode(base)) for p in expected)
            dproj = ET.fromstring(form("dproj", "--relative-to", base).stdout)
            entries = dproj.find("DCC_UnitSearchPath").text.split(";")
            check(f"dproj relative to {base}: keeps the inherited path", entries[-1],
                  "$(DCC_UnitSearchPath)")
            got = [e.replace("%25", "%").replace("%40", "@").encode() for e in entries[:-1]]
            check(f"dproj relative to {base}: the folders", sorted(got), want)
            lazarus = ET.fromstring(form("lazarus", "--relative-to", base).stdout)
            got = [e.encode() for e in lazarus.get("Value").split(";")]
            check(f"lazarus relative to {base}: the folders", sorted(got), want)

        # A name that is not UTF-8 goes into JSON as bytes, and out of the line.
        os.makedirs(os.path.join(os.fsencode(root), b"bad\xff"))
        expected = folders_below(root)
        document = json.loads(form("json").stdout)
        listed = sorted(bytes(f["path_bytes"]) if f["path"] is None else f["path"].encode()
                        for f in document["folders"])
        check("json: every folder", listed, expected)
        out = [f for f in document["folders"] if not f["in_line"]]
        check("json: the name that is not UTF-8 is kept out",
              [(bytes(f["path_bytes"]), f["not_in_line_because"]) for f in out],
              [(os.path.join(os.fsencode(root), b"bad\xff"), "not-utf8")])
        check("json: the line is the line", document["line"] + "\n",
              run([program, root]).stdout.decode())
    for failure in failures:
        print("FAIL", failure)
    if failures:
        return 1
    print("fpc and gcc compiled from their forms; dproj, lazarus and json read back")
    return 0


if __name__ == "__main__":
    sys.exit(main())
