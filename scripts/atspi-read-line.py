#!/usr/bin/env python3
"""Drives Varnel as a screen reader would, through AT-SPI: finds the window, reads words
in the folder field, scans a missing folder and hears the notice, scans a small tree and
reads the library path line and its words, then scans a big tree, hears how the scan
ended, and asks every look-up of the big line and the big list, each of which must
answer within 50 ms with at most 2,048 characters (printed: the slowest and the longest). Exits non-zero, naming the step, when anything read differs from what the window
shows or an answer does not come.

    atspi-read-line.py VARNEL FOLDER FILTER EXPECTED_LINE_FILE BIG_FOLDER BIG_COUNT
"""
import random
import re
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

varnel, folder, filter_text, expected_file, big_folder, big_count = sys.argv[1:7]
with open(expected_file, encoding="utf-8") as f:
    expected_line = f.read()

NAMES = {
    "folder": "Папка с исхониками:",
    "filter": "Фильтр:",
    "line": "Delphi Type Library код:",
    "list": "Были найдены папки:",
    "button": "Сканировать",
}
NOTICE = "Меня написали за 15 минут, сам ищи, где накосячил."
# Seconds the window has to answer one question; Qt's own word look-up never answered.
ANSWER_LIMIT = 10


def wait_for(what, find, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        pump(0.2)
    sys.exit(f"AT-SPI: {what} not found in {seconds} s")


def pump(seconds):
    """Delivers the events that came in, for a while."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


class Unanswered(Exception):
    pass


def answered(what, call):
    """The answer of one call to the window, or the end of the check if none comes."""
    def give_up(signum, frame):
        raise Unanswered()
    previous = signal.signal(signal.SIGALRM, give_up)
    signal.alarm(ANSWER_LIMIT)
    try:
        return call()
    except Unanswered:
        sys.exit(f"AT-SPI: no answer within {ANSWER_LIMIT} s to {what}: the window hangs")
    except GLib.GError as error:
        sys.exit(f"AT-SPI: {what} failed: {error.message}")
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGALRM, previous)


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


LOOK_UPS = {
    "at": lambda text, offset, kind: text.getTextAtOffset(offset, kind),
    "before": lambda text, offset, kind: text.getTextBeforeOffset(offset, kind),
    "after": lambda text, offset, kind: text.getTextAfterOffset(offset, kind),
}


def check_word(control, name, offset, place, expected):
    """The word a screen reader asks for around an offset, as Orca does on Ctrl+arrows."""
    text = control.queryText()
    what = f"the word {place} offset {offset} of the {name}"
    word, start, end = answered(what, lambda: LOOK_UPS[place](
        text, offset, pyatspi.TEXT_BOUNDARY_WORD_START))
    whole = text_of(control)
    if word != expected or whole[start:end] != word:
        sys.exit(f"AT-SPI: {what} is {word!r} at {start}..{end}, expected {expected!r}")
    return word


# What one answer may take and hold, on a text of any length.
ANSWER_MS = 50
ANSWER_CHARS = 2048
BOUNDARIES = {
    "character": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}


def timed(what, call):
    """The answer to a question and the time it took: the best of three tries, so that a
    moment the machine gave to other work does not count."""
    best = None
    for _ in range(3):
        start = time.monotonic()
        answer = answered(what, call)
        took = time.monotonic() - start
        best = took if best is None else min(best, took)
    return answer, best


def measure(control, name):
    """Asks every look-up at offsets over the whole text: (name, size, slowest, longest)."""
    text = control.queryText()
    size = text.characterCount
    random.seed(7)
    offsets = [0, 1, size // 3, size // 2, size - 1, size] + [
        random.randrange(size + 1) for _ in range(10)]
    slowest, longest = 0.0, 0
    for kind_name, kind in BOUNDARIES.items():
        for place, look in LOOK_UPS.items():
            for offset in offsets:
                what = f"the {kind_name} {place} offset {offset} of the {name}"
                (item, start, end), took = timed(
                    what, lambda: look(text, offset, kind))
                slowest, longest = max(slowest, took), max(longest, len(item))
    for start, end in [(0, -1), (size // 2, -1), (0, size)]:
        item, took = timed(f"the text {start}..{end} of the {name}",
                           lambda: text.getText(start, end))
        slowest, longest = max(slowest, took), max(longest, len(item))
    return name, size, slowest, longest


shown = []  # (role, name) of every node that became showing


def on_showing(event):
    if event.detail1 == 1 and event.source is not None:
        shown.append((event.source.getRole(), event.source.name))


def heard(role, name_matches):
    return next((name for r, name in shown if r == role and name_matches(name)), None)


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
program = subprocess.Popen([varnel])
try:
    app = wait_for("the Varnel application", application)

    # The window: a frame named by its title.
    frame = wait_for("a frame named Varnel", lambda: pyatspi.findDescendant(
        app, lambda node: node is not None and node.getRole() == pyatspi.ROLE_FRAME
        and node.name == "Varnel") or (app[0] if app.childCount and app[0].getRole()
                                       == pyatspi.ROLE_FRAME and app[0].name == "Varnel"
                                       else None))

    controls = {key: wait_for(f"the control named {name!r}", lambda n=name: by_name(app, n))
                for key, name in NAMES.items()}
    line = controls["line"]
    role = line.getRoleName()
    if role not in ("entry", "text"):
        sys.exit(f"AT-SPI: the line's role is {role!r}, not editable text")
    if not line.getState().contains(pyatspi.STATE_EDITABLE):
        sys.exit("AT-SPI: the line is not editable")

    # Words in the folder field: the first item of a path is its "/", then the names.
    field = controls["folder"]
    field.queryEditableText().setTextContents(folder)
    parts = [p for p in folder.split("/") if p]
    check_word(field, "folder field", 0, "at", "/")
    check_word(field, "folder field", 0, "after", parts[0])
    middle = folder.rindex("/") + 2
    check_word(field, "folder field", middle, "at", parts[-1])
    check_word(field, "folder field", middle, "before", "/")
    check_word(field, "folder field", len(folder), "at", parts[-1])

    # A missing folder: the notice appears as a notification with its text.
    field.queryEditableText().setTextContents(folder + "/нет такой папки")
    controls["button"].queryAction().doAction(0)
    wait_for("the notice appearing as a notification", lambda: heard(
        pyatspi.ROLE_NOTIFICATION, lambda name: name == NOTICE), seconds=10)
    notice = pyatspi.findDescendant(
        app, lambda node: node is not None and node.getRole() == pyatspi.ROLE_NOTIFICATION
        and node.name == NOTICE)
    if notice is None or not notice.getState().contains(pyatspi.STATE_SHOWING):
        sys.exit("AT-SPI: the notice is not a showing notification after the failed scan")

    # The small tree: the line read back, and its words.
    field.queryEditableText().setTextContents(folder)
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
    check_word(line, "line", 0, "at", "/")
    inside = read.index("Папка") + 2
    check_word(line, "line", inside, "at", "Папка")
    check_word(line, "line", inside, "after", "/")
    check_word(line, "line", len(read), "at", ";")

    # A scan long enough to show its progress ends with a notification of the count.
    field.queryEditableText().setTextContents(big_folder)
    controls["filter"].queryEditableText().setTextContents("")
    del shown[:]
    controls["button"].queryAction().doAction(0)
    status = wait_for("the scan's end announced", lambda: heard(
        pyatspi.ROLE_NOTIFICATION, lambda name: name.startswith("Сканирование")), seconds=120)
    if not heard(pyatspi.ROLE_LABEL, lambda name: name.startswith("Найдено папок:")):
        sys.exit("AT-SPI: the big tree was scanned before its progress showed; make it bigger")
    # The one announcement: the end and the count, then the line's length, the command
    # the build makes of it, and its warning.
    match = re.match(r"Сканирование завершено\. Папок в списке: ([\d\s\u00a0]+)\. "
                     r"Длина строки: [\d\s\u00a0]+; (команда MSBuild|аргумент fpc -Fu): "
                     r"[\d\s\u00a0]+", status)
    if not match or re.sub(r"\D", "", match.group(1)) != big_count:
        sys.exit(f"AT-SPI: the scan's end was announced as {status!r}, "
                 f"expected {big_count} folders")
    # Every question on the big line and the big list: the answer comes within 50 ms and
    # holds at most 2,048 characters, wherever the offset.
    figures = [measure(line, "line"), measure(controls["list"], "list")]
    for name, size, slowest, longest in figures:
        print(f"AT-SPI client: the {name} of {size} characters: slowest answer "
              f"{slowest * 1000:.1f} ms, longest {longest} characters")
        if slowest > ANSWER_MS / 1000:
            sys.exit(f"AT-SPI: an answer on the {name} took {slowest * 1000:.1f} ms, "
                     f"more than {ANSWER_MS} ms")
        if longest > ANSWER_CHARS:
            sys.exit(f"AT-SPI: an answer on the {name} held {longest} characters, "
                     f"more than {ANSWER_CHARS}")
    print(f"AT-SPI client: frame {frame.name!r}; words read in the folder field and the "
          f"line; notice heard; line read: {len(read)} characters, {len(memo)} folders; "
          f"names of all {len(controls)} controls found; a long scan's end heard: {status!r}")
finally:
    program.terminate()
    program.wait(timeout=10)
