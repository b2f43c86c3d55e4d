"""The settings editor in the menu walk, as a person works it: the example
firm library opened through the back office's menu, its buttons whole on
the screen, the wheel turned with the pointer over the middle of the
scroll boxes of three pages until every control of each came into sight,
every node of the option tree visited with the keyboard, on every page every control seen on
the screen and inside its parent (each scroll box wheeled through to its
end; on a screen narrower than the window was laid out for, at both ends
of the bar that moves the pages across); a value behind a scroll box changed, accepted and found
again when the library is opened again; a change cancelled and the stored
bytes found unchanged. A walk that only visits cancels the window after the
nodes and finds the stored bytes unchanged. Both then add a client on the
minimum-assets page through its prompt, type its value into the new row
(the keys must reach the cell the prompt's closing opened), accept and find
the value in the server's file; then empty that cell and leave the window
by Esc twice and by Cancel, each with no box and nothing stored; empty it
once more and press Esc once: the window stays and Accept stores the value
the cell held; and open the library again.
"""
import glob
import hashlib
import os
import re
import time

import editor_records_walk
import editor_typing_walk
import tarvel_screen

# The margin-lending page: its sheet, the scroll box of its values and the
# value behind the box's fold that the walk changes.
CREDIT_SHEET = "tabCreditLag"
CREDIT_BOX = "sBoxCreditLagOptions"
CREDIT_VALUE = "edtMaxSecurityAssetPercent"
# Wheel steps down a scroll box at most (each moves it three lines).
WHEEL_STEPS = 60
# The minimum-client-assets page: its switch, its grid of client codes and
# values (columns of 164 px, rows of 18, 1 px lines, inside the grid's 2 px
# edge) and its Add button; the client the walk adds and the value it types.
ASSETS_SHEET = "tabMinValueClientAssets"
ASSETS_SWITCH = "cBoxCheckMinClientAssets"
ASSETS_GRID = "strGrdMinClientAssets"
ASSETS_ADD = "bBtnMinClientAssetsAdd"
ASSETS_CLIENT, ASSETS_VALUE = "C150", "250"
ASSETS_NOTE = ("a value typed into a new minimum-assets row stored; an emptied cell left by Esc and by Cancel "
               "with nothing stored; one Esc gave an emptied cell its value back, accepted; the library opened again")
# The pages whose scroll boxes a person turns the wheel over with the
# pointer in the box's middle (over its labels, disabled controls and
# closed combo boxes): the node's Russian text and the box; each turn short
# of the box's end moves it, and the turns bring every control of the page
# into sight.
WHEEL_BOXES = [("Настройки маржинального кредитования", "sBoxCreditLagOptions"),
               ('Настройки "плеча"', "sBoxClientMarginOptions"),
               ('По "плечу"', "sBoxTemplateMarginOptions")]
# The templates' leverage box is disabled, its bars with it, while no
# template is selected: a walk that cancels at its end adds one first, as a
# person would to see its settings.
TEMPLATE_BOX = "sBoxTemplateMarginOptions"
TEMPLATE_ADD = "bBtnTemplateAdd"
TEMPLATE_CODE = "WALKT"
# The box around the page control that moves the pages across on a screen
# narrower than the window was laid out for.
PAGES_BOX = "sBoxPages"


def node_rows():
    """(Russian text, English text, sheet) of each node of the option tree,
    from the editor's rows of nodes."""
    here = os.path.dirname(os.path.abspath(__file__))
    for path in glob.glob(os.path.join(here, "../../settings-editor/**/OptionNodes.def"), recursive=True):
        for line in open(path, encoding="utf-8"):
            m = re.match(r'OPTION_NODE\(-?\d+, "(.*?)", "(.*?)", (\w+),', line)
            if m:
                yield m.group(1).replace('\\"', '"'), m.group(2).replace('\\"', '"'), m.group(3)


def node_text(sheet, language):
    """The option tree's first node of the sheet, in the language."""
    return next((r[0 if language == "1049" else 1] for r in node_rows() if r[2] == sheet), None)


def node_of(russian, language):
    """The option tree's node whose Russian text is given, in the language."""
    return next((r[0 if language == "1049" else 1] for r in node_rows() if r[0] == russian), None)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def changed(path, kept, seconds=20):
    """True once the file's digest is no longer kept (the server stored
    it), False when it still is after the bound."""
    end = time.monotonic() + seconds
    while digest(path) == kept and time.monotonic() < end:
        time.sleep(0.02)
    return digest(path) != kept


def number(text):
    try:
        return float((text or "").replace(",", "."))
    except ValueError:
        return None


def stored_value(path):
    """The number the library file holds under MaxSecurityAssetPercent, or
    None."""
    text = open(path, encoding="cp1251", errors="replace").read()
    m = re.search(r"(?mi)^MaxSecurityAssetPercent\s*=\s*(\S+)", text)
    return number(m.group(1)) if m else None


def stored_assets(path):
    """{client code: value text} of the library file's [MinClientAssets]."""
    text = open(path, encoding="cp1251", errors="replace").read()
    m = re.search(r"(?ms)^\[MinClientAssets\]\s*$(.*?)(?=^\[|\Z)", text)
    rows = re.findall(r"(?m)^\s*([^=\s]+)\s*=\s*(\S*)", m.group(1)) if m else []
    return dict(rows)


class EditorWalk:
    def __init__(self, client, command, library, library_file, screen_size, fail, store=True):
        self.client, self.command, self.library = client, command, library
        self.library_file = library_file
        self.width, self.height = screen_size
        self.report = fail
        self.reported = set()
        # The scroll boxes of the page in hand whose horizontal bar does not
        # move (disabled).
        self.greyed = set()
        self.language = client.language
        self.editing = None
        self.pages = 0
        # Whether the value behind a scroll box is changed, stored and
        # found again (else the window is only visited and cancelled).
        self.store = store

    def fail(self, text, key=None):
        # A fault seen again at the next scroll position is told once.
        key = key or text
        if key not in self.reported:
            self.reported.add(key)
            self.report(text)

    def shoot(self, tag):
        self.client.shoot("walk-%s-editor-%s" % (self.language, tag))

    def tree(self, screen):
        return screen.nodes.get((self.editing, "treeOptions"), [])

    def selected(self, screen):
        return next((i for i, n in enumerate(self.tree(screen)) if n[3]), None)

    def off_screen(self, screen, caption):
        """The named controls of the window that reach beyond the screen."""
        out = []
        for (top, name), (_, _, middle, width, height, _) in screen.named.items():
            if top != caption:
                continue
            left, upper = middle[0] - width // 2, middle[1] - height // 2
            if left < 0 or upper < 0 or left + width > self.width or upper + height > self.height:
                out.append((name, "%s at %d,%d %dx%d" % (name, left, upper, width, height)))
        return out

    def faults(self, screen):
        return [f for f in screen.faults if f.startswith('in "%s"' % self.editing)]

    def judge(self, screen, where):
        page = where.split(",")[0]
        for f in self.faults(screen):
            self.fail("editor, %s: %s" % (where, f), (page, f))
        for name, f in self.off_screen(screen, self.editing):
            self.fail("editor, %s: off the screen: %s" % (where, f), (page, name))

    def open(self, tag):
        editing, why = self.client.open_library(self.command[0], self.command[1], self.library)
        if why:
            self.fail("editor, %s: %s" % (tag, why))
            return False
        self.editing = editing
        if self.client.load_errors:
            self.fail("editor, %s: %s loads with faults (picture walk-%s-load-errors-%s)" %
                      (tag, self.library, self.language, self.library))
        return True

    def window_bar(self, screen):
        """The horizontal scroll bar that moves the pages across on a
        narrow screen: the box's around the page control (or the editing
        window's own, of a window cut down to the screen), or None."""
        if screen is None:
            return None
        return screen.scrollbars.get((self.editing, "h")) or screen.boxbars.get((self.editing, PAGES_BOX, "h"))

    def steady(self, read, screen, what):
        """A screen on which read gives what it gave on the answer before:
        a bar's place read just after the pages moved can still change in
        the next answer (what earlier input brought may still be coming),
        and a click aimed by the earlier place misses. None, and a fault
        naming what was read, when no two answers in a row agreed within
        the bound."""
        c = self.client
        last = read(screen) if screen is not None else None
        end = time.monotonic() + tarvel_screen.ANSWER_BOUND
        while time.monotonic() < end:
            shown = c.fresh()
            if shown is None:
                break
            now = read(shown)
            if now == last:
                return shown
            last = now
        self.shoot("unsteady")
        self.fail("editor: %s never read the same in two answers in a row within %d s (last %r)" %
                  (what, tarvel_screen.ANSWER_BOUND, last), ("unsteady", what))
        return None

    def scroll_window(self, to_end):
        """The editing window scrolled to its right end (or back to its
        left) as a person does it: clicks into the bar's trough beside its
        arrow, a page each, until the bar stands at that end. The screen."""
        c = self.client
        screen = c.fresh()
        for _ in range(WHEEL_STEPS):
            screen = self.steady(self.window_bar, screen, "the window's bar")
            if screen is None:
                return c.fresh()
            bar = self.window_bar(screen)
            if bar is None:
                return screen
            left, top, width, height, position, page, maximum = bar
            if (position >= maximum - page + 1) if to_end else (position <= 0):
                return screen
            # The arrows are as wide as the bar is high.
            x = left + width - height - 3 if to_end else left + height + 3
            c.click((x, top + height // 2))
            moved = c.answer(lambda s, p=position: (self.window_bar(s) or bar)[4] != p, "the window's bar clicked")
            if moved is None:
                self.shoot("window-bar-stuck")
                self.fail("editor: the window's bar did not move within %d s of a click at %d of %d" %
                          (tarvel_screen.ANSWER_BOUND, position, maximum), "window bar")
                return c.fresh() or screen
            screen = moved
        return screen

    def scroll_boxes(self, screen):
        return [(name, v) for (top, name), v in screen.named.items() if top == self.editing and v[0] == "TScrollBox"]

    def unseen(self, screen):
        return {name for top, name in screen.unseen if top == self.editing}

    def wheel_through(self, box, where, until=None):
        """Wheels the scroll box down to its end, every position judged, and
        back to its top: the screen, and the names of the window's controls
        that were in sight on the way. With until (a control's name) it
        stops once that one is in sight and stays there."""
        c = self.client
        screen = c.fresh()
        # Over the box's own margin, left of its children (wheel_box turns
        # it over their middle).
        middle, width = box[1][2], box[1][3]
        c.move((middle[0] - width // 2 + 3, middle[1]))
        seen_all = set()
        last, still = None, 0
        for _ in range(WHEEL_STEPS):
            named = {name for top, name in screen.named if top == self.editing}
            seen_all |= named
            if until and (self.editing, until) in screen.named:
                return screen, seen_all
            bar = self.box_bar(screen, box[0], "v")
            if bar is not None and (self.editing, box[0]) not in screen.disabled_boxes:
                # A box with its bar: at the end where the bar says so; a
                # turn that does not move it short of there is a fault. (A
                # disabled box takes no wheel.)
                if bar[4] >= bar[6] - bar[5] + 1:
                    break
                c.wheel(5)
                moved = c.answer(lambda s, p=bar[4]: self.box_position(s, box[0]) != p,
                                 "the wheel over %s" % box[0])
                if moved is None:
                    self.shoot("wheel-through-%s-stuck" % box[0])
                    self.fail("editor, %s: a turn of the wheel over %s did not move its bar from %d of %d within "
                              "%d s" % (where, box[0], bar[4], bar[6], tarvel_screen.ANSWER_BOUND), (box[0], "stuck"))
                    break
                screen = moved
            else:
                # At the end once two steps moved nothing (a report may be
                # written before the step it follows has been drawn).
                state = sorted((n, v[2]) for (t, n), v in screen.named.items() if t == self.editing)
                still = still + 1 if state == last else 0
                if still >= 2:
                    break
                last = state
                c.wheel(5)
                screen = c.fresh() or screen
            self.judge(screen, where + ", scrolled")
        # A box cut down to a narrow screen: across to its right end and
        # wheeled back up there, looking, then back to its left; else back
        # to its top at once.
        def look(s):
            seen_all.update(name for top, name in s.named if top == self.editing)

        # (The pages' own box is moved across by visit_all.)
        if box[0] != PAGES_BOX and self.box_bar(screen, box[0], "h") is not None:
            screen = self.box_across(screen, box[0], where, look, back=False)
            c.move((middle[0] - width // 2 + 3, middle[1]))
            for _ in range(WHEEL_STEPS):
                # (A box with no bar of its own to go up by is at its top.)
                if self.box_bar(screen, box[0], "v") is None or self.at_top(screen, box[0]):
                    break
                state = sorted((n, v[2]) for (t, n), v in screen.named.items() if t == self.editing)
                c.wheel(4)
                moved = c.answer(lambda s, b=state: sorted(
                    (n, v[2]) for (t, n), v in s.named.items() if t == self.editing) != b,
                    "the wheel up over %s" % box[0])
                if moved is None:
                    self.shoot("wheel-up-%s-stuck" % box[0])
                    self.fail("editor, %s: a turn of the wheel up over %s, not at its top, moved nothing within %d s" %
                              (where, box[0], tarvel_screen.ANSWER_BOUND), (box[0], "stuck up"))
                    break
                screen = moved
                look(screen)
            screen = self.box_across(screen, box[0], where, look)
            c.move((middle[0] - width // 2 + 3, middle[1]))
        c.wheel(4, WHEEL_STEPS)
        return c.fresh() or screen, seen_all

    def buttons_in_sight(self, where):
        """Accept and Cancel whole on the screen as the window comes, and
        no scroll bar of the window's own."""
        screen = self.client.fresh()
        if screen is None:
            return
        for name in ("bBtnOK", "bBtnCancel"):
            button = screen.named.get((self.editing, name))
            # The part of the button on the screen: the whole of it (the
            # layout's 100 x 27).
            if button is None or button[3] < 100 or button[4] < 27:
                self.shoot("%s-buttons" % where)
                self.fail("editor, %s: %s not whole in sight (%s)" % (where, name, button and button[2:5]))
        for side in ("h", "v"):
            if (self.editing, side) in screen.scrollbars:
                self.fail("editor, %s: the window scrolls itself (%s bar)" % (where, side))

    def box_bar(self, screen, box, side):
        return screen.boxbars.get((self.editing, box, side)) if screen else None

    def box_position(self, screen, box):
        bar = self.box_bar(screen, box, "v")
        return bar[4] if bar else None

    def at_top(self, screen, box):
        """Whether the box's bar stands at its top (False with no bar)."""
        return self.box_position(screen, box) == 0

    def wheel_box(self, russian, box_name):
        """The page of the node: the wheel turned one notch at a time with
        the pointer over the middle of its scroll box until the box stands
        at its end. Each turn short of the end moves the box, the
        box's bar stands whole on the screen, every control of the page
        comes into sight (those right of the box's view with its
        horizontal bar), and no control changes its value under the
        wheel."""
        c = self.client
        text = node_of(russian, self.language)
        if text is None:
            self.fail("editor: no node \"%s\" in the editor's rows" % russian)
            return
        where = "node \"%s\", the wheel over %s" % (text, box_name)
        screen = self.go_to(text)
        if screen is None:
            self.fail("editor, %s: the node could not be selected" % where)
            return
        if box_name == TEMPLATE_BOX and not self.store:
            screen = self.add_template(where)
            if screen is None:
                return
        box = screen.named.get((self.editing, box_name))
        if box is None:
            self.fail("editor, %s: the box is not in sight" % where)
            return
        unseen, first = self.unseen(screen), screen
        bar = self.box_bar(screen, box_name, "v")
        if unseen and bar is None:
            self.shoot("wheel-%s-no-bar" % box_name)
            self.fail("editor, %s: %d controls out of sight, the box's bar not on the screen" % (where, len(unseen)))
        elif bar is not None and (bar[2] < 15 or bar[0] + bar[2] > self.width):
            self.fail("editor, %s: the box's bar only partly on the screen: %s" % (where, bar[:4]))
        texts = {}
        seen = set()

        def look(s):
            for (top, name), v in s.named.items():
                if top != self.editing:
                    continue
                seen.add(name)
                if v[0] == "ComboBox" and texts.setdefault(name, v[1]) != v[1]:
                    self.fail("editor, %s: %s changed from %r to %r under the wheel" % (where, name, texts[name], v[1]),
                              (where, name))

        look(screen)
        # Where a person puts the pointer: over the middle of the box.
        c.move((box[2][0], box[2][1]))
        turns = 0

        def shown(s):
            # Where the box stands: its bar's position, or (its bar out of
            # sight) where its controls are.
            if self.box_bar(s, box_name, "v") is not None:
                return self.box_position(s, box_name)
            return sorted((n, v[2]) for (t, n), v in s.named.items() if t == self.editing)

        while turns < WHEEL_STEPS:
            bar = self.box_bar(screen, box_name, "v")
            if bar is not None and bar[4] >= bar[6] - bar[5] + 1:
                break
            before = shown(screen)
            c.wheel(5)
            turns += 1
            moved = c.answer(lambda s, b=before: shown(s) != b, "the wheel over %s" % box_name)
            if moved is None:
                # Short of the end its bar gives, the box did not take the
                # wheel. (With its bar out of sight, a fault told above, the
                # turn that moves nothing is the end, and what stays out of
                # sight is told below.)
                if bar is not None:
                    self.shoot("wheel-%s-stuck-%d" % (box_name, turns))
                    self.fail("editor, %s: turn %d moved nothing within %d s, the bar at %d of %d" %
                              (where, turns, tarvel_screen.ANSWER_BOUND, bar[4], bar[6]))
                break
            screen = moved
            look(screen)
            self.judge(screen, where)
        self.shoot("wheel-%s-end" % box_name)
        self.greyed = set()
        if unseen - seen and self.box_bar(screen, box_name, "h") is not None:
            # A box cut down to a narrow screen: moved across to its right
            # end, then wheeled back up, a notch at a time, looking.
            screen = self.box_across(screen, box_name, where, look, back=False)
            # The pointer back over the box's middle (the bar's clicks took
            # it away).
            c.move((box[2][0], box[2][1]))
            for _ in range(turns + 2):
                # (With its bar out of sight the turn that moves nothing is
                # the top.)
                if self.at_top(screen, box_name):
                    break
                bar = self.box_bar(screen, box_name, "v")
                before = shown(screen)
                c.wheel(4)
                moved = c.answer(lambda s, b=before: shown(s) != b, "the wheel up over %s" % box_name)
                if moved is None:
                    if bar is not None:
                        self.shoot("wheel-up-%s-stuck" % box_name)
                        self.fail("editor, %s: a turn of the wheel up moved nothing within %d s, the bar at %d of %d" %
                                  (where, tarvel_screen.ANSWER_BOUND, bar[4], bar[6]))
                    break
                screen = moved
                look(screen)
            screen = self.box_across(screen, box_name, where, look)
        missing = unseen - seen
        self.out_of_sight(where, missing, " after %d turns" % turns, first)
        if not missing:
            print("editor, %s: %d turns to the box's end, the %d controls out of sight at first all seen" %
                  (where, turns, len(unseen)))
        # Back to the box's top for the steps after, the pointer over it.
        c.move((box[2][0], box[2][1]))
        c.wheel(4, WHEEL_STEPS)

    def add_template(self, where):
        """Add on the templates' page, a code typed into the prompt and
        Return: the new template is selected and its settings enabled. The
        screen once it settled, or None."""
        c = self.client
        screen = c.fresh()
        add = screen.named.get((self.editing, TEMPLATE_ADD))
        if add is None:
            self.fail("editor, %s: no button to add a template" % where)
            return None
        before = len(screen.tops)
        c.click(add[2])
        if c.wait_for(lambda s: len(s.tops) > before, 10) is None:
            self.fail("editor, %s: Add brought no prompt for the template" % where)
            return None
        c.type(TEMPLATE_CODE)
        c.key("Return")
        if c.wait_for(lambda s: len(s.tops) == before, 10) is None:
            self.shoot("template-prompt-stayed")
            self.fail("editor, %s: the prompt for the new template stayed after Return" % where)
            return None
        self.shoot("template-added")
        return c.settled(lambda s: (self.editing, TEMPLATE_BOX) in s.named, 10)

    def box_across(self, screen, box_name, where, look, back=True):
        """What lies right of a scroll box's view (a box cut down to a
        narrow screen): its horizontal bar clicked in its trough beside the
        right arrow, a page each, each screen looked at, then back to its
        left end (unless not back). The screen. A box the program holds
        disabled is not clicked (its bar does not move, as at home): its
        name is kept in self.greyed. A bar of an enabled box that does not
        move within the bound of a click is a fault."""
        c = self.client
        for to_end in (True, False) if back else (True,):
            for _ in range(WHEEL_STEPS):
                screen = self.steady(lambda s: self.box_bar(s, box_name, "h"), screen, "the bar of %s" % box_name)
                if screen is None:
                    return c.fresh()
                hbar = self.box_bar(screen, box_name, "h")
                if hbar is None:
                    return screen
                if (self.editing, box_name) in screen.disabled_boxes:
                    self.greyed.add(box_name)
                    return screen
                left, top, width, height, position, page, maximum = hbar
                if (position >= maximum - page + 1) if to_end else (position <= 0):
                    break
                # The arrows are as wide as the bar is high.
                c.click((left + width - height - 3 if to_end else left + height + 3, top + height // 2))
                moved = c.answer(lambda s, p=position: (self.box_bar(s, box_name, "h") or hbar)[4] != p,
                                 "the bar of %s clicked" % box_name)
                if moved is None:
                    self.shoot("across-%s-stuck" % box_name)
                    self.fail("editor, %s: the bar of %s did not move within %d s of a click at %d of %d" %
                              (where, box_name, tarvel_screen.ANSWER_BOUND, position, maximum), (box_name, "stuck"))
                    return c.fresh() or screen
                screen = moved
                if to_end:
                    look(screen)
        return screen

    def out_of_sight(self, where, missing, how, screen):
        """A fault for controls that never came into sight; only a note
        for those that lie in a box the program holds disabled, cut down
        to a narrow screen, whose bar cannot move it across. The screen
        tells the box each lies in."""
        excused = {name for name in missing if screen.unseen_in.get((self.editing, name)) in self.greyed}
        if excused:
            print("editor, %s: %d controls right of the view of the disabled box %s%s" %
                  (where, len(excused), ", ".join(sorted(self.greyed)), how))
        if missing - excused:
            self.fail("editor, %s: out of sight%s: %s" % (where, how, sorted(missing - excused)))

    def wheel_boxes(self):
        for russian, box in WHEEL_BOXES:
            self.wheel_box(russian, box)

    def visit_all(self):
        """Home in the tree, then Down to its last node: each page judged,
        its scroll boxes wheeled through."""
        c = self.client
        screen = c.fresh()
        tree = screen.named.get((self.editing, "treeOptions"))
        if tree is None or not self.tree(screen):
            self.fail("editor: no option tree with nodes")
            return
        nodes = self.tree(screen)
        c.click(tree[2])
        c.key("Home")
        visited = []
        index = 0
        while True:
            # A page may take a while to fill from a large library.
            screen = c.settled(lambda s: self.selected(s) == index, 30)
            if screen is None:
                self.shoot("node-%02d-not-selected" % index)
                shown = c.fresh()
                self.fail("editor: node %d (%s) not selected after the keys (windows: %s)" %
                          (index, nodes[index][4], shown.tops if shown else "?"))
                break
            depth, children, expanded, _, text = self.tree(screen)[index]
            where = "node \"%s\"" % text
            visited.append(text)
            self.judge(screen, where)
            self.shoot("node-%02d" % index)
            # Every control shown but out of sight must come into sight as
            # the page's scroll boxes are wheeled through (the wheel leaves
            # the focus in the tree), and, on a screen narrower than the
            # window, as the window is scrolled to its right end.
            unseen, first = self.unseen(screen), screen
            seen = set()
            had_boxes = False
            self.greyed = set()
            for end in (False, True):
                if end:
                    if self.window_bar(screen) is None:
                        break
                    screen = self.scroll_window(True)
                    self.judge(screen, where + ", window scrolled")
                    self.shoot("node-%02d-right" % index)
                seen |= {name for top, name in screen.named if top == self.editing}
                # A box that reaches beyond the window's right edge is
                # wheeled through at each end of the window, where it
                # stands once the boxes before were wheeled (a wheel over
                # the pages' own box with no bar to go down by moves the
                # pages across: it comes last).
                names = sorted((name for name, _ in self.scroll_boxes(screen)), key=lambda n: n == PAGES_BOX)
                for name in names:
                    had_boxes = True
                    screen = c.fresh() or screen
                    box = screen.named.get((self.editing, name))
                    if box is None:
                        self.fail("editor, %s: the scroll box %s went out of sight as the boxes before it were "
                                  "wheeled" % (where, name), (where, name, "gone"))
                        continue
                    screen, passed = self.wheel_through((name, box), where)
                    seen |= passed
            if self.window_bar(screen) is not None:
                screen = self.scroll_window(False)
            self.out_of_sight(where, unseen - seen, " after wheeling every scroll box through" if had_boxes else "",
                              first)
            if children and not expanded:
                c.key("Right")
                screen = c.settled(lambda s: self.tree(s)[index][2], 5)
                if screen is None:
                    self.fail("editor, %s: Right does not expand it" % where)
                    break
            nodes = self.tree(screen)
            if index + 1 >= len(nodes):
                break
            c.key("Down")
            index += 1
        self.pages = len(visited)
        total = len(self.tree(c.fresh()))
        if len(visited) != total:
            self.fail("editor: %d of the tree's %d nodes visited" % (len(visited), total))

    def go_to(self, text):
        """The node of the text selected with the keys; the screen, or None."""
        c = self.client
        screen = c.fresh()
        if (self.editing, "treeOptions") not in screen.named and self.window_bar(screen) is not None:
            screen = self.scroll_window(False)
        nodes = self.tree(screen)
        target = next((i for i, n in enumerate(nodes) if n[4] == text), None)
        if target is None:
            self.fail("editor: no node \"%s\" in %s" % (text, [n[4] for n in nodes]))
            return None
        c.click(screen.named[(self.editing, "treeOptions")][2])
        c.key("Home")
        for _ in range(target):
            c.key("Down")
        return c.settled(lambda s: self.selected(s) == target, 10)

    def value_behind_box(self, text, value, where):
        """The margin-lending value behind its scroll box's fold brought
        into sight with the wheel: its shown text typed over with value
        (None: left as it is); answers what it showed, or None."""
        c = self.client
        screen = self.go_to(text)
        if screen is None:
            return None
        box = screen.named.get((self.editing, CREDIT_BOX))
        if box is None and self.window_bar(screen) is not None:
            screen = self.scroll_window(True)
            box = screen.named.get((self.editing, CREDIT_BOX))
        if box is None:
            self.fail("editor, %s: no scroll box %s" % (where, CREDIT_BOX))
            return None
        # From the box's top, where the value is below the fold.
        left = box[2][0] - box[3] // 2 + 3
        c.move((left, box[2][1]))
        c.wheel(4, WHEEL_STEPS)
        screen = c.fresh() or screen
        if (self.editing, CREDIT_VALUE) in screen.named:
            self.fail("editor, %s: %s is in sight before the box is scrolled" % (where, CREDIT_VALUE))
        screen, _ = self.wheel_through((CREDIT_BOX, box), where, until=CREDIT_VALUE)
        field = screen.named.get((self.editing, CREDIT_VALUE))
        if field is None:
            self.fail("editor, %s: %s never came into sight" % (where, CREDIT_VALUE))
            return None
        shown = field[1]
        if value is not None:
            # The field's text selected from its start to its end, typed
            # over.
            c.click(field[2])
            c.key("Home")
            c.key("shift+End")
            c.type(value)
            c.key("Tab")
            c.settled(lambda s: s.named.get((self.editing, CREDIT_VALUE), field)[1] == value, 5)
        self.shoot(where.replace(" ", "-"))
        return shown

    def close(self, button, tag):
        """Accept or Cancel; True once the editing window went with no box."""
        c = self.client
        screen = c.fresh()
        if (self.editing, button) not in screen.named and self.window_bar(screen) is not None:
            # Right of what a window cut down to a narrow screen shows.
            screen = self.scroll_window(True)
        # Aimed once two reports show the button in one place: the pages
        # moved across by the last input can still be moving the window's
        # buttons, and a click aimed by the earlier place hits beside them.
        screen = self.steady(lambda s: s.named.get((self.editing, button), (None, None, None))[2], screen,
                             "the place of %s" % button)
        if screen is None:
            return False
        if (self.editing, button) not in screen.named:
            self.shoot(tag + "-no-button")
            self.fail("editor: no %s in sight" % button)
            return False
        c.click(screen.named[(self.editing, button)][2])
        closed = c.wait_for(lambda s: not any(t[1] == self.editing for t in s.tops), 30)
        if closed is None:
            self.shoot(tag + "-not-closed")
            self.fail("editor: the editing window stayed after %s" % button)
            return False
        boxes = [t[1] for t in closed.dialogs() if t[1] != c.texts["chooser"]]
        if boxes:
            self.shoot(tag + "-box")
            self.fail("editor: a box came after %s: %s" % (button, boxes))
            c.close_dialogs(len(closed.dialogs()) - len(boxes))
            return False
        return True

    def close_chooser(self):
        """The chooser's Close once the editing window went; True when no
        box is left."""
        c = self.client
        chooser = c.fresh()
        close = chooser.named.get((c.texts["chooser"], "bBtnCancel")) if chooser else None
        if close is None:
            self.fail("editor: the chooser is not back")
            return False
        c.click(close[2])
        if c.wait_for(lambda s: not s.dialogs(), 10) is None:
            self.fail("editor: the chooser stayed after Close")
            return False
        return True

    def assets_page(self, tag):
        """The library opened and its minimum-assets page shown with its
        switch on; the screen, or None."""
        if not self.open(tag):
            return None
        text = node_text(ASSETS_SHEET, self.language)
        screen = self.go_to(text) if text else None
        if screen is None:
            self.fail("editor, %s: the node of %s not selected" % (tag, ASSETS_SHEET))
            return None
        switch = screen.named.get((self.editing, ASSETS_SWITCH))
        if switch is not None and switch[5] == 0:
            self.client.click(switch[2])
            screen = self.client.settled(lambda s: s.named.get((self.editing, ASSETS_SWITCH), switch)[5] == 1, 5)
        if screen is None or (self.editing, ASSETS_GRID) not in screen.named:
            self.fail("editor, %s: no grid of the minimum client assets" % tag)
            return None
        return screen

    def add_assets_row(self):
        """Add, the client's code typed into the prompt and Return, then the
        value typed into the new row's cell, which the prompt's closing left
        open with the keyboard on it; Accept. The server's file holds the
        value. True when it does."""
        c = self.client
        screen = self.assets_page("assets add")
        if screen is None:
            return False
        before = len(screen.tops)
        c.click(screen.named[(self.editing, ASSETS_ADD)][2])
        prompt = c.wait_for(lambda s: len(s.tops) > before, 10)
        if prompt is None:
            self.fail("editor: Add on the minimum-assets page brought no prompt")
            return False
        c.type(ASSETS_CLIENT)
        c.key("Return")
        if c.wait_for(lambda s: len(s.tops) == before, 10) is None:
            self.shoot("assets-prompt-stayed")
            self.fail("editor: the prompt for the new client stayed after Return")
            return False
        # The keys go where the model put the focus: the value cell.
        c.type(ASSETS_VALUE)
        c.key("Return")
        self.shoot("assets-typed")
        if not self.close("bBtnOK", "assets-accept"):
            return False
        return self.assets_stored("typed %s for the new client %s" % (ASSETS_VALUE, ASSETS_CLIENT))

    def assets_stored(self, what):
        """True once the server's file holds the walk's client's value (the
        chooser stores the library through the server); else a failure
        saying what was done."""
        end = time.monotonic() + 20
        while number(stored_assets(self.library_file).get(ASSETS_CLIENT)) != number(ASSETS_VALUE) and \
                time.monotonic() < end:
            time.sleep(0.02)
        stored = stored_assets(self.library_file)
        if number(stored.get(ASSETS_CLIENT)) != number(ASSETS_VALUE):
            self.fail("editor: %s, the library file holds %r" % (what, stored))
            return False
        return True

    def empty_assets_cell(self, tag):
        """The library opened on the minimum-assets page, the value cell of
        the walk's client opened with a double click and emptied; the
        screen, or None."""
        c = self.client
        screen = self.assets_page("assets " + tag)
        if screen is None:
            return None
        _, _, middle, width, height, _ = screen.named[(self.editing, ASSETS_GRID)]
        left, top = middle[0] - width // 2, middle[1] - height // 2
        # The first data row's value cell (the walk's client is the only row).
        cell = (left + 2 + 165 + 82, top + 2 + 19 + 9)
        c.move((cell[0], cell[1]))
        c.double_click()
        # The keys once the double click opened the cell's editor.
        c.fresh()
        for key in ("End", "shift+Home", "BackSpace"):
            c.key(key)
        self.shoot("assets-emptied-" + tag)
        return screen

    def escape_gives_back(self):
        """The walk's client's value cell emptied, then one Esc: the window
        stays, and Accept closes it with no box (an empty cell would be
        refused) and the server's file still holds the value: the Esc gave
        the cell its value back."""
        c = self.client
        if self.empty_assets_cell("given-back") is None:
            return False
        c.key("Escape")
        # The answer to the Esc: the window as it stands once the key has
        # been handled.
        shown = c.fresh()
        self.shoot("assets-escaped-once")
        if shown is None or not any(t[1] == self.editing for t in shown.tops):
            self.fail("editor: one Esc in an emptied cell closed the editing window")
            return False
        if not self.close("bBtnOK", "assets-given-back"):
            return False
        return self.assets_stored("%s=%s emptied, Esc, Accept" % (ASSETS_CLIENT, ASSETS_VALUE))

    def cancel_bad_cell(self, way):
        """The value cell of the walk's client opened with a double click and
        emptied, then the window left by way ("Escape": Esc twice, the first
        taking the cell's edit back; else a click on Cancel): it closes with
        no box and the stored bytes stay."""
        c = self.client
        screen = self.empty_assets_cell(way.lower())
        if screen is None:
            return False
        kept = digest(self.library_file)
        if way == "Escape":
            c.key("Escape")
            c.key("Escape")
            closed = c.wait_for(lambda s: not any(t[1] == self.editing for t in s.tops), 10)
            if closed is None:
                self.shoot("assets-escape-stayed")
                self.fail("editor: Esc twice on an emptied cell left the editing window open (windows: %s)" %
                          (c.fresh() or screen).tops)
                return False
            boxes = [t[1] for t in closed.dialogs() if t[1] != c.texts["chooser"]]
            if boxes:
                self.fail("editor: a box came after Esc on an emptied cell: %s" % boxes)
                return False
        elif not self.close("bBtnCancel", "assets-cancel"):
            return False
        if digest(self.library_file) != kept:
            self.fail("editor: leaving by %s with an emptied cell changed the stored library" % way)
            return False
        return True

    def min_assets(self):
        """A value typed into a new row is stored; an emptied cell holds
        neither Esc nor Cancel, and the library opens again after each."""
        if not self.add_assets_row():
            return False
        for way in ("Escape", "Cancel"):
            if not self.cancel_bad_cell(way):
                return False
        if not self.escape_gives_back():
            return False
        if not self.open("assets reopen") or not self.close("bBtnCancel", "assets-reopened"):
            return False
        return stored_assets(self.library_file).get(ASSETS_CLIENT) == ASSETS_VALUE

    def run(self):
        kept = self.client.lateness_apart()
        try:
            self.walk()
        finally:
            print("lateness | the settings editor | %s |" % self.client.lateness_joined(kept))

    def walk(self):
        c = self.client
        started = time.monotonic()
        editor_typing_walk.walk(self)
        if not self.open("open"):
            return
        screen = c.fresh()
        self.shoot("window")
        for caption in (self.editing, c.texts["chooser"]):
            for name, f in self.off_screen(screen, caption):
                self.fail("editor: \"%s\" off the screen: %s" % (caption, f))
        self.buttons_in_sight("open")
        self.wheel_boxes()
        self.visit_all()
        if not self.store:
            # Cancelled with nothing changed: the stored bytes stay.
            kept = digest(self.library_file)
            if not self.close("bBtnCancel", "cancel"):
                return
            if digest(self.library_file) != kept:
                self.fail("editor: Cancel changed the stored library")
            assets = self.min_assets()
            self.close_chooser()
            print("editor: %d nodes visited, cancelled, nothing stored; %s (%.0f s)" %
                  (self.pages, ASSETS_NOTE if assets else "the minimum-assets steps failed",
                   time.monotonic() - started))
            return
        credit = node_text(CREDIT_SHEET, self.language)
        if credit is None:
            self.fail("editor: no node of %s in the editor's rows" % CREDIT_SHEET)
            return
        # A value behind the scroll box, changed and accepted, is stored
        # and shown again.
        before = self.value_behind_box(credit, None, "credit before")
        if before is None:
            return
        value = "61.5" if before != "61.5" else "62.5"
        self.value_behind_box(credit, value, "credit changed")
        if not self.close("bBtnOK", "accept"):
            return
        # The chooser stores the library through the server.
        end = time.monotonic() + 20
        while stored_value(self.library_file) != number(value) and time.monotonic() < end:
            time.sleep(0.02)
        if stored_value(self.library_file) != number(value):
            self.fail("editor: the library file holds MaxSecurityAssetPercent=%s, not %s" %
                      (stored_value(self.library_file), value))
        if not self.open("reopen"):
            return
        again = self.value_behind_box(credit, "33", "credit reopened")
        if number(again) != number(value):
            self.fail("editor: opened again, %s shows %r, not %r" % (CREDIT_VALUE, again, value))
        # A change cancelled stores nothing.
        kept = digest(self.library_file)
        if not self.close("bBtnCancel", "cancel"):
            return
        if digest(self.library_file) != kept:
            self.fail("editor: Cancel changed the stored library")
        assets = self.min_assets()
        editor_records_walk.walk(self)
        if not self.close_chooser():
            return
        print("editor: %d nodes visited, %s changed to %s behind its scroll box, accepted, found again; "
              "a cancelled change stored nothing; %s (%.0f s)" %
              (self.pages, CREDIT_VALUE, value, ASSETS_NOTE if assets else "the minimum-assets steps failed",
               time.monotonic() - started))
