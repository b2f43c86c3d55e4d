"""Records of the library worked as a person works them in the settings
editor, each change accepted and the server's stored file read back line by
line: a client deleted and added again starts from nothing the old one held
(on the commission page and on the leverage page), leverage settings that
hold only a key the editor does not know can be deleted and stay deleted,
and a template or a client renamed in its code cell takes the keys the
editor does not know along to its new name. The records are laid into the
run's copy of the library before the first of these openings; while a
leverage record holds a key the margin reader does not know, each opening
shows the load-errors window, and only then.
"""
import os
import re
import shutil

import editor_walk

# What the walk lays into the library: lines added to a firm-wide section
# the file has, and the records appended to it.
GENERAL_LINES = {"GENERAL": ["CheckClient=1"]}
RECORDS = [
    ("clC1", ["BrokerCommission=0.15", "IgnoreUserCommission=0", "NoSuchKeyC1=11", "TradeCommission=2"]),
    ("clC2", ["BrokerCommission=0.1", "NoSuchKey=7"]),
    ("clC5_Margin", ["NoSuchMarginKey=3"]),
    ("clC6_Margin", ["NoSuchMarginKey=3", "MinMargin=0.4"]),
    ("clT1_Client_Template", ["NoSuchTplKey=9", "TemplateDescription=Base"]),
]
# The pages, by the Russian text of their nodes: the list's grid, the label
# that names the record selected in it, its Add and Delete buttons.
CLIENTS = ("Комиссия брокера", "strGrdClients", "lblClientInfoTitle", "bBtnClientsAdd", "bBtnClientsDel")
LEVERAGE = ('Настройки "плеча"', "strGrdClientLimitAllow", "lblclientLASPrevPricePercent", "bBtnClientLimitAllowAdd",
            "bBtnClientLimitAllowDel")
TEMPLATES = ("По комиссии", "strGrdTemplates")
LEVERAGE_BOX = "sBoxClientMarginOptions"
# The grids' rows are 18 px high with a 1 px line, inside a 2 px edge; the
# first row is the title. A list of the walk's is a few rows long.
ROW, EDGE, MOST_ROWS = 19, 2, 12
TEXTS = {
    "1049": {"client": "Данные по клиенту с кодом: ", "leverage": "Настройки клиента ", "yes": "Да",
             "delete": "Вы действительно хотите удалить данные по этому клиенту?"},
    "1033": {"client": "Data for the client with a code: ", "leverage": "For ", "yes": "Yes",
             "delete": "Do you really want to delete data for this client?"},
}


def lay_out(path, general_lines=GENERAL_LINES, records=RECORDS):
    """The walk's records in the library file, in its own code page and
    line ends, written whole under another name and renamed: the lines
    added to firm-wide sections ({section: [line]}) and the records
    appended ([(section, [line])])."""
    raw = open(path, "rb").read().decode("cp1251")
    end = "\r\n" if "\r\n" in raw else "\n"
    lines = raw.split(end)
    for section, added in general_lines.items():
        at = next((i for i, l in enumerate(lines) if l.strip().lower() == "[%s]" % section.lower()), None)
        if at is None:
            lines[0:0] = ["[%s]" % section] + added + [""]
        else:
            keys = {a.split("=")[0].lower() for a in added}
            lines[at + 1:at + 1] = added
            # A line of the same key further down the section gives way.
            stop = next((i for i in range(at + 1 + len(added), len(lines)) if lines[i].startswith("[")), len(lines))
            lines[at + 1 + len(added):stop] = [l for l in lines[at + 1 + len(added):stop]
                                               if l.split("=")[0].strip().lower() not in keys]
    while lines and not lines[-1].strip():
        lines.pop()
    for name, body in records:
        lines += ["", "[%s]" % name] + body
    with open(path + ".walk", "wb") as f:
        f.write((end.join(lines) + end).encode("cp1251"))
    os.replace(path + ".walk", path)


def stored_sections(path):
    """{section name: [[(key, value)] of each time it is there]} of the
    library file."""
    sections = {}
    block = None
    for line in re.split(r"\r?\n", open(path, "rb").read().decode("cp1251", errors="replace")):
        line = line.strip()
        m = re.match(r"^\[(.*)\]$", line)
        if m:
            block = []
            sections.setdefault(m.group(1), []).append(block)
        elif block is not None and "=" in line:
            key, _, value = line.partition("=")
            block.append((key.strip(), value.strip()))
    return sections


def one_line(text):
    return " ".join(text.split())


class RecordsWalk:
    def __init__(self, walk):
        self.w, self.c = walk, walk.client
        self.texts = TEXTS[walk.language]

    def fail(self, text):
        self.w.fail("editor, records: " + text)

    def open(self, tag, told):
        """The library opened; the load-errors window came as told (True:
        a leverage record holds a key the margin reader does not know) and
        no other box. False when the editing window is not there."""
        w, c = self.w, self.c
        editing, why = c.open_library(w.command[0], w.command[1], w.library)
        if why:
            self.fail("%s: %s" % (tag, why))
            return False
        w.editing = editing
        if c.load_errors != told:
            self.fail("%s: the load-errors window %s" %
                      (tag, "did not come" if told else "came (picture walk-%s-load-errors-%s)" %
                       (w.language, w.library)))
        screen = c.fresh()
        boxes = [t[1] for t in screen.dialogs() if t[1] not in (editing, c.texts["chooser"])]
        if boxes:
            w.shoot("records-%s-box" % tag)
            self.fail("%s: a box came with the editing window: %s" % (tag, boxes))
            return False
        return True

    def page(self, russian, tag):
        text = editor_walk.node_of(russian, self.w.language)
        screen = self.w.go_to(text) if text else None
        if screen is None:
            self.fail("%s: the node \"%s\" not selected" % (tag, russian))
        return screen

    def row_point(self, screen, grid, row, column_width):
        _, _, middle, width, height, _ = screen.named[(self.w.editing, grid)]
        left, top = middle[0] - width // 2, middle[1] - height // 2
        y = top + EDGE + ROW * row + ROW // 2
        return (left + EDGE + column_width // 2, y) if y < top + height - EDGE else None

    def rows(self, page, prefix, until=None):
        """Each row of the page's list clicked in turn, the record it holds
        read off the page's label, until the row of until (the screen and
        the codes up to it) or the end of the list (None and every code)."""
        _, grid, label = page[:3]
        c, w = self.c, self.w
        codes = []
        for row in range(1, MOST_ROWS + 1):
            screen = c.fresh()
            if (w.editing, grid) not in screen.named:
                self.fail("no list %s in sight" % grid)
                return None, codes
            point = self.row_point(screen, grid, row, 176)
            if point is None:
                break
            c.click(point)
            shown = c.settled(lambda s: (w.editing, label) in s.named, 10)
            text = shown.named[(w.editing, label)][1] if shown else ""
            code = text[len(prefix):] if text.startswith(prefix) else None
            # Below the last row a click selects nothing new.
            if code is None or (codes and code == codes[-1]):
                break
            codes.append(code)
            if code == until:
                return shown, codes
        return None, codes

    def pick(self, page, prefix, code, tag):
        screen, codes = self.rows(page, prefix, code)
        if screen is None:
            w = self.w
            w.shoot("records-%s-no-row" % tag)
            self.fail("%s: no row %s in %s (rows %s)" % (tag, code, page[1], codes))
        return screen

    def answer_yes(self, question, tag):
        """The box that asks the question answered with its Yes button."""
        c = self.c

        def asking(s):
            return next((caption for caption, parts in s.box_parts.items()
                         if any(one_line(p[1]) == question for p in parts)), None)

        screen = c.wait_for(lambda s: asking(s) is not None, 10)
        if screen is None:
            self.w.shoot("records-%s-no-question" % tag)
            shutil.copy(c.report, os.path.join(c.shots, "walk-%s-editor-records-%s-no-question.txt" %
                                               (self.w.language, tag)))
            self.fail("%s: no box asks \"%s\"" % (tag, question))
            return False
        caption = asking(screen)
        yes = next((p for p in screen.box_parts[caption] if p[0] == "Button" and p[1].replace("&", "") ==
                    self.texts["yes"]), None)
        if yes is None:
            self.fail("%s: the box \"%s\" has no button %s: %s" % (tag, question, self.texts["yes"],
                                                                    screen.box_parts[caption]))
            return False
        self.w.shoot("records-%s-question" % tag)
        c.click(yes[2])
        if c.wait_for(lambda s: asking(s) is None, 10) is None:
            self.fail("%s: the box \"%s\" stayed after %s" % (tag, question, self.texts["yes"]))
            return False
        return True

    def delete(self, page, prefix, code, tag):
        if self.pick(page, prefix, code, tag) is None:
            return False
        screen = self.c.fresh()
        delete = screen.named.get((self.w.editing, page[4]))
        if delete is None:
            self.fail("%s: no %s in sight" % (tag, page[4]))
            return False
        self.c.click(delete[2])
        return self.answer_yes(self.texts["delete"], tag)

    def add(self, page, field, prefix, code, tag):
        """Add, the code typed into the prompt's field and OK: the new
        record is the one the page shows."""
        c, w = self.c, self.w
        screen = c.fresh()
        add = screen.named.get((w.editing, page[3]))
        if add is None:
            self.fail("%s: no %s in sight" % (tag, page[3]))
            return False
        c.click(add[2])

        def prompt(s):
            return next((top for top, name in s.named if name == field and top != w.editing), None)

        shown = c.wait_for(lambda s: prompt(s) is not None and (prompt(s), "btnOk") in s.named, 10)
        if shown is None:
            w.shoot("records-%s-no-prompt" % tag)
            self.fail("%s: Add brought no prompt with %s" % (tag, field))
            return False
        caption = prompt(shown)
        c.click(shown.named[(caption, field)][2])
        c.type(code)
        w.shoot("records-%s-prompt" % tag)
        c.click(shown.named[(caption, "btnOk")][2])
        label = page[2]
        if c.settled(lambda s: prompt(s) is None and s.named.get((w.editing, label), ("", ""))[1] == prefix + code,
                     10) is None:
            w.shoot("records-%s-not-added" % tag)
            self.fail("%s: after OK in the prompt the page does not show %s" % (tag, code))
            return False
        return True

    def type_over(self, name, value, tag, box=None):
        """The field's text typed over with value, then Tab; a field below a
        scroll box's fold first wheeled into sight."""
        c, w = self.c, self.w
        screen = c.fresh()
        if box is not None and (w.editing, name) not in screen.named:
            where = (w.editing, box)
            if where not in screen.named:
                self.fail("%s: no scroll box %s" % (tag, box))
                return False
            screen, _ = w.wheel_through((box, screen.named[where]), "records " + tag, until=name)
        field = screen.named.get((w.editing, name))
        if field is None:
            self.fail("%s: %s not in sight" % (tag, name))
            return False
        c.click(field[2])
        c.key("Home")
        c.key("shift+End")
        c.type(value)
        c.key("Tab")
        if c.settled(lambda s: s.named.get((w.editing, name), field)[1] == value, 5) is None:
            self.fail("%s: %s does not show the typed %s" % (tag, name, value))
            return False
        w.shoot("records-%s-typed" % tag)
        return True

    def rename(self, page, row, column_width, typed, tag):
        """The row's code cell clicked, the new code typed and Enter."""
        c = self.c
        screen = c.fresh()
        point = self.row_point(screen, page[1], row, column_width) if (self.w.editing, page[1]) in screen.named else None
        if point is None:
            self.fail("%s: no row %d in %s" % (tag, row, page[1]))
            return False
        c.click(point)
        # The code typed once the click opened the cell's editor.
        c.fresh()
        c.type(typed)
        c.key("Return")
        self.w.shoot("records-%s-renamed" % tag)
        return True

    def accept(self, tag, expected):
        """Accept; once the server stored the file (or 20 s after), each
        section as expected: {key: value (its one line) or None (no line of it)}, or
        None for a section that is not there."""
        path = self.w.library_file
        kept = editor_walk.digest(path)
        if not self.w.close("bBtnOK", "records-%s-accept" % tag):
            return False
        # A store that wrote the bytes the file had is told, and the file
        # is still read against what the step left.
        if not editor_walk.changed(path, kept):
            self.fail("%s: the stored file is unchanged after Accept" % tag)
        sections = stored_sections(path)
        for section, keys in expected.items():
            # The server reads section names and keys whatever their case.
            held = [(name, block) for name, blocks in sections.items() if name.lower() == section.lower()
                    for block in blocks]
            if keys is None:
                if held:
                    self.fail("%s: the stored file holds [%s]: %s" % (tag, held[0][0], held[0][1]))
                continue
            if [name for name, _ in held] != [section]:
                self.fail("%s: the stored file holds [%s] as %s" % (tag, section, [name for name, _ in held]))
                continue
            for key, value in keys.items():
                lines = ["%s=%s" % kv for kv in held[0][1] if kv[0].lower() == key.lower()]
                wanted = [] if value is None else ["%s=%s" % (key, value)]
                if lines != wanted:
                    self.fail("%s: stored [%s] holds %s, not %s" %
                              (tag, section, lines or "no line of " + key, wanted or "no line of " + key))
        return True

    def leave(self, tag):
        """A step that could not be done: the boxes above the editing window
        closed and the window cancelled, so the next step opens the
        library afresh."""
        c, w = self.c, self.w
        screen = c.fresh()
        if screen is None or not any(t[1] == w.editing for t in screen.tops):
            return
        shutil.copy(c.report, os.path.join(c.shots, "walk-%s-editor-records-%s.txt" % (w.language, tag)))
        own = [t for t in screen.dialogs() if t[1] in (w.editing, c.texts["chooser"])]
        c.close_dialogs(len(own))
        w.close("bBtnCancel", "records-%s-left" % tag)

    def client_again(self):
        t = self.texts["client"]
        if self.delete(CLIENTS, t, "C1", "client-again") and self.add(CLIENTS, "edtValue", t, "C1", "client-again") \
                and self.type_over("edtClientBrokerComis", "0.3", "client-again"):
            return {"clC1": {"BrokerCommission": "0.3", "IgnoreUserCommission": None, "NoSuchKeyC1": None,
                             "TradeCommission": None}}
        return None

    def leverage_again(self):
        t = self.texts["leverage"]
        if self.delete(LEVERAGE, t, "C6", "leverage-again") and \
                self.add(LEVERAGE, "edtClientCode", t, "C6", "leverage-again") and \
                self.type_over("edtClientMinDiscRateLong", "0.5", "leverage-again", LEVERAGE_BOX):
            return {"clC6_Margin": {"MinDiscRateLong": "0.5", "NoSuchMarginKey": None, "MinMargin": None}}
        return None

    def leverage_deleted(self):
        if self.delete(LEVERAGE, self.texts["leverage"], "C5", "leverage-deleted"):
            return {"clC5_Margin": None}
        return None

    def template_renamed(self):
        # The example's template is the list's first row, T1 its second.
        if self.rename(TEMPLATES, 2, 122, "T9", "template-renamed"):
            return {"clT9_Client_Template": {"NoSuchTplKey": "9", "TemplateDescription": "Base"},
                    "clT1_Client_Template": None}
        return None

    def client_renamed(self):
        if self.pick(CLIENTS, self.texts["client"], "C2", "client-renamed"):
            self.c.type("C22")
            self.c.key("Return")
            self.w.shoot("records-client-renamed")
            return {"clC22": {"NoSuchKey": "7", "BrokerCommission": "0.1"}, "clC2": None}
        return None

    def run(self):
        w = self.w
        lay_out(w.library_file)
        # Each step on an opening of its own: its tag, whether the opening
        # shows the load-errors window (while a leverage record holds a key
        # the margin reader does not know), its node, and the step, which
        # answers what the stored file holds after Accept.
        steps = [("client-again", True, CLIENTS[0], self.client_again),
                 ("leverage-again", True, LEVERAGE[0], self.leverage_again),
                 ("leverage-deleted", True, LEVERAGE[0], self.leverage_deleted),
                 ("template-renamed", False, TEMPLATES[0], self.template_renamed),
                 ("client-renamed", False, CLIENTS[0], self.client_renamed)]
        for tag, told, node, step in steps:
            if not self.open(tag, told):
                self.leave(tag)
                continue
            expected = step() if self.page(node, tag) else None
            if expected is None:
                self.leave(tag)
            else:
                self.accept(tag, expected)
        # Opened again: the deleted leverage settings are not listed, the
        # ones made anew are.
        if not self.open("reopened", False):
            return
        if self.page(LEVERAGE[0], "reopened"):
            _, codes = self.rows(LEVERAGE, self.texts["leverage"])
            w.shoot("records-reopened-leverage")
            if "C5" in codes or "C6" not in codes:
                self.fail("reopened: the leverage list holds %s (C6 and not C5)" % codes)
        kept = editor_walk.digest(w.library_file)
        if w.close("bBtnCancel", "records-reopened") and editor_walk.digest(w.library_file) != kept:
            self.fail("reopened: Cancel changed the stored library")


def walk(editor):
    """The records' steps in the editor walk's program (an EditorWalk)."""
    kept = editor.client.lateness_apart()
    try:
        RecordsWalk(editor).run()
    finally:
        print("lateness | the editor's records | %s |" % editor.client.lateness_joined(kept))
