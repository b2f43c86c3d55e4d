"""What a person types into the settings editor's pages, as a person types
it, stored as typed or refused with a word; each change accepted and the
server's stored file read back:

- securities, minimum quantities: x typed over a quantity is refused at
  the click on another row, the cell keeping x with its editor open, and
  again with the same words at a click on the tree; the number typed then
  passes and is stored;
- securities, replaceable currencies: "<all>" typed as a key and inside a
  value is shown and stored as the code "<ALL>", never turned into ALL;
- order types, the market-buy securities: codes typed line by line after
  the file's one are stored as the one list the box shows once it is
  shown again;
- a leverage template's clients: a code that differs from a listed
  client's in letter case only is asked nothing and one click on Accept
  stores it beside that client, whose own section stays; a client with a
  section of its own is asked about, and the Yes of that one click on
  Accept deletes the section and stores the client in the list.

The records are laid into the run's copy of the library before the first
of these openings. Each step waits for the program's answer to its input
and fails naming the control and what the screen showed.
"""
import glob
import os
import re
import shutil
import time

import editor_records_walk
import editor_walk
import tarvel_screen

HERE = os.path.dirname(os.path.abspath(__file__))
EDITOR = os.path.join(HERE, "../../settings-editor")

# What the walk lays into the library.
RECORDS = [
    ("MinOrderQuantityInSetTime", ["TQBR,GAZP=30", "TQBR,SBER=20"]),
    ("SubstitutableCurrencies", ["USD=USX"]),
    ("ClientBuyMarketOrderInstruments", ["TQBR=SBER"]),
    ("clM1_Margin_Template", ["Clients=C1", "MinMargin=2"]),
    ("clC1_Margin", ["MinMargin=3"]),
    ("clP1_Margin", ["MinMargin=4"]),
]
# The pages by the Russian text of their nodes, and their controls.
SECURITIES = "Инструменты"
SHEETS = "pcSecursCommon"
QUANTITIES = ("tsMinOrderQuantityInSetTime", "strGrdMinOrderQuantityInSetTime")
CURRENCIES = ("tsSubstitutableCurrencies", "strGrdSubstitutableCurrencies")
ORDER_TYPES = "Типы заявок"
# The market-buy frame's grid of classes and box of securities (the only
# frame of its kind on the page).
MARKET_CLASSES, MARKET_BOX = "strGrdClasses", "memSecurs"
LEVERAGE_TEMPLATES = 'По "плечу"'
TEMPLATES, TEMPLATE_CLIENTS = "strGrdTemplates", "memTemplateClientList"
# The control each stored section was typed into.
TYPED_INTO = {"MinOrderQuantityInSetTime": QUANTITIES[1], "SubstitutableCurrencies": CURRENCIES[1],
              "ClientBuyMarketOrderInstruments": MARKET_BOX, "clM1_Margin_Template": TEMPLATE_CLIENTS,
              "clC1_Margin": TEMPLATE_CLIENTS, "clP1_Margin": TEMPLATE_CLIENTS}


class Fault(Exception):
    """A step the program answered otherwise: the control's name and what
    was seen."""


def def_strings(pattern, row):
    """{name: (Russian, English)} of the rows of the editor's .def files
    under the pattern whose first fields match row (a regular expression
    that ends where the Russian string starts): the strings as C writes
    them, adjacent ones joined, escapes read."""
    string = r'((?:"(?:[^"\\]|\\.)*"\s*)+)'
    found = {}
    for path in glob.glob(os.path.join(EDITOR, pattern), recursive=True):
        text = open(path, encoding="utf-8").read()
        for m in re.finditer(row + string + r",\s*" + string, text):
            found.setdefault(m.group(1), tuple(c_string(m.group(i)) for i in (2, 3)))
    return found


def c_string(literal):
    parts = re.findall(r'"((?:[^"\\]|\\.)*)"', literal)
    escapes = {"r": "\r", "n": "\n", "t": "\t", '"': '"', "\\": "\\"}
    return re.sub(r"\\(.)", lambda m: escapes.get(m.group(1), m.group(1)), "".join(parts))


def one_line(text):
    return " ".join(text.split())


def codes(text):
    """The codes a list box shows, one a line or joined by commas."""
    return [c for c in re.split(r"[\s,]+", text or "") if c]


class TypingWalk:
    def __init__(self, walk):
        self.w, self.c = walk, walk.client
        self.language = walk.language
        which = 0 if self.language == "1049" else 1
        texts = def_strings("resources/*.def", r"SCRIVEL_TEXT\((\w+),\s*")
        self.text = lambda name: texts[name][which]
        sheets = def_strings("pages/**/*.def", r"VCL_ROW\(TTabSheet,\s*(\w+),\s*\w+(?:,\s*-?\d+){4},\s*")
        self.sheet = lambda name: sheets[name][which]
        self.yes = editor_records_walk.TEXTS[self.language]["yes"]

    # ------------------------------------------------------------ input

    def key(self, *keys):
        for k in keys:
            self.c.key(k)

    def double_click(self, point):
        self.c.move(point)
        self.c.double_click()

    # ---------------------------------------------------------- reading

    @property
    def editing(self):
        return self.w.editing

    def boxes(self, s):
        """[(caption, text, buttons)] of the message boxes on the screen:
        their text on one line, their buttons' (text, middle)."""
        out = []
        for caption, parts in s.box_parts.items():
            text = one_line(" ".join(p[1] for p in parts if p[0] == "Static" and p[1].strip()))
            buttons = [(p[1].replace("&", ""), p[2]) for p in parts if p[0] == "Button"]
            out.append((caption, text, buttons))
        return out

    def cells(self, s, grid):
        """{(column, row): text} of the grid's cells in sight."""
        return {(k[2], k[3]): v[1] for k, v in s.cells.items() if k[:2] == (self.editing, grid)}

    def cell_point(self, s, grid, col, row):
        shown = s.cells.get((self.editing, grid, col, row))
        return shown[0] if shown else None

    def find_row(self, s, grid, col, text):
        return next((r for (c, r), t in sorted(self.cells(s, grid).items()) if c == col and t == text), None)

    def named_text(self, s, name):
        shown = s.named.get((self.editing, name))
        return shown[1] if shown else None

    def node(self, s):
        tree = self.w.tree(s)
        at = self.w.selected(s)
        return tree[at][4] if at is not None else None

    def seen(self, s, *names):
        """What the screen shows of the controls and its boxes, for a fault."""
        if s is None:
            return "no screen report (the program %s)" % ("runs" if self.c.running() else "ended")
        told = []
        for name in names:
            if (self.editing, name) in s.grids:
                col, row, editor = s.grids[(self.editing, name)]
                told.append("%s at column %d, row %d, its editor %s, cells %s" %
                            (name, col, row, "open" if editor else "closed", sorted(self.cells(s, name).items())))
            elif (self.editing, name) in s.named:
                told.append("%s shows %r" % (name, self.named_text(s, name)))
            else:
                told.append("%s not in sight" % name)
        told.append("the node \"%s\"" % self.node(s))
        told.append("boxes %s" % ([b[:2] for b in self.boxes(s)] or "none"))
        return "; ".join(told)

    # ------------------------------------------------------------ steps

    def answer(self, condition, control, what, *names):
        """The screen that meets the condition after the input just sent, or
        a fault naming the control, what was awaited and what was seen."""
        s = self.c.answer(condition, "%s: %s" % (control, what))
        if s is None:
            raise Fault("%s: waited %d s for: %s; seen: %s" %
                        (control, tarvel_screen.ANSWER_BOUND, what, self.seen(self.c.fresh(), control, *names)))
        return s

    def no_box_after(self, s, control, what):
        boxes = self.boxes(s)
        if boxes:
            raise Fault("%s: %s, a box came: %s" % (control, what, [b[:2] for b in boxes]))

    def page(self, russian, control, again=True):
        """The node selected as a person does it (a click on the tree, then
        the keys: a page shown leaves and comes back, unless not again);
        the screen with the control in sight and no box."""
        text = editor_walk.node_of(russian, self.language)
        if text is None:
            raise Fault("no node \"%s\" among the editor's nodes" % russian)
        s = self.c.fresh()
        if not again and s is not None and self.node(s) == text and (self.editing, control) in s.named:
            return s
        s = self.w.go_to(text)
        if s is None:
            raise Fault("treeOptions: the node \"%s\" not selected; seen: %s" %
                        (text, self.seen(self.c.fresh(), control)))
        self.no_box_after(s, "treeOptions", "the node \"%s\" selected" % text)
        return self.answer(lambda x: (self.editing, control) in x.named, control, "in sight on \"%s\"" % text)

    def sheet_of(self, s, sheet, grid):
        """The page control's tab of the sheet clicked; the screen with the
        sheet's grid in sight."""
        caption = self.sheet(sheet)
        tab = next((t for t in s.sheet_tabs.get((self.editing, SHEETS), []) if t[3] == caption), None)
        if tab is None:
            raise Fault("%s: no tab \"%s\" in sight (tabs %s)" %
                        (SHEETS, caption, [t[3] for t in s.sheet_tabs.get((self.editing, SHEETS), [])]))
        self.c.click(tab[2])
        return self.answer(lambda x: (self.editing, grid) in x.grids and self.cells(x, grid), grid,
                           "in sight after a click on the tab \"%s\"" % caption)

    def type_into_cell(self, s, grid, col, row, typed, shows):
        """The cell clicked and its editor opened with a double click, its
        text selected and the keys typed: the cell shows shows, its editor
        open."""
        point = self.cell_point(s, grid, col, row)
        if point is None:
            raise Fault("%s: no cell %d,%d in sight; seen: %s" % (grid, col, row, self.seen(s, grid)))
        self.c.click(point)
        self.double_click(point)
        self.answer(lambda x: x.grids.get((self.editing, grid)) == (col, row, True), grid,
                    "its editor open on cell %d,%d after a double click" % (col, row))
        self.key("End", "shift+Home")
        self.c.type(typed)
        return self.answer(lambda x: self.cells(x, grid).get((col, row)) == shows and
                           x.grids.get((self.editing, grid)) == (col, row, True), grid,
                           "%r typed into cell %d,%d shows %r" % (typed, col, row, shows))

    def refused(self, grid, col, row, typed, refusal, where):
        """The box of the refusal after the input just sent; its OK: the
        cell shows the typed text with its editor open, on the page."""
        node = self.node(self.c.fresh())
        s = self.answer(lambda x: self.boxes(x), grid, "%r refused at %s: no box" % (typed, where))
        boxes = self.boxes(s)
        if len(boxes) != 1 or boxes[0][1] != refusal or len(boxes[0][2]) != 1:
            raise Fault("%s: %r refused at %s with %s, not one box \"%s\" with its OK" %
                        (grid, typed, where, [b[:3] for b in boxes], refusal))
        self.w.shoot("typing-refused-%s" % where.split()[0])
        self.c.click(boxes[0][2][0][1])
        s = self.answer(lambda x: not self.boxes(x), grid, "the box \"%s\" gone after its OK" % refusal)
        state = (s.grids.get((self.editing, grid)), self.cells(s, grid).get((col, row)), self.node(s))
        if state != ((col, row, True), typed, node):
            raise Fault("%s: after the OK of \"%s\" (refused at %s) not cell %d,%d showing %r with its editor "
                        "open on \"%s\"; seen: %s" % (grid, refusal, where, col, row, typed, node, self.seen(s, grid)))
        return s

    def click_tree(self):
        s = self.c.fresh()
        self.c.click(s.named[(self.editing, "treeOptions")][2])

    def quantities(self):
        """x over SBER's 20: refused at the row move and at the tree with
        the same words, the cell keeping x; 25 then passes."""
        grid = QUANTITIES[1]
        s = self.page(SECURITIES, SHEETS)
        s = self.sheet_of(s, QUANTITIES[0], grid)
        title = self.text("GridsTitleOrderQuantity")
        col = next((c for (c, r), t in self.cells(s, grid).items() if r == 0 and t == title), None)
        sber, gazp = self.find_row(s, grid, 1, "SBER"), self.find_row(s, grid, 1, "GAZP")
        if col is None or sber is None or gazp is None or self.cells(s, grid).get((col, sber)) != "20":
            raise Fault("%s: no column \"%s\" with SBER's 20 and GAZP's row; seen: %s" %
                        (grid, title, self.seen(s, grid)))
        s = self.type_into_cell(s, grid, col, sber, "x", "x")
        refusal = one_line(self.text("SecBadQuantity") + "x")
        self.c.click(self.cell_point(s, grid, col, gazp))
        self.refused(grid, col, sber, "x", refusal, "row GAZP clicked")
        self.click_tree()
        s = self.refused(grid, col, sber, "x", refusal, "tree clicked")
        self.key("End", "shift+Home")
        self.c.type("25")
        self.answer(lambda x: self.cells(x, grid).get((col, sber)) == "25", grid, "25 typed over x shows 25")
        # Away from the page and back: the page shows what it holds.
        s = self.page(SECURITIES, SHEETS)
        s = self.sheet_of(s, QUANTITIES[0], grid)
        if self.cells(s, grid).get((col, self.find_row(s, grid, 1, "SBER"))) != "25":
            raise Fault("%s: SBER's 25 not shown after the page was left; seen: %s" % (grid, self.seen(s, grid)))
        # The edited row in the writer's spelling: the quantity, then the
        # interval and the count, both left out.
        return {"MinOrderQuantityInSetTime": [("TQBR,GAZP", "30"), ("TQBR,SBER", "25,,")]}

    def currencies(self):
        """eur,<all> typed as USD's value and <all> as its key: shown and
        stored as <ALL>."""
        grid = CURRENCIES[1]
        s = self.page(SECURITIES, SHEETS, again=False)
        s = self.sheet_of(s, CURRENCIES[0], grid)
        row = self.find_row(s, grid, 0, "USD")
        if row is None:
            raise Fault("%s: no row USD; seen: %s" % (grid, self.seen(s, grid)))
        s = self.type_into_cell(s, grid, 1, row, "eur,<all>", "EUR,<ALL>")
        self.type_into_cell(s, grid, 0, row, "<all>", "<ALL>")
        # A click on the tree: no box, the next page.
        self.page(ORDER_TYPES, MARKET_CLASSES)
        return {"SubstitutableCurrencies": [("<ALL>", "<ALL>,EUR")]}

    def market_buy(self):
        """LKOH and SBER typed on lines of their own after the file's SBER:
        the box shows LKOH, SBER once the page is shown again."""
        s = self.page(ORDER_TYPES, MARKET_CLASSES, again=False)
        row = self.find_row(s, MARKET_CLASSES, 0, "TQBR")
        if row is None:
            raise Fault("%s: no row TQBR; seen: %s" % (MARKET_CLASSES, self.seen(s, MARKET_CLASSES)))
        self.c.click(self.cell_point(s, MARKET_CLASSES, 0, row))
        s = self.answer(lambda x: self.named_text(x, MARKET_BOX) == "SBER", MARKET_BOX, "SBER shown for TQBR")
        self.c.click(s.named[(self.editing, MARKET_BOX)][2])
        self.key("End")
        for line in ("LKOH", "SBER"):
            self.key("Return")
            self.c.type(line)
        self.key("Return")
        self.answer(lambda x: codes(self.named_text(x, MARKET_BOX)) == ["SBER", "LKOH", "SBER"], MARKET_BOX,
                    "the lines LKOH and SBER typed after SBER")
        s = self.page(ORDER_TYPES, MARKET_CLASSES)
        self.c.click(self.cell_point(s, MARKET_CLASSES, 0, self.find_row(s, MARKET_CLASSES, 0, "TQBR")))
        self.answer(lambda x: self.named_text(x, MARKET_BOX) == "LKOH, SBER", MARKET_BOX,
                    "LKOH, SBER shown for TQBR once the page is shown again")
        return {"ClientBuyMarketOrderInstruments": [("TQBR", "LKOH, SBER")]}

    def template_clients(self, shown, typed):
        """M1 selected on the leverage templates' page, its clients' box
        showing shown, the codes typed each on a line of its own after
        them."""
        s = self.page(LEVERAGE_TEMPLATES, TEMPLATES)
        row = self.find_row(s, TEMPLATES, 0, "M1")
        if row is None:
            raise Fault("%s: no template M1; seen: %s" % (TEMPLATES, self.seen(s, TEMPLATES)))
        self.c.click(self.cell_point(s, TEMPLATES, 0, row))
        s = self.answer(lambda x: codes(self.named_text(x, TEMPLATE_CLIENTS)) == codes(shown), TEMPLATE_CLIENTS,
                        "%s shown for M1" % shown)
        self.c.click(s.named[(self.editing, TEMPLATE_CLIENTS)][2])
        self.key("End")
        for code in typed:
            self.key("Return")
            self.c.type(code)
        self.answer(lambda x: codes(self.named_text(x, TEMPLATE_CLIENTS)) == codes(shown) + typed,
                    TEMPLATE_CLIENTS, "%s typed on lines after %s" % (", ".join(typed), shown))

    def accept(self, question=None):
        """One click on Accept: the editing window closes, with no box, or
        with the question answered Yes."""
        c, w = self.c, self.w
        s = c.fresh()
        if (self.editing, "bBtnOK") not in s.named and w.window_bar(s) is not None:
            s = w.scroll_window(True)
        s = w.steady(lambda x: x.named.get((self.editing, "bBtnOK"), (None, None, None))[2], s, "the place of bBtnOK")
        if s is None or (self.editing, "bBtnOK") not in s.named:
            raise Fault("bBtnOK: not in sight; seen: %s" % self.seen(s))
        c.click(s.named[(self.editing, "bBtnOK")][2])

        def gone(x):
            return not any(t[1] == self.editing for t in x.tops)

        s = self.answer(lambda x: gone(x) or self.boxes(x), "bBtnOK", "the window closed or a box after one click")
        boxes = self.boxes(s)
        if question is None:
            self.no_box_after(s, "bBtnOK", "one click")
            return
        if not boxes or boxes[0][1] != one_line(question):
            raise Fault("bBtnOK: one click, %s, not the question \"%s\"" %
                        ("the window closed" if not boxes else [b[:2] for b in boxes], one_line(question)))
        yes = next((p for t, p in boxes[0][2] if t == self.yes), None)
        if yes is None:
            raise Fault("bBtnOK: the question \"%s\" has no %s: %s" % (boxes[0][1], self.yes, boxes[0][2]))
        w.shoot("typing-question")
        c.click(yes)
        s = self.answer(gone, "bBtnOK",
                        "the window closed after %s to \"%s\" (no second click)" % (self.yes, one_line(question)))
        self.no_box_after(s, "bBtnOK", "%s to \"%s\"" % (self.yes, one_line(question)))

    def stored(self, kept, expected, what):
        """The server's file once it changed after Accept: each section as
        expected ([(key, value)] of its lines, None: not there)."""
        path = self.w.library_file
        if not editor_walk.changed(path, kept):
            raise Fault("the stored file is unchanged after %s" % what)
        sections = editor_records_walk.stored_sections(path)
        for section, lines in expected.items():
            held = [block for name, blocks in sections.items() if name.lower() == section.lower() for block in blocks]
            if lines is None and not held:
                continue
            if lines is None or len(held) != 1 or held[0] != lines:
                raise Fault("%s: after %s the stored file holds [%s] as %s, not %s" %
                            (TYPED_INTO[section], what, section, held or "nothing", lines or "nothing"))

    def opening(self, tag):
        editing, why = self.c.open_library(self.w.command[0], self.w.command[1], self.w.library)
        if why:
            raise Fault("%s: %s" % (tag, why))
        self.w.editing = editing
        if self.c.load_errors:
            raise Fault("%s: the library loads with faults (picture walk-%s-load-errors-%s)" %
                        (tag, self.language, self.w.library))
        return editor_walk.digest(self.w.library_file)

    def typed(self):
        kept = self.opening("typed")
        expected = {}
        expected.update(self.quantities())
        expected.update(self.currencies())
        expected.update(self.market_buy())
        # c1 beside C1, who has a section of its own, is asked nothing; P1,
        # who has one too, is asked about once, and the Yes of the one click
        # on Accept deletes P1's section.
        self.template_clients("C1", ["c1", "P1"])
        self.accept(self.text("TplClientPrefix") + "P1" + self.text("TplHasPersonal"))
        expected.update({"clM1_Margin_Template": [("Clients", "c1, C1, P1"), ("MinMargin", "2")],
                         "clC1_Margin": [("MinMargin", "3")], "clP1_Margin": None})
        self.stored(kept, expected, "the typed values accepted")

    def leave(self, tag):
        """After a fault: the report and a picture kept, the boxes closed
        and the window cancelled, so the walk goes on from the chooser."""
        c, w = self.c, self.w
        w.shoot("typing-%s-fault" % tag)
        if os.path.exists(c.report):
            shutil.copy(c.report, os.path.join(c.shots, "walk-%s-editor-typing-%s.txt" % (self.language, tag)))
        s = c.fresh()
        if s is None or not any(t[1] == w.editing for t in s.tops):
            return
        own = [t for t in s.dialogs() if t[1] in (w.editing, c.texts["chooser"])]
        c.close_dialogs(len(own))
        s = c.fresh()
        if s is not None and any(t[1] == w.editing for t in s.tops):
            w.close("bBtnCancel", "typing-%s-left" % tag)

    def run(self):
        started = time.monotonic()
        editor_records_walk.lay_out(self.w.library_file, {}, RECORDS)
        try:
            self.typed()
            told = "typed, accepted and read back"
        except Fault as fault:
            self.w.fail("editor, typing: %s" % fault)
            self.leave("typed")
            told = "failed"
        print("editor, typing: %s (%.1f s)" % (told, time.monotonic() - started))


def walk(editor):
    """The typing steps in the editor walk's program (an EditorWalk)."""
    TypingWalk(editor).run()
