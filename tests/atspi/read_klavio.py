#!/usr/bin/env python3
# Reads Klavio as a screen reader does, over AT-SPI: the menus' names, the
# warm-up's typing view as the focused text with its caret and the next
# key's finger, the status bar's speed, and the names of a dialog's fields.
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


def main():
    klavio = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(prefix="klavio-atspi.")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder)
    carets = []
    pyatspi.Registry.registerEventListener(lambda e: carets.append(e.detail1), "object:text-caret-moved")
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
        speed = find(app, lambda n: re.fullmatch(r"\d+ wpm", n.name or "") is not None, timeout=3)
        check(speed is not None, "the status bar's speed is readable")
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
