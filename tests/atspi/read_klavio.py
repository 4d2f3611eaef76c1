#!/usr/bin/env python3
# Reads Klavio as a screen reader does, over AT-SPI: the menus' names, the
# warm-up's typing view as the focused text with its caret and the next
# key's finger, a wrong key shown as the notification Orca speaks, the
# status bar's speed, a lesson screen's result (the focused view named
# for it) against the figures its chart shows, and the names of every
# dialog's controls.
# Run by tests/atspi/run.sh inside its own session bus and X server.
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def pump(seconds):
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def find_app(name, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == name:
                return app
        pump(0.3)
    return None


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def find(root, predicate, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        for node in walk(root):
            try:
                if predicate(node):
                    return node
            except Exception:
                pass
        pump(0.2)
    return None


def press(node):
    node.queryAction().doAction(0)


def menu_item(app, name):
    return find(app, lambda n: n.getRoleName() == "menu item" and n.name == name)


def focused_text(app):
    return find(app, lambda n: n.getState().contains(pyatspi.STATE_FOCUSED) and n.getRoleName() == "text")


def keys(env, *names):
    subprocess.run(["xdotool", "key", "--delay", "100"] + list(names), check=True, env=env)
    pump(1)


def type_text(env, text, delay=60):
    subprocess.run(["xdotool", "type", "--delay", str(delay), text], check=True, env=env)
    pump(1)


def dialogs(app):
    return [n for n in walk(app) if n.getRoleName() in ("dialog", "alert")]


def alert_text(alert):
    return " ".join(n.name for n in walk(alert) if n.getRoleName() == "label" and n.name)


# Closes what is up, the top first: a message box by its OK button, a
# dialog by Esc. True when nothing is left.
def close_all(app, env):
    for _ in range(6):
        up = dialogs(app)
        if not up:
            return True
        top = up[-1]
        if top.getRoleName() == "alert":
            ok = find(top, lambda n: n.getRoleName() == "push button" and n.name in ("OK", "Yes"), timeout=2)
            if ok is not None:
                press(ok)
                pump(1)
                continue
        keys(env, "Escape")
    return not dialogs(app)


def table_rows(table):
    t = table.queryTable()
    return [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)]


# What a showing event says, read as it arrives, as Orca reads it: the
# source's role and name, and whether it shows.
def showing_event(event):
    try:
        return (event.source.getRoleName(), event.source.name, event.detail1)
    except Exception:
        return ("?", "", event.detail1)


# A wrong key leaves the caret and shows a notification that says it and
# the next key (Orca speaks a notification as it shows, by its name; Qt
# sends a description change with no usable text); the right key then
# moves the caret and hides it.
def check_wrong_key(app, env, text, right, shown):
    wrong = "q" if right != "q" else "p"
    caret = text.queryText().caretOffset
    shown.clear()
    type_text(env, wrong)
    notices = [(name, on) for role, name, on in shown if role == "notification"]
    check(text.queryText().caretOffset == caret, "a wrong key leaves the caret")
    check(len(notices) == 1 and notices[0][1] == 1 and notices[0][0].startswith("wrong: %s; next: " % wrong)
          and re.search(r"finger|thumb", notices[0][0]) is not None,
          "a wrong key shows one notification naming it and the next key's finger: %s" % notices)
    check(notices[:1] and notices[0][0] == text.description, "the notification says the text's description")
    bar = find(app, lambda n: n.getRoleName() == "status bar", timeout=3)
    check(bar is not None and any(c.getRoleName() == "notification" for c in bar),
          "the notification is in the status bar")
    shown.clear()
    type_text(env, right)
    check(text.queryText().caretOffset == caret + 1, "the right key then moves the caret")
    check([(role, on) for role, _, on in shown] == [("notification", 0)], "and hides the notification: %s" % shown)


# A results log of two speed tests, newest last, as the program writes it.
def write_results(folder):
    with open(os.path.join(folder, "RESULTS"), "wb") as log:
        for line in ("General\t38\t95%\t  Jan 02 2026 09:30  Ann\n", "Legal\t41\t97%\t  Jan 03 2026 10:00  Ann\n"):
            log.write(line.encode("latin-1").ljust(80, b"\0"))


# A new student, whose first lesson screen is typed through to its result
# with one wrong key at its start: the key table is read against the labels
# drawn beside the chart and against what was typed.
def check_screen_result(app, env):
    press(menu_item(app, "New..."))
    find(app, lambda n: n.getRoleName() == "dialog" and n.name == "New Student Name Entry")
    type_text(env, "Ann")
    keys(env, "Return")  # the name
    keys(env, "Return")  # its confirmation
    keys(env, "Return")  # the tutorial's Continue
    text = focused_text(app)
    check(text is not None, "a lesson screen is the focused text")
    if text is None:
        return
    screen = text.queryText().getText(0, -1)
    wrong = "q" if screen[0] != "q" else "p"
    type_text(env, wrong + screen.replace("\n", " "))
    table = find(app, lambda n: n.getRoleName() == "table" and n.name == "time grade and mistakes per key")
    check(table is not None, "the screen result shows its key table")
    if table is None:
        return
    # No part of the result takes the focus: the view itself holds it, as a
    # panel named for it whose labels a reader reads as it comes.
    view = find(app, lambda n: n.getRoleName() == "panel" and n.getState().contains(pyatspi.STATE_FOCUSED), timeout=3)
    check(view is not None and view.name == "Screen results", "the focus is on the panel Screen results: %r"
          % (view.name if view is not None else None))
    if view is not None:
        check(table in list(view), "the key table is in it")
    rows = table_rows(table)
    headings = [table.queryTable().getColumnDescription(c) for c in range(3)]
    check(headings == ["key", "time grade", "mistakes"], "its columns: %s" % headings)
    typed = sorted(set(screen) - {" ", "\n"})
    check([r[0] for r in rows] == typed, "its keys are those of the screen: %s" % [r[0] for r in rows])
    mistaken = "".join(r[0] for r in rows if r[2] != "0")
    check(mistaken == screen[0] and rows[[r[0] for r in rows].index(screen[0])][2] == "1",
          "one mistake, on the key the wrong one stood for: %r" % mistaken)
    labels = [n.name for n in walk(app) if n.getRoleName() == "label"]
    check("Mistakes = " + mistaken in labels, "the mistakes line names the same keys: %s" % labels)
    grades = {r[0]: int(r[1]) for r in rows}
    slow = sorted((k for k in grades if k != " " and grades[k] >= 5), key=lambda k: (-grades[k], k))[:10]
    check("Slowest = " + "".join(slow) in labels, "the slowest line is the table's grades 5 and up: %s" % slow)


# Every dialog of the menus, opened in turn and closed with Esc: no
# focusable control unnamed, and the dialogs that draw their rows say them.
DIALOG_ITEMS = ["New...", "Open...", "Tidy...", "Class report...", "Start test...", "Define custom...",
                "Results display", "WPM threshold...", "Number of screens...", "Lesson number...",
                "History display", "Start game...", "About..."]


def check_dialogs(app, env):
    for item in DIALOG_ITEMS:
        node = menu_item(app, item)
        check(node is not None, "the menu item %s" % item)
        if node is None:
            continue
        press(node)
        end = time.time() + 10
        while not dialogs(app) and time.time() < end:
            pump(0.3)
        for alert in [d for d in dialogs(app) if d.getRoleName() == "alert"]:
            print("     %s first says: %r" % (item, alert_text(alert)))
        up = dialogs(app)
        check(len([d for d in up if d.getRoleName() == "dialog"]) == 1, "%s opens a dialog: %s" % (item, [d.name for d in up]))
        for dialog in up:
            unnamed = [n.getRoleName() for n in walk(dialog)
                       if n.getState().contains(pyatspi.STATE_FOCUSABLE) and not n.name]
            check(not unnamed, "no focusable control of %r is unnamed %s" % (dialog.name, unnamed))
            boxes = [n.name for n in walk(dialog) if n.getRoleName() == "check box"]
            check(not boxes, "no radio button of %r reads as a check box %s" % (dialog.name, boxes))
            if item == "Results display" and dialog.getRoleName() == "dialog":
                table = find(dialog, lambda n: n.getRoleName() == "table", timeout=3)
                rows = table_rows(table) if table else []
                check(rows == [["Legal", "41", "97%", "Jan 03 2026 10:00", "Ann"],
                               ["General", "38", "95%", "Jan 02 2026 09:30", "Ann"]],
                      "the results display says its rows: %s" % rows)
            if item == "Class report..." and dialog.getRoleName() == "dialog":
                table = find(dialog, lambda n: n.getRoleName() == "table", timeout=3)
                rows = table_rows(table) if table else []
                check(len(rows) == 1 and rows[0][:3] == ["Ann", "1", "0"], "the class report says its row: %s" % rows)
            if item == "History display" and dialog.getRoleName() == "dialog":
                line = find(dialog, lambda n: n.getRoleName() == "label" and n.name.startswith("No lessons"), timeout=3)
                check(line is not None, "the history display says it has no lessons yet")
        check(close_all(app, env), "Esc closes what %s opened" % item)


def main():
    klavio = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(prefix="klavio-atspi.")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder)
    write_results(folder)
    carets = []
    pyatspi.Registry.registerEventListener(lambda e: carets.append(e.detail1), "object:text-caret-moved")
    shown = []
    pyatspi.Registry.registerEventListener(lambda e: shown.append(showing_event(e)), "object:state-changed:showing")
    program = subprocess.Popen([klavio], cwd=folder, env=env)
    try:
        app = find_app("klavio")
        check(app is not None, "Klavio is on the accessibility bus")
        if app is None:
            return
        items = [n for n in walk(app) if n.getRoleName() == "menu item"]
        check(len(items) > 0 and all("\t" not in n.name for n in items), "no menu item name holds a tab")
        open_item = menu_item(app, "Open...")
        check(open_item is not None, "File > Open... is named without its shortcut")

        press(menu_item(app, "Start test..."))
        warm_up = find(app, lambda n: n.getRoleName() == "push button" and n.name == "Warm Up")
        check(warm_up is not None, "the Speed Test dialog's Warm Up button")
        dialog = find(app, lambda n: n.getRoleName() == "dialog")
        if dialog is not None:
            unnamed = [n.getRoleName() for n in walk(dialog)
                       if n.getState().contains(pyatspi.STATE_FOCUSABLE) and not n.name]
            check(not unnamed, "no focusable control of the Speed Test dialog is unnamed %s" % unnamed)
        press(warm_up)
        text = focused_text(app)
        check(text is not None, "the typing view is the focused text object")
        if text is None:
            return
        content = text.queryText().getText(0, -1)
        first = content.split("\n")[0]
        check(len(first) > 3, "its text begins with the warm-up's first line: %r" % first)
        pump(0.5)
        carets.clear()
        subprocess.run(["xdotool", "type", "--delay", "120", first[:3]], check=True, env=env)
        pump(1.5)
        check(text.queryText().caretOffset == 3, "after three keys the caret offset is 3")
        check(len(carets) == 3, "three caret events arrived: %s" % carets)
        description = text.description
        check(re.search(r"(left|right) (index|middle|ring|little) finger|thumb", description) is not None,
              "the description names the next key's finger: %r" % description)
        check_wrong_key(app, env, text, first[3], shown)
        speed = find(app, lambda n: re.fullmatch(r"\d+ wpm", n.name or "") is not None, timeout=3)
        check(speed is not None, "the status bar's speed is readable")
        keys(env, "Escape")  # the warm-up ends
        check(close_all(app, env), "the Speed Test dialog after the warm-up closes")
        check_screen_result(app, env)
        check_dialogs(app, env)
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()


main()
if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
