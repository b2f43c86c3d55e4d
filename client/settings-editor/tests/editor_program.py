#!/usr/bin/env python3
"""The settings editor in the client program, as a person works it, on an X
server with real X input: log on, choose the limits-calculation libraries in
the back office's menu, open the first library of the chooser for editing,
tick the check-users box in the editing window with a click, accept, close
the chooser, File > Exit. A picture of the editing window over the program
goes to the pictures' folder.

  editor_program.py PROGRAM_DIR LANGUAGE PASSWORD_FILE SHOTS_DIR MENU_DEF LIBRARY

Ends with 0 when every step did what a person expects and the program ended
with 0; the caller checks what the server stored.
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../host/server_tests"))
import tarvel_screen  # noqa: E402

PROGRAM_DIR, LANGUAGE, PASSWORD_FILE, SHOTS, MENU_DEF, LIBRARY = sys.argv[1:7]
LIBRARIES_COMMAND = "40066"
MENUS = tarvel_screen.parse_menus([MENU_DEF], {"194"}, LANGUAGE)
COMMAND = [(path, text) for path, text, cid in MENUS if cid == LIBRARIES_COMMAND]
program = tarvel_screen.Client("editor", PROGRAM_DIR, os.environ["DISPLAY"], open(PASSWORD_FILE).read().strip(),
                               LANGUAGE, SHOTS, {path[0] for path, _, _ in MENUS})


def top_named(screen, caption):
    return any(top[1] == caption for top in screen.tops)


def run():
    """None, or why a step failed."""
    if len(COMMAND) != 1:
        return "the back office's menu has no command %s" % LIBRARIES_COMMAND
    program.start()
    why = program.log_on("start", "editor-start")
    if why:
        return why
    program.answer_startup_boxes("editor-start-later")
    editing, why = program.open_library(COMMAND[0][0], COMMAND[0][1], LIBRARY)
    if why:
        return why
    chooser = program.texts["chooser"]
    shown = program.fresh()
    if (editing, "cBoxCheckUser") not in shown.named:
        return "no check-users box in \"%s\"" % editing
    box = shown.named[(editing, "cBoxCheckUser")]
    if box[5] != 0:
        return "the check-users box is ticked before the click"
    program.click(box[2])
    if program.wait_for(lambda s: s.named.get((editing, "cBoxCheckUser"), box)[5] == 1, 10) is None:
        return "the check-users box is not ticked after its click"
    time.sleep(1.0)
    program.shoot("editor-%s-window" % LANGUAGE)
    shutil.copy(program.report, os.path.join(SHOTS, "editor-%s-window.txt" % LANGUAGE))
    program.click(shown.named[(editing, "bBtnOK")][2])
    closed = program.wait_for(lambda s: not top_named(s, editing), 30)
    if closed is None:
        program.shoot("editor-%s-not-closed" % LANGUAGE)
        return "the editing window stayed after Accept"
    boxes = [t[1] for t in closed.dialogs() if t[1] != chooser]
    if boxes:
        program.shoot("editor-%s-box" % LANGUAGE)
        return "a box came after Accept: %s" % boxes
    # Back in the chooser: Close.
    shown = program.wait_for(lambda s: (chooser, "bBtnCancel") in s.named, 10)
    if shown is None:
        return "the chooser is not back after Accept"
    program.click(shown.named[(chooser, "bBtnCancel")][2])
    if program.wait_for(lambda s: not s.dialogs(), 10) is None:
        return "the chooser stayed after Close"
    return program.exit() or None


try:
    failure = run()
    if failure and program.running():
        # What was on the screen, beside the pictures.
        program.shoot("editor-%s-failed" % LANGUAGE)
        if os.path.exists(program.report):
            shutil.copy(program.report, os.path.join(SHOTS, "editor-%s-failed.txt" % LANGUAGE))
finally:
    program.stop()
print("lateness: " + program.lateness())
if failure:
    print("FAIL: " + failure)
    sys.exit(1)
print("the settings editor in the program: library %s edited and accepted, File > Exit ended with 0" % LIBRARY)
