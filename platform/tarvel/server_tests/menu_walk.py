#!/usr/bin/env python3
"""Walks every command of the plug-ins' menus in the client program on an X
server, with real X input (xdotool, XTEST), as a person does.

The program writes what is on screen to the file TARVEL_TEST_REPORT names
(top-level windows, tabs, layout faults, the menu bar and open menus with
their screen points); the walk reads it to find where to click and what
came. Every wait polls that file with a bound.

  menu_walk.py PROGRAM_DIR LANGUAGE PASSWORD_FILE SHOTS_DIR MENU_DEF... 

Prints a table row per command and ends with 0 when every command opened
its window (or the server's refusal), no other box came, the window kept
the layout rules, it closed, and File > Exit ended the program with 0.
"""
import os
import re
import subprocess
import sys
import time

PROGRAM_DIR, LANGUAGE, PASSWORD_FILE, SHOTS = sys.argv[1:5]
MENU_DEFS = sys.argv[5:]
REPORT = os.path.join(PROGRAM_DIR, "screen.txt")
LOG = os.path.join(PROGRAM_DIR, "tarvel.log")

# The menus the walk opens: the back office's main menu and the audit
# plug-in's, in the program's language.
MENU_IDS = {"194", "1009"}

# Commands that ask for a file or a second step before their window: the
# dialog that comes first is what the walk checks and closes.
TEXTS = {
    "1033": {"file": "File", "exit": "Exit", "window": "Window", "close": "Close tab"},
    "1049": {"file": "Файл", "exit": "Выход", "window": "Окно", "close": "Закрыть вкладку"},
}[LANGUAGE]


def parse_menus(paths):
    """[(path of popup titles, item text, id)] of the walked menus."""
    items = []
    for path in paths:
        stack = None
        for line in open(path, encoding="utf-8"):
            line = line.strip()
            m = re.match(r'RC_MENU\((\d+), (\d+)\)', line)
            if m:
                stack = [] if (m.group(1) in MENU_IDS and m.group(2) == LANGUAGE) else None
                continue
            if stack is None:
                continue
            m = re.match(r'RC_POPUP\("(.*)", \d+\)', line)
            if m:
                stack.append(m.group(1).replace("&", ""))
                continue
            if line.startswith("RC_END_POPUP"):
                stack.pop()
                continue
            if line.startswith("RC_END_MENU"):
                stack = None
                continue
            m = re.match(r'RC_MENUITEM\("(.*)", (\w+), \d+\)', line)
            if m:
                items.append((list(stack), m.group(1).replace("&", ""), m.group(2)))
    return items


class Screen:
    def __init__(self, text):
        self.tops, self.tabs, self.faults, self.bar, self.items = [], [], [], {}, {}
        self.active = None
        for line in text.splitlines():
            if line.startswith("top "):
                cls, _, caption = line[4:].partition(" ")
                self.tops.append((cls, caption.strip('"')))
            elif line.startswith("tab "):
                title = line[6:].strip('"')
                self.tabs.append(title)
                if line[4] == "*":
                    self.active = title
            elif line.startswith("fault "):
                self.faults.append(line[6:])
            elif line.startswith("bar "):
                m = re.match(r'bar "(.*)" (-?\d+) (-?\d+)$', line)
                if m:
                    self.bar[m.group(1)] = (int(m.group(2)), int(m.group(3)))
            elif line.startswith("item "):
                # Keyed by the menu's title and the item's text: a submenu
                # may hold an item named as itself.
                m = re.match(r'item "(.*?)" "(.*)" (-?\d+) (-?\d+) (\d)$', line)
                if m:
                    self.items[(m.group(1), m.group(2))] = ((int(m.group(3)), int(m.group(4))), m.group(5) == "1")

    def dialogs(self):
        return [t for t in self.tops if t[0] != "AfxFrameOrView140s"]


def read_screen():
    try:
        with open(REPORT, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except FileNotFoundError:
        return None
    return Screen(text) if text.endswith("end\n") else None


def wait_for(condition, seconds):
    """The first screen that meets the condition, or None after the bound."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if program.poll() is not None:
            return None
        screen = read_screen()
        if screen is not None and condition(screen):
            return screen
        time.sleep(0.1)
    return None


def fresh(seconds=3):
    """A screen written after now (the report is rewritten 4 times a second)."""
    stamp = os.path.getmtime(REPORT) if os.path.exists(REPORT) else 0
    return wait_for(lambda s: os.path.getmtime(REPORT) > stamp, seconds)


def xdo(*args):
    subprocess.run(["xdotool", *args], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def click(point):
    xdo("mousemove", "--sync", str(point[0]), str(point[1]))
    xdo("click", "1")


def shoot(name):
    subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name + ".png")], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def choose(path, text):
    """Opens the menu bar's popup and its sub-popups and clicks the item.
    Returns '' or why it could not."""
    xdo("key", "Escape")
    screen = wait_for(lambda s: path[0] in s.bar, 5)
    if screen is None:
        return "no menu title " + path[0]
    click(screen.bar[path[0]])
    chain = path + [text]
    for menu, title in zip(chain, chain[1:]):
        key = (menu, title)
        screen = wait_for(lambda s: key in s.items, 5)
        if screen is None:
            return "no menu item " + title
        point, enabled = screen.items[key]
        if not enabled:
            xdo("key", "Escape")
            xdo("key", "Escape")
            xdo("key", "Escape")
            return "greyed"
        click(point)
    return ""


def close_dialogs(baseline_count):
    """Closes every dialog above the baseline with Escape, then Return;
    False if one stays."""
    for key in ["Escape", "Escape", "Return", "Escape", "Return"]:
        screen = fresh()
        if screen is None or len(screen.dialogs()) <= baseline_count:
            return True
        xdo("key", key)
        if wait_for(lambda s: len(s.dialogs()) <= baseline_count, 4) is not None:
            return True
    screen = fresh()
    return screen is not None and len(screen.dialogs()) <= baseline_count


def close_tab(count):
    if choose([TEXTS["window"]], TEXTS["close"]):
        return False
    return wait_for(lambda s: len(s.tabs) < count, 10) is not None


failures = []
rows = []
env = dict(os.environ, TARVEL_TEST_REPORT=REPORT)
program = subprocess.Popen([os.path.join(PROGRAM_DIR, "tarvel")], env=env, stdout=open(LOG, "w"),
                           stderr=subprocess.STDOUT)
try:
    # The log-on dialog: the password typed, Return.
    if wait_for(lambda s: any(t[0] == "#32770" for t in s.tops), 60) is None:
        raise SystemExit("FAIL: no log-on dialog")
    time.sleep(0.3)
    xdo("type", "--delay", "20", open(PASSWORD_FILE).read().strip())
    xdo("key", "Return")
    if wait_for(lambda s: s.bar and not any(t[1].startswith("Tarvel:") for t in s.tops), 60) is None:
        raise SystemExit("FAIL: no main window after the log-on")
    # The boxes of the back office's start (the notice of expiring
    # authorizations, the changed administrators), answered as they come;
    # done when none came for three seconds.
    quiet_since = time.monotonic()
    startup = []
    while time.monotonic() - quiet_since < 3:
        screen = fresh()
        if screen is not None and screen.dialogs():
            startup.append(screen.dialogs()[0][1])
            shoot("walk-%s-start-%d" % (LANGUAGE, len(startup)))
            close_dialogs(0)
            quiet_since = time.monotonic()
        time.sleep(0.2)
    print("start-up boxes: %s" % (", ".join(startup) or "none"))

    print("| id | menu | command | came | layout | closed |")
    for path, text, cid in parse_menus(MENU_DEFS):
        before = fresh()
        why = choose(path, text)
        if why:
            rows.append((cid, " > ".join(path), text, why, "", ""))
            if why != "greyed":
                failures.append("%s %s: %s" % (cid, text, why))
            continue
        came = wait_for(lambda s: len(s.dialogs()) > len(before.dialogs()) or len(s.tabs) > len(before.tabs) or
                        s.active != before.active, 20)
        if came is None:
            rows.append((cid, " > ".join(path), text, "nothing", "", ""))
            failures.append("%s %s: nothing opened" % (cid, text))
            continue
        # Let the window fill from the server's answer before it is judged.
        time.sleep(1.0)
        screen = fresh()
        new_tabs = [t for t in screen.tabs if t not in before.tabs]
        # A tool window the program shows in a tab is a top-level window of
        # the tab's title: it is the tab, not a box.
        new_dialogs = [d for d in screen.dialogs()[len(before.dialogs()):] if d[1] not in new_tabs]
        what = "; ".join(["box \"%s\"" % d[1] for d in new_dialogs] + ["tab \"%s\"" % t for t in new_tabs]) or \
            "tab \"%s\" again" % screen.active
        shoot("walk-%s-%s" % (LANGUAGE, cid))
        faults = [f for f in screen.faults if f not in before.faults]
        if len(new_dialogs) > 1:
            failures.append("%s %s: more than one box: %s" % (cid, text, what))
        for f in faults:
            failures.append("%s %s: %s" % (cid, text, f))
        closed = close_dialogs(len(screen.dialogs()) - len(new_dialogs))
        # A box that comes before its window (the server's notice) leaves
        # the window's tab to come after it: every new tab is closed.
        after = fresh()
        for _ in range(3):
            if not closed or after is None:
                break
            extra = [t for t in after.tabs if t not in before.tabs]
            if not extra:
                break
            if new_dialogs and not new_tabs:
                # The window the box came before: seen and judged too.
                what += "; then tab \"%s\"" % extra[0]
                new_tabs = extra
                shoot("walk-%s-%s-tab" % (LANGUAGE, cid))
                for f in after.faults:
                    if f not in before.faults and f not in faults:
                        faults.append(f)
                        failures.append("%s %s: %s" % (cid, text, f))
            closed = close_tab(len(after.tabs))
            after = fresh()
        rows.append((cid, " > ".join(path), text, what, "%d faults" % len(faults) if faults else "ok",
                     "yes" if closed else "NO"))
        if program.poll() is not None:
            failures.append("%s %s: the program ended (%d)" % (cid, text, program.returncode))
            break
    for row in rows:
        print("| " + " | ".join(row) + " |")

    # File > Exit ends the program with 0.
    if program.poll() is None:
        why = choose([TEXTS["file"]], TEXTS["exit"])
        if why:
            failures.append("File > Exit: " + why)
        try:
            code = program.wait(30)
            if code != 0:
                failures.append("File > Exit: the program ended with %d" % code)
        except subprocess.TimeoutExpired:
            failures.append("File > Exit: the program did not end")
finally:
    if program.poll() is None:
        program.kill()
        program.wait()

known_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "menu_walk_known.txt")
known = {line.rstrip("\n") for line in open(known_path, encoding="utf-8")
         if line.strip() and not line.startswith("#")}
# Only this language's lines can be met in this run.
ours = {k for k in known if any(k.startswith("%s %s:" % (c, t)) for _, t, c in parse_menus(MENU_DEFS))}
for f in failures:
    print(("KNOWN: " if f in known else "FAIL: ") + f)
for k in sorted(ours - set(failures)):
    print("GONE: " + k)
failures = [f for f in failures if f not in known]
print("menu walk in %s: %d commands, %d failures" % (LANGUAGE, len(rows), len(failures)))
sys.exit(1 if failures else 0)
