#!/usr/bin/env python3
"""Drives Varnel as a screen reader would, through AT-SPI: types a folder into the
folder field, presses Сканировать, and reads the library path line and the list back.
Exits non-zero when the line read by the client is not the text the window built.

    atspi-read-line.py VARNEL FOLDER FILTER EXPECTED_LINE_FILE
"""
import os
import subprocess
import sys
import time

import pyatspi

varnel, folder, filter_text, expected_file = sys.argv[1:5]
with open(expected_file, encoding="utf-8") as f:
    expected_line = f.read()

NAMES = {
    "folder": "Папка с исхониками:",
    "filter": "Фильтр:",
    "line": "Delphi Type Library код:",
    "list": "Были найдены папки:",
    "button": "Сканировать",
}


def wait_for(what, find, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    sys.exit(f"AT-SPI: {what} not found in {seconds} s")


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "Varnel":
            return app
    return None


def by_name(app, name):
    """The control a label names (the label itself bears the same name)."""
    return pyatspi.findDescendant(
        app, lambda node: node is not None and node.name == name
        and node.getRole() != pyatspi.ROLE_LABEL)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


program = subprocess.Popen([varnel])
try:
    app = wait_for("the Varnel application", application)
    controls = {key: wait_for(f"the control named {name!r}", lambda n=name: by_name(app, n))
                for key, name in NAMES.items()}
    line = controls["line"]
    role = line.getRoleName()
    if role not in ("entry", "text"):
        sys.exit(f"AT-SPI: the line's role is {role!r}, not editable text")
    if not line.getState().contains(pyatspi.STATE_EDITABLE):
        sys.exit("AT-SPI: the line is not editable")

    controls["folder"].queryEditableText().setTextContents(folder)
    controls["filter"].queryEditableText().setTextContents(filter_text)
    controls["button"].queryAction().doAction(0)
    wait_for("a filled line", lambda: line.queryText().characterCount > 0)

    read = text_of(line)
    if read != expected_line:
        sys.exit(f"AT-SPI: the line reads {read!r}, expected {expected_line!r}")
    memo = text_of(controls["list"]).split("\n")
    joined = "".join(path + ";" for path in memo)
    if read != joined:
        sys.exit(f"AT-SPI: the line {read!r} is not the list joined {joined!r}")
    caret = line.queryText().caretOffset
    if caret != 0:
        sys.exit(f"AT-SPI: the caret is at {caret}, not at the start")
    value = line.queryText().getText(0, -1)
    if value != read:
        sys.exit("AT-SPI: the text to the end differs from the text read by length")
    print(f"AT-SPI client read the line: {len(read)} characters, "
          f"{len(memo)} folders, names of all {len(controls)} controls found")
finally:
    program.terminate()
    program.wait(timeout=10)
