#!/usr/bin/env python3
"""Reads every form of the line that print_line_forms writes for its awkward folders back
with readers of this script's own, each following its consumer's rules: an XML parser
for the project files, MSBuild's %XX escapes, Delphi's quoted options, FPC's one option
a line, GCC's splitting and unquoting of an @file, and Python's JSON. Each must give back
exactly the folders below (a form that cannot hold one names it instead).

Usage: check-line-forms.py PRINT_LINE_FORMS"""

import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

P = "/src/Проект/"
# The folders of the line, in its order.
LINE = [P + "a b", P + "R&D <x>", P + 'say "hi"', P + "it's 100%@home\\x", P + "Модуль",
        P + "$FPCTARGET"]
NOT_UTF8 = (P.encode() + b"bad\xff")
# What each form cannot hold, by its reader's rules.
KEPT_OUT = {"dcc": [P + 'say "hi"'], "fpc": [P + 'say "hi"', P + "$FPCTARGET"]}

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}:\n  got      {got!r}\n  expected {expected!r}")


def expected_in(form):
    return [p for p in LINE if p not in KEPT_OUT.get(form, [])]


def read_line(text):
    assert text.endswith("\n")
    parts = text[:-1].split(";")
    check("line: ends in ';'", parts[-1], "")
    return [p.strip(" \t") for p in parts[:-1]]


def read_dcc(text):
    options = {}
    for line in text.splitlines():
        m = re.fullmatch(r'-([UIRO])"([^"]*)"', line)
        if not m:
            failures.append(f"dcc: not an option with one quoted folder: {line!r}")
            continue
        options.setdefault(m.group(1), []).append(m.group(2))
    check("dcc: options", sorted(options), ["I", "O", "R", "U"])
    for option, folders in options.items():
        check(f"dcc: -{option} holds the same folders as -U", folders, options.get("U"))
    return options.get("U", [])


def msbuild_unescaped(text):
    return re.sub(r"%([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)), text)


def read_dproj(text):
    group = ET.fromstring(text)
    check("dproj: element", group.tag, "PropertyGroup")
    check("dproj: condition", group.get("Condition"), "'$(Base)'!=''")
    paths = [child for child in group]
    check("dproj: children", [c.tag for c in paths], ["DCC_UnitSearchPath"])
    parts = paths[0].text.split(";")
    check("dproj: keeps the inherited path last", parts[-1], "$(DCC_UnitSearchPath)")
    return [msbuild_unescaped(p) for p in parts[:-1]]


def read_lazarus(text):
    element = ET.fromstring(text)
    check("lazarus: element", element.tag, "OtherUnitFiles")
    return element.get("Value").split(";")


def read_fpc(text):
    options = {"Fu": [], "Fi": []}
    for line in text.splitlines():
        option, folder = line[1:3], line[3:]
        if not line.startswith("-") or option not in options:
            failures.append(f"fpc: not -Fu or -Fi: {line!r}")
            continue
        options[option].append(folder)
    check("fpc: -Fi holds the same folders as -Fu", options["Fi"], options["Fu"])
    return options["Fu"]


def split_gcc_response_file(text):
    """GCC's reader of @file (libiberty's buildargv): blanks separate arguments, a
    backslash takes the next character as it is, quotes group until the same quote."""
    args, current, quote, escape, started = [], "", None, False, False
    for c in text:
        if escape:
            current += c
            escape = False
        elif c == "\\":
            escape = started = True
        elif quote:
            if c == quote:
                quote = None
            else:
                current += c
        elif c in "'\"":
            quote = c
            started = True
        elif c in " \t\n\r\v\f":
            if started:
                args.append(current)
            current, started = "", False
        else:
            current += c
            started = True
    if started:
        args.append(current)
    return args


def read_gcc(text):
    folders = []
    for arg in split_gcc_response_file(text):
        if not arg.startswith("-I"):
            failures.append(f"gcc: not an -I argument: {arg!r}")
        folders.append(arg[2:])
    check("gcc: one argument a line", len(text.splitlines()), len(folders))
    return folders


def read_json(text):
    document = json.loads(text)
    check("json: fields", sorted(document),
          ["build_line_length", "folders", "line", "line_length"])
    listed = []
    for folder in document["folders"]:
        if folder["path"] is None:
            listed.append(bytes(folder["path_bytes"]))
            check("json: a name that is not UTF-8 is kept out",
                  (folder["in_line"], folder["not_in_line_because"]), (False, "not-utf8"))
        else:
            listed.append(folder["path"].encode())
            check(f"json: {folder['path']} in the line",
                  (folder["in_line"], folder["entry"], folder["not_in_line_because"]),
                  (True, folder["path"], None))
            check(f"json: {folder['path']} read",
                  (folder["not_read"], folder["not_read_because"]),
                  (True, "Permission denied") if folder["path"].endswith("Модуль")
                  else (False, None))
    check("json: every listed folder",
          listed, [p.encode() for p in LINE[:5]] + [NOT_UTF8] + [LINE[5].encode()])
    check("json: the line", read_line(document["line"] + "\n"), LINE)
    # UTF-16 code units, as Windows counts them, each entry and its ';'.
    units = sum(len(p.encode("utf-16-le")) // 2 + 1 for p in LINE)
    check("json: the line's length", document["line_length"], units)
    check("json: the build's length", document["build_line_length"], units)
    return [f["path"] for f in document["folders"] if f["in_line"]]


READERS = {"line": read_line, "dcc": read_dcc, "dproj": read_dproj, "lazarus": read_lazarus,
           "fpc": read_fpc, "gcc": read_gcc, "json": read_json}


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([program, folder], check=True)
        for form, reader in READERS.items():
            with open(os.path.join(folder, form), encoding="utf-8") as text:
                check(f"{form}: the folders read back", reader(text.read()), expected_in(form))
            with open(os.path.join(folder, form + ".out"), encoding="utf-8") as out:
                check(f"{form}: kept out", out.read().splitlines(), KEPT_OUT.get(form, []))
    for failure in failures:
        print("FAIL", failure)
    if failures:
        return 1
    print(f"every form read back: {', '.join(READERS)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
