#!/usr/bin/env python3
"""Walks every command of the plug-ins' menus in the client program on an X
server, with real X input (xdotool, XTEST), as a person does; then works in
it as a person does: adds an organisation through its edit form while a
second client shows the organisations, finds the change in the audit log,
asks for the user-activity report, disconnects and connects again.

The program writes what is on screen to the file TARVEL_TEST_REPORT names
(top-level windows, tabs, the status line, the active tab's controls and
list rows, layout faults, the menu bar and open menus with their screen
points); the walk reads it to find where to click and what came. Every wait
asks the program for its report behind the input sent before and waits for
that answer (or a later report) with a bound; a wait for what a click, key
or wheel turn brings is bounded by tarvel_screen.ANSWER_BOUND, and the
latest such answer each client saw is printed at the end.

  menu_walk.py PROGRAM_DIR LANGUAGE PASSWORD_FILE SHOTS_DIR MENU_DEF...

The environment gives the rest:
  WALK_ALONE    set: the program loads the audit plug-in alone (MENU_DEF is
                its menu's only): the walk opens its Log, lists the log and
                exports it to WALK_EXPORT; the steps of the back office are
                left out
  WALK_EXPORT   the file the log's export is written to
  WALK_LIBRARY, WALK_LIBRARY_FILE  the firm library the walk opens in the
                settings editor and the server's file of it
  WALK_EDITOR   "visit": the editor's nodes are visited and the window
                cancelled, the value behind a scroll box is left to
                another walk; else it is changed, stored and found again
  WALK_SCREEN   the X screen's size, WIDTHxHEIGHT
  WALK_SECOND_PROGRAM, WALK_SECOND_DISPLAY, WALK_SECOND_PASSWORD  the
                second client's folder, X display and the password of its
                user (another administrator: a user holds one session)
  WALK_OPENED   the file the stand-in desktop opener (first on PATH) writes
                the path it was given to
  WALK_ADMIN_ID, WALK_TRADER_ID the users whose connections of today the
                test seeded (30 and 45 minutes)
Each log-on's times (to its dialog, from Return to the plug-ins' menus) are
printed with the clock's time, to read beside hestor.log.

Prints a table row per command and ends with 0 when every command opened
its window (or the server's refusal), no other box came, the window kept
the layout rules, it closed, every step after the menus did what a person
expects, and File > Exit ended each program with 0.
"""
import datetime
import os
import re
import subprocess
import sys
import time

import editor_walk
import tarvel_screen
from tarvel_screen import TEXTS_BY_LANGUAGE

PROGRAM_DIR, LANGUAGE, PASSWORD_FILE, SHOTS = sys.argv[1:5]
MENU_DEFS = sys.argv[5:]
PASSWORD = open(PASSWORD_FILE).read().strip()

# The menus the walk opens: the back office's main menu and the audit
# plug-in's, in the program's language; the audit plug-in's alone when the
# program loads it alone.
ALONE = bool(os.environ.get("WALK_ALONE"))
MENU_IDS = {"1009"} if ALONE else {"194", "1009"}

TEXTS = TEXTS_BY_LANGUAGE[LANGUAGE]

# Menu commands of the steps after the walk, by id.
LIBRARIES = "40066"
ORGANISATIONS = "40003"
AUDIT_LOG = "40002"
ACTIVITY_REPORT = "40040"
# Controls of the organisation's edit form and of the audit filter pane.
ORG_CODE, ORG_NAME, SAVE = "2307", "2308", "50027"
AUDIT_END, AUDIT_TEXT, AUDIT_REQUEST = "1002", "1008", "1004"
AUDIT_TYPES, AUDIT_SELECT_VISIBLE = "1010", "1016"
# The catalogs' own list is the tab's list of id 0.
MAIN_LIST = "0"


def whole(screen):
    """All a report shows but the ask it answers: two answers that agree on
    it found the program done with what came before."""
    return (screen.tops, screen.tabs, screen.status, screen.controls, screen.rows, screen.named, screen.faults,
            screen.items, screen.box_parts)


def settled(client, what, condition=lambda s: True, seconds=20):
    """The screen once it met the condition and two answers in a row agreed
    on all it shows; else a failure that says what did not settle, and the
    screen as it stands (or None)."""
    screen = client.settled(condition, seconds, state=whole)
    if screen is None:
        fail("%s: no two answers in a row agreed within %d s" % (what, seconds))
        screen = client.fresh()
    return screen


def parse_menus(paths):
    """[(path of popup titles, item text, id)] of the walked menus."""
    return tarvel_screen.parse_menus(paths, MENU_IDS, LANGUAGE)


ALL_MENUS = parse_menus(MENU_DEFS)
# WALK_PART=k/n walks every n-th command from the k-th, so that n walks of
# one language can run side by side; the steps after the walk are shared
# out among the parts the same way. Without it one walk does everything.
PART, PARTS = (int(x) for x in os.environ.get("WALK_PART", "0/1").split("/"))
if not 0 <= PART < PARTS:
    raise SystemExit("FAIL: WALK_PART must be k/n with 0 <= k < n")
MENUS = [m for i, m in enumerate(ALL_MENUS) if i % PARTS == PART]
COMMANDS = {cid: (path, text) for path, text, cid in ALL_MENUS}
# The program is ready for a person once every plug-in's menu is on its bar.
PLUGIN_TITLES = {path[0] for path, _, _ in ALL_MENUS}


class Client(tarvel_screen.Client):
    """One client program in a folder of its own on an X display."""

    def __init__(self, name, folder, display, password):
        super().__init__(name, folder, display, password, LANGUAGE, SHOTS, PLUGIN_TITLES)

    def command(self, cid):
        path, text = COMMANDS[cid]
        return self.choose(path, text)


failures = []
rows = []
A = Client("first", PROGRAM_DIR, os.environ["DISPLAY"], PASSWORD)
B = None


def fail(text):
    failures.append(text)
    print("step failed: " + text)


def open_catalog(client, cid, step):
    """The catalog's tab from its menu command, its list shown; the screen,
    or None after a failure noted under step."""
    before = client.fresh()
    why = client.command(cid)
    if why:
        fail("%s: %s: %s" % (step, COMMANDS[cid][1], why))
        return None
    screen = client.wait_for(lambda s: len(s.tabs) > len(before.tabs) and MAIN_LIST in s.lists, 20)
    if screen is None:
        fail("%s: %s opened no tab with a list" % (step, COMMANDS[cid][1]))
    return screen


def walk_menus():
    print("| id | menu | command | came | layout | closed |")
    for path, text, cid in MENUS:
        before = A.fresh()
        if before is None:
            failures.append("%s %s: the program gave no answer within %d s before the command" %
                            (cid, text, tarvel_screen.ANSWER_BOUND))
            break
        why = A.choose(path, text)
        if why:
            rows.append((cid, " > ".join(path), text, why, "", ""))
            if why != "greyed":
                failures.append("%s %s: %s" % (cid, text, why))
            continue
        # A busy machine (the walk's parts and other tests side by side) may
        # take long over a server's answer: waiting costs nothing when the
        # window comes at once.
        came = A.wait_for(lambda s: len(s.dialogs()) > len(before.dialogs()) or len(s.tabs) > len(before.tabs) or
                          s.active != before.active, 60)
        if came is None:
            rows.append((cid, " > ".join(path), text, "nothing", "", ""))
            failures.append("%s %s: nothing opened" % (cid, text))
            continue
        # Judged once it filled from the server's answer: two answers in a
        # row show the same.
        screen = settled(A, "%s %s: what came" % (cid, text))
        if screen is None:
            break
        new_tabs = [t for t in screen.tabs if t not in before.tabs]
        # A tool window the program shows in a tab is a top-level window of
        # the tab's title: it is the tab, not a box.
        new_dialogs = [d for d in screen.dialogs()[len(before.dialogs()):] if d[1] not in new_tabs]
        what = "; ".join(["box \"%s\"" % d[1] for d in new_dialogs] + ["tab \"%s\"" % t for t in new_tabs]) or \
            "tab \"%s\" again" % screen.active
        A.shoot("walk-%s-%s" % (LANGUAGE, cid))
        faults = [f for f in screen.faults if f not in before.faults]
        if len(new_dialogs) > 1:
            failures.append("%s %s: more than one box: %s" % (cid, text, what))
        for f in faults:
            failures.append("%s %s: %s" % (cid, text, f))
        closed = A.close_dialogs(len(screen.dialogs()) - len(new_dialogs))
        # A box that comes before its window (the server's notice) leaves
        # the window's tab to come after it: every new tab is closed.
        after = A.fresh()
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
                A.shoot("walk-%s-%s-tab" % (LANGUAGE, cid))
                for f in after.faults:
                    if f not in before.faults and f not in faults:
                        faults.append(f)
                        failures.append("%s %s: %s" % (cid, text, f))
            closed = A.close_tab(len(after.tabs))
            after = A.fresh()
        # What the command brought is gone: no box or tab of it is left,
        # and the program answered to tell so.
        closed = closed and after is not None and not [t for t in after.tabs if t not in before.tabs]
        if not closed:
            failures.append("%s %s: what came did not close (%s)" %
                            (cid, text, "no answer" if after is None else
                             "tabs %s, boxes %s" % (after.tabs, [d[1] for d in after.dialogs()])))
        rows.append((cid, " > ".join(path), text, what, "%d faults" % len(faults) if faults else "ok",
                     "yes" if closed else "NO"))
        if not A.running():
            failures.append("%s %s: the program ended (%d)" % (cid, text, A.program.returncode))
            break
    for row in rows:
        print("| " + " | ".join(row) + " |")


def add_organisation():
    """A person adds an organisation through its edit form in the first
    client; the second client, showing the organisations, gets the
    server's change notice and lists it too."""
    global B
    step = "organisation"
    B = Client("second", os.environ["WALK_SECOND_PROGRAM"], os.environ["WALK_SECOND_DISPLAY"],
               open(os.environ["WALK_SECOND_PASSWORD"]).read().strip())
    B.start()
    why = B.log_on("start", "second-start")
    if why:
        fail("%s: the second client: %s" % (step, why))
        return None
    B.answer_startup_boxes("second-later")
    if open_catalog(B, ORGANISATIONS, step + ", the second client") is None:
        return None
    listed_before = settled(B, step + ", the second client's organisations")
    if listed_before is None:
        return None
    # A code and a name no organisation has (a run's own).
    code = str(int(time.time()) % 90000 + 10000)
    name = "Walk %s org %s" % (LANGUAGE, code)
    screen = open_catalog(A, ORGANISATIONS, step)
    if screen is None:
        return None
    screen = settled(A, step + ", the organisations")
    if screen is None:
        return None
    # The list's context menu: on its first row (or its middle when empty).
    A.click(screen.first.get(MAIN_LIST, screen.lists[MAIN_LIST][2]), "3")
    menu = A.answer(lambda s: any(m[0] == "" for m in s.menu_items), "the list's menu opened")
    if menu is None:
        fail("%s: the list's menu did not open" % step)
        return None
    # The menu's first item is its Add.
    add = min((m for m in menu.menu_items if m[0] == ""), key=lambda m: m[2][1])
    if not add[3]:
        fail("%s: the list's menu offers \"%s\" greyed" % (step, add[1]))
        A.key("Escape")
        return None
    A.click(add[2])
    form = A.wait_for(lambda s: ORG_CODE in s.controls and ORG_NAME in s.controls and SAVE in s.controls, 10)
    if form is None:
        fail("%s: no edit form with code, name and Save after the list's Add" % step)
        return None
    A.click(form.controls[ORG_CODE][2])
    A.key("ctrl+a")
    A.type(code)
    A.click(form.controls[ORG_NAME][2])
    A.key("ctrl+a")
    A.type(name)
    A.shoot("walk-%s-organisation-form" % LANGUAGE)
    A.click(form.controls[SAVE][2])
    stored = A.wait_for(lambda s: s.has_row(MAIN_LIST, name) or s.dialogs(), 20)
    if stored is None or not stored.has_row(MAIN_LIST, name):
        A.shoot("walk-%s-organisation-refused" % LANGUAGE)
        fail("%s: Save did not list \"%s\"%s" % (step, name, "; box \"%s\"" % stored.dialogs()[0][1]
                                                  if stored is not None and stored.dialogs() else ""))
        A.close_dialogs(0)
        return None
    A.shoot("walk-%s-organisation-added" % LANGUAGE)
    seen = B.wait_for(lambda s: s.has_row(MAIN_LIST, name), 20)
    B.shoot("walk-%s-organisation-second-client" % LANGUAGE)
    if seen is None:
        fail("%s: the second client's organisations (%d rows) never listed \"%s\"" %
             (step, len(listed_before.rows.get(MAIN_LIST, [])), name))
    else:
        print("organisation: \"%s\" added in the first client, listed by the second" % name)
    why = B.exit()
    if why:
        fail("%s: the second client: %s" % (step, why))
    tabs = A.fresh()
    if not A.close_tab(len(tabs.tabs)):
        fail("%s: the organisations' tab did not close" % step)
    return name


def request_log(step, text, tag):
    """The audit log from its menu command, its period's end moved on by a
    year, every type of event chosen, the search text typed, Request: the
    screen before the command, or None after a failure noted under step."""
    before = A.fresh()
    why = A.command(AUDIT_LOG)
    if why:
        fail("%s: %s" % (step, why))
        return None
    pane = A.wait_for(lambda s: len(s.tabs) > len(before.tabs) and AUDIT_TEXT in s.controls and
                      AUDIT_REQUEST in s.controls, 20)
    if pane is None:
        fail("%s: no filter pane with its text and Request" % step)
        return None
    # The period offered ends when the plug-in started, before the change:
    # its end is moved on by a year (the date's third part, in either
    # language's order of day, month and year).
    if AUDIT_END not in pane.controls:
        fail("%s: no end of the period" % step)
        return None
    _, _, middle, width, _ = pane.controls[AUDIT_END]
    A.click((middle[0] - width // 2 + 8, middle[1]))
    for key in ["Right", "Right", "Up"]:
        A.key(key)
    # Every type of event the list shows.
    typed = A.wait_for(lambda s: len(s.rows.get(AUDIT_TYPES, [])) > 0 and AUDIT_SELECT_VISIBLE in s.controls, 10)
    if typed is None:
        fail("%s: the list of event types stays empty" % step)
        return None
    A.click(typed.controls[AUDIT_SELECT_VISIBLE][2])
    A.click(pane.controls[AUDIT_TEXT][2])
    A.key("ctrl+a")
    if text:
        A.type(text)
    A.shoot("walk-%s-%s-filter" % (LANGUAGE, tag))
    A.click(pane.controls[AUDIT_REQUEST][2])
    return before


def audit_lists(name):
    """The audit log, opened with both plug-ins loaded: its search text
    typed, Request, and the organisation's row is listed; the count in the
    status line goes when its tab closes."""
    step = "audit log"
    before = request_log(step, name, "audit")
    if before is None:
        return
    listed = A.wait_for(lambda s: s.has_row(MAIN_LIST, name) or len(s.dialogs()) > len(before.dialogs()), 30)
    A.shoot("walk-%s-audit-organisation" % LANGUAGE)
    if listed is None or not listed.has_row(MAIN_LIST, name):
        shown = A.fresh()
        fail("%s: the rows found for \"%s\" do not list it: %s%s" %
             (step, name, shown.rows.get(MAIN_LIST, [])[:3] if shown else "?",
              "; box \"%s\"" % listed.dialogs()[-1][1] if listed is not None and listed.dialogs() else ""))
        A.close_dialogs(len(before.dialogs()))
    else:
        print("audit log: %s" % [r for r in listed.rows[MAIN_LIST] if name in r][0][:160])
    # The count the log found is in the status line's last part while its
    # tab is open, and goes with the tab.
    tabs = A.fresh()
    counted = A.wait_for(lambda s: ": " in s.status.get(2, ""), 10)
    if counted is None:
        fail("%s: the status line's last part shows no count of the log" % step)
    if not A.close_tab(len(tabs.tabs)):
        fail("%s: its tab did not close" % step)
        return
    if A.wait_for(lambda s: not s.status.get(2), 5) is None:
        shown = A.fresh()
        fail("%s: its tab closed, the status line's last part still reads %r" %
             (step, shown.status.get(2) if shown else "?"))


def audit_export():
    """The audit plug-in alone: the log lists this day's log-ons; the list's
    menu exports it, the file chosen in the save dialog; the box says the
    export is done and the file holds the listed events."""
    step = "audit log export"
    path = os.environ["WALK_EXPORT"]
    if os.path.exists(path):
        os.remove(path)
    before = request_log(step, "", "alone")
    if before is None:
        return
    listed = A.wait_for(lambda s: len(s.rows.get(MAIN_LIST, [])) > 0 and MAIN_LIST in s.first or
                        len(s.dialogs()) > len(before.dialogs()), 30)
    A.shoot("walk-%s-alone-log" % LANGUAGE)
    if listed is None or not listed.rows.get(MAIN_LIST):
        fail("%s: the log lists no event%s" % (step, "; box \"%s\"" % listed.dialogs()[-1][1]
                                                 if listed is not None and listed.dialogs() else ""))
        A.close_dialogs(len(before.dialogs()))
        return
    rows = len(listed.rows[MAIN_LIST])
    A.click(listed.first[MAIN_LIST], "3")
    # Its last item is the export, reached with the keys once the menu is
    # open.
    if A.answer(lambda s: any(m[0] == "" for m in s.menu_items), "the list's menu opened") is None:
        fail("%s: the list's menu did not open" % step)
        return
    A.shoot("walk-%s-alone-menu" % LANGUAGE)
    A.key("Up")
    A.key("Return")
    # The save dialog (the presenter's own) has its file name field focused.
    if not A.find_window(TEXTS["choose file"], 10) or not A.focus_on(TEXTS["choose file"]):
        fail("%s: no save dialog \"%s\" with the keyboard" % (step, TEXTS["choose file"]))
        return
    A.key("ctrl+a")
    A.type(path)
    A.shoot("walk-%s-alone-save" % LANGUAGE)
    A.key("Return")
    done = A.wait_for(lambda s: any(d[1] == TEXTS["export"] for d in s.dialogs()), 60)
    A.shoot("walk-%s-alone-exported" % LANGUAGE)
    if done is None:
        fail("%s: no box \"%s\" after the save dialog" % (step, TEXTS["export"]))
        return
    A.close_dialogs(len(before.dialogs()))
    text = open(path, encoding="utf-8", errors="replace").read() if os.path.exists(path) else ""
    events = text.count("<Event ")
    if "<Audit" not in text or events < 1 or not text.rstrip().endswith("</Audit>"):
        fail("%s: %s holds %d events (%d bytes)" % (step, path, events, len(text)))
    else:
        print("audit log export: %d events of %d listed rows in %s" % (events, rows, os.path.basename(path)))
    tabs = A.fresh()
    if not A.close_tab(len(tabs.tabs)):
        fail("%s: its tab did not close" % step)


def settings_editor():
    """The example firm library in the settings editor, from the back
    office's menu (editor_walk.py)."""
    size = tuple(int(x) for x in os.environ["WALK_SCREEN"].split("x"))
    started = time.monotonic()
    editor_walk.EditorWalk(A, COMMANDS[LIBRARIES], os.environ["WALK_LIBRARY"], os.environ["WALK_LIBRARY_FILE"], size,
                           fail, store=os.environ.get("WALK_EDITOR") != "visit").run()
    print("settings editor: %.0f s" % (time.monotonic() - started))


def workbook_cells(path):
    """{cell reference: text} of every sheet's cells, read with openpyxl."""
    script = ("import sys, openpyxl\n"
              "for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
              "    for row in ws.iter_rows():\n"
              "        for c in row:\n"
              "            if c.value is not None:\n"
              "                print(ws.title + '!' + c.coordinate + '\\t' + str(c.value).replace('\\n', ' '))\n")
    out = subprocess.run(["/usr/bin/python3", "-c", script, path], capture_output=True, text=True,
                         env=dict(os.environ, PYTHONIOENCODING="utf-8"))
    if out.returncode != 0:
        return None, out.stderr.strip()[-300:]
    cells = {}
    for line in out.stdout.splitlines():
        ref, _, value = line.partition("\t")
        cells[ref] = value
    return cells, ""


def activity_report():
    """The user-activity report from its menu, its period as offered: the
    workbook handed to the desktop's opener holds a row per user and day
    under its captions, the administrator's among them."""
    step = "activity report"
    opened = os.environ["WALK_OPENED"]
    if os.path.exists(opened):
        os.remove(opened)
    before = A.fresh()
    why = A.command(ACTIVITY_REPORT)
    if why:
        fail("%s: %s" % (step, why))
        return
    if A.wait_for(lambda s: len(s.dialogs()) > len(before.dialogs()), 10) is None:
        fail("%s: no period dialog" % step)
        return
    A.key("Return")
    # The desktop's opener writes the file it was handed when the program
    # calls it.
    end = time.monotonic() + 60
    while time.monotonic() < end and not os.path.exists(opened) and A.running():
        time.sleep(0.02)
    screen = settled(A, step + ", the screen after the workbook")
    A.shoot("walk-%s-activity-report" % LANGUAGE)
    boxes = [d[1] for d in screen.dialogs()[len(before.dialogs()):]] if screen else []
    if boxes:
        fail("%s: a box came: %s" % (step, boxes))
        A.close_dialogs(len(before.dialogs()))
    if not os.path.exists(opened):
        fail("%s: no workbook reached the desktop's opener" % step)
        return
    workbook = open(opened).read().strip()
    cells, error = workbook_cells(workbook)
    if cells is None:
        fail("%s: %s does not read: %s" % (step, workbook, error))
        return
    sheet = min(ref.partition("!")[0] for ref in cells)
    if cells.get(sheet + "!A1") != TEXTS["activity title"]:
        fail("%s: A1 reads %r" % (step, cells.get(sheet + "!A1")))
    captions = [cells.get("%s!%s3" % (sheet, c), "") for c in "ABCDEFG"]
    if captions != TEXTS["activity captions"]:
        fail("%s: the captions read %s" % (step, captions))
    # A row per user and day: today's of the administrator and of the
    # trader the test seeded.
    users = {}
    for ref, value in cells.items():
        m = re.match(r"(.*)!B(\d+)$", ref)
        if m and int(m.group(2)) > 3:
            users.setdefault(value, []).append((m.group(1), m.group(2)))
    for user, minutes in [(os.environ["WALK_ADMIN_ID"], "30"), (os.environ["WALK_TRADER_ID"], "45")]:
        if len(users.get(user, [])) != 1:
            fail("%s: %d rows of the user %s, not one: %s" % (step, len(users.get(user, [])), user, sorted(users)))
            continue
        sheet_of, row = users[user][0]
        got = [cells.get("%s!%s%s" % (sheet_of, c, row), "") for c in "ABCDEFG"]
        print("activity report: %s, the row of the user %s: %s" % (os.path.basename(workbook), user, got))
        if got[0] != datetime.date.today().strftime("%d.%m.%Y") or not got[2] or got[5] != minutes or got[6] != "0":
            fail("%s: the row of the user %s reads %s" % (step, user, got))


def reconnect():
    """An open catalog; File > Disconnect clears the status line; File >
    Connect... logs on again and the catalog is filled again."""
    step = "reconnect"
    screen = open_catalog(A, ORGANISATIONS, step)
    if screen is None:
        return
    if A.wait_for(lambda s: len(s.rows.get(MAIN_LIST, [])) > 0, 10) is None:
        fail("%s: the organisations list no row" % step)
        return
    filled = settled(A, step + ", the organisations", lambda s: len(s.rows.get(MAIN_LIST, [])) > 0)
    if filled is None:
        return
    count = len(filled.rows[MAIN_LIST])
    if not filled.status.get(0, "").startswith(TEXTS["connected"]) or len(filled.status[0]) <= len(TEXTS["connected"]):
        fail("%s: connected, the status line's first part reads %r" % (step, filled.status.get(0)))
    if filled.status.get(1) != TEXTS["checked"]:
        fail("%s: connected, the status line's second part reads %r" % (step, filled.status.get(1)))
    dialogs = len(filled.dialogs())
    why = A.choose([TEXTS["file"]], TEXTS["disconnect"])
    if why:
        fail("%s: File > Disconnect: %s" % (step, why))
        return
    A.wait_for(lambda s: s.status.get(0) == TEXTS["not connected"], 10)
    gone = settled(A, step + ", disconnected")
    if gone is None:
        return
    A.shoot("walk-%s-disconnected" % LANGUAGE)
    if gone.status.get(0) != TEXTS["not connected"] or gone.status.get(1) or gone.status.get(2):
        fail("%s: disconnected, the status line reads %s" % (step, gone.status))
    if len(gone.dialogs()) > dialogs:
        fail("%s: Disconnect showed a box: %s" % (step, gone.dialogs()[dialogs:]))
        A.close_dialogs(dialogs)
    why = A.choose([TEXTS["file"]], TEXTS["connect"])
    if why:
        fail("%s: File > Connect...: %s" % (step, why))
        return
    why = A.log_on("Connect...", "connect-again")
    if why:
        fail("%s: File > Connect...: %s" % (step, why))
        return
    # The plug-ins' start runs again: its notices come as at start.
    A.answer_startup_boxes("connect-again-later")
    again = A.wait_for(lambda s: len(s.rows.get(MAIN_LIST, [])) == count and s.status.get(1) == TEXTS["checked"], 20)
    A.shoot("walk-%s-connected-again" % LANGUAGE)
    if again is None:
        shown = A.fresh()
        fail("%s: after Connect... the catalog shows %d rows of %d, the status line %s" %
             (step, len(shown.rows.get(MAIN_LIST, [])), count, shown.status))
    else:
        print("reconnect: the status line %s, the catalog filled again with %d rows" % (again.status, count))
    tabs = A.fresh()
    if not A.close_tab(len(tabs.tabs)):
        fail("%s: the organisations' tab did not close" % step)


try:
    A.start()
    why = A.log_on("start", "start")
    if why:
        raise SystemExit("FAIL: " + why)
    startup = A.startup_boxes + A.answer_startup_boxes("start-later")
    print("start-up boxes: %s" % (", ".join(startup) or "none"))
    walk_menus()
    if A.running() and ALONE:
        audit_export()
    if A.running() and PART == 3 % PARTS and not ALONE and os.environ.get("WALK_LIBRARY"):
        settings_editor()
    if A.running() and PART == 0 and not ALONE:
        name = add_organisation()
        if name:
            audit_lists(name)
    if A.running() and PART == 1 % PARTS and not ALONE:
        activity_report()
    if A.running() and PART == 2 % PARTS and not ALONE:
        reconnect()
    # File > Exit ends the program with 0.
    if A.running():
        why = A.exit()
        if why:
            failures.append(why)
    else:
        failures.append("the program ended (%s) before File > Exit" % A.program.returncode)
finally:
    A.stop()
    if B is not None:
        B.stop()

for client in [A] + ([B] if B else []):
    for what, dialog, ready, entered, at in client.logons:
        print("log-on time | %s | %s | dialog %.1f s | ready %.1f s | %s-%s |" %
              (client.name, what, dialog, ready, entered, at))
    print("lateness | %s | %s |" % (client.name, client.lateness()))

known_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "menu_walk_known.txt")
known = {line.rstrip("\n") for line in open(known_path, encoding="utf-8")
         if line.strip() and not line.startswith("#")}
# Only this language's lines can be met in this run.
ours = {k for k in known if any(k.startswith("%s %s:" % (c, t)) for _, t, c in MENUS)}
for f in failures:
    print(("KNOWN: " if f in known else "FAIL: ") + f)
for k in sorted(ours - set(failures)):
    print("GONE: " + k)
failures = [f for f in failures if f not in known]
print("menu walk in %s%s, part %d of %d: %d commands, %d failures" %
      (LANGUAGE, ", the audit plug-in alone" if ALONE else "", PART + 1, PARTS, len(rows), len(failures)))
sys.exit(1 if failures else 0)
