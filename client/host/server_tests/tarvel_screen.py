"""The client program on an X server as a person works it, for the scripts
that drive it: its screen report read (the file TARVEL_TEST_REPORT names,
written when the screen changes and when the walk asks for it through the X
server behind its input; see client/host/src/main.cpp), real X input through
the XTEST extension (xdotool finds and focuses windows), the log-on and the
boxes of the start answered, menus chosen, pictures of the screen, File >
Exit.
"""
import ctypes
import ctypes.util
import datetime
import os
import re
import shutil
import subprocess
import time

# The program's own texts a person reads, by language.
TEXTS_BY_LANGUAGE = {
    "1033": {"file": "File", "exit": "Exit", "window": "Window", "close": "Close tab", "connect": "Connect...",
             "disconnect": "Disconnect", "not connected": "Not connected", "connected": "Connected to ",
             "checked": "Database checked", "logon": "Tarvel: log on",
             "export table": "Export table", "export": "Export", "choose file": "Choose file",
             "chooser": "Dealer libraries", "editing": "Editing dealer library settings ",
             "load errors": "Incorrect data in firm %s settings",
             "activity title": "Report on users activities",
             "activity captions": ["Time and day of trading", "User ID", "User", "Organization code",
                                   "Organization name", "Total minutes in day", "Total transactions in day"]},
    "1049": {"file": "Файл", "exit": "Выход", "window": "Окно", "close": "Закрыть вкладку", "connect": "Подключиться...",
             "disconnect": "Отключиться", "not connected": "Нет соединения", "connected": "Соединение с ",
             "checked": "База данных проверена", "logon": "Tarvel: вход",
             "export table": "Экспортировать таблицу", "export": "Экспорт", "choose file": "Выберите файл",
             "chooser": "Библиотеки расчёта лимитов", "editing": "Редактирование настроек дилерской библиотеки ",
             "load errors": "Некорректные данные в настройках фирмы %s",
             "activity title": "Отчет по активности пользователей",
             "activity captions": ["Торговый день", "Идентификатор пользователя", "Пользователь", "Код организации",
                                   "Наименование организации", "Общее количество минут за день",
                                   "Общее количество транзакций за день"]},
}


# An id with its number in an ids header's rows (*Ids.def: ID_MEMBER(int,
# NAME, 42), ID_CONSTANT(...), ID_ENUMERATOR(NAME, 42)) or written in the
# header itself (NAME = 42; or NAME = 42,).
ID_PATTERNS = {"Ids.def": re.compile(r'\bID_(?:MEMBER|CONSTANT|ENUMERATOR)\((?:[\w ]+,\s*)?(\w+),\s*(\d+)\)'),
               "Ids.h": re.compile(r'\b(\w+)\s*=\s*(\d+)\s*[;,]')}


def named_ids(paths):
    """{name: number} of the ids the rows of the .rc.def files may name: the
    constants of the ids headers and their rows in the rows' own folder tree
    (a row names one as Namespace::NAME or Struct::NAME; the last part is
    looked up)."""
    names = {}
    roots = {os.path.dirname(os.path.dirname(os.path.abspath(p))) for p in paths}
    for root in roots:
        for folder, _, files in os.walk(root):
            for f in files:
                pattern = next((p for end, p in ID_PATTERNS.items() if f.endswith(end)), None)
                if pattern:
                    for m in pattern.finditer(open(os.path.join(folder, f)).read()):
                        names.setdefault(m.group(1), m.group(2))
    return names


def parse_menus(paths, menu_ids, language):
    """[(path of popup titles, item text, id)] of the menus of the ids, in the
    language, read from their .rc.def files (ids named by their headers'
    constants are given as their numbers)."""
    names = named_ids(paths)

    def number(token):
        return token if token.isdigit() else names.get(token.split("::")[-1], token)

    items = []
    for path in paths:
        stack = None
        for line in open(path, encoding="utf-8"):
            line = line.strip()
            m = re.match(r'RC_MENU\(([\w:]+), (\d+)\)', line)
            if m:
                stack = [] if (number(m.group(1)) in menu_ids and m.group(2) == language) else None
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
            m = re.match(r'RC_MENUITEM\("(.*)", ([\w:]+), \d+\)', line)
            if m:
                items.append((list(stack), m.group(1).replace("&", ""), number(m.group(2))))
    return items


class Screen:
    def __init__(self, text):
        # The number of the latest ask the report answers (0: none yet).
        self.asked = 0
        self.tops, self.tabs, self.faults, self.bar, self.items = [], [], [], {}, {}
        self.status, self.controls, self.lists, self.rows, self.first = {}, {}, {}, {}, {}
        self.menu_items = []
        # The controls of the plug-ins' form windows by the window's caption
        # and the component name: (class, text, middle, width, height, check
        # state).
        self.named = {}
        # The window caption and name of each control shown but wholly
        # outside what its parents show, and by them the name of the
        # nearest named scroll box it lies in ("" in none); each tree's
        # items by the window's
        # caption and the tree's name: [(depth, has children, expanded,
        # selected, text)] in the tree's order.
        self.unseen = set()
        self.unseen_in = {}
        self.nodes = {}
        # The own scroll bars of a window cut down to the screen, by its
        # caption and "h" or "v": (left, top, width, height, position,
        # page, maximum).
        self.scrollbars = {}
        # The own scroll bars of the named scroll boxes, by the window's
        # caption, the box's name and "h" or "v": the same seven numbers;
        # the window's caption and the name of each such box the program
        # holds disabled (itself or a container it lies in).
        self.boxbars = {}
        self.disabled_boxes = set()
        # The parts of a box without component names (a message box's text
        # and buttons) by its caption: [(class, text, middle, width,
        # height)].
        self.box_parts = {}
        # The string grids of those windows by the caption and the grid's
        # name: (column, row, editor open) of the current cell; and their
        # cells in sight by the caption, the name, column and row: (middle,
        # text). The tabs of their page controls in sight by the caption
        # and the control's name: [(index, current, middle, text)].
        self.grids, self.cells, self.sheet_tabs = {}, {}, {}
        self.active = None
        for line in text.splitlines():
            if line.startswith("asked "):
                self.asked = int(line.split()[1])
            elif line.startswith("top "):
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
                    point = (int(m.group(3)), int(m.group(4)))
                    self.items[(m.group(1), m.group(2))] = (point, m.group(5) == "1")
                    self.menu_items.append((m.group(1), m.group(2), point, m.group(5) == "1"))
            elif line.startswith("status "):
                m = re.match(r'status (\d) "(.*)"$', line)
                if m:
                    self.status[int(m.group(1))] = m.group(2)
            elif line.startswith("control "):
                m = re.match(r'control (-?\d+) (\S+) "(.*)" (-?\d+) (-?\d+) (\d+) (\d+)$', line)
                if m:
                    # (class, text, middle, width, height) by id; a list by
                    # its id among the lists.
                    control = (m.group(2), m.group(3), (int(m.group(4)), int(m.group(5))), int(m.group(6)),
                               int(m.group(7)))
                    if m.group(2) == "MultiList":
                        self.lists.setdefault(m.group(1), control)
                    else:
                        self.controls.setdefault(m.group(1), control)
            elif line.startswith("named "):
                m = re.match(r'named "(.*?)" "(.*?)" (\S+) "(.*)" (-?\d+) (-?\d+) (\d+) (\d+) (\d+)$', line)
                if m:
                    self.named.setdefault((m.group(1), m.group(2)),
                                          (m.group(3), m.group(4), (int(m.group(5)), int(m.group(6))),
                                           int(m.group(7)), int(m.group(8)), int(m.group(9))))
            elif line.startswith("scrollbar "):
                m = re.match(r'scrollbar "(.*?)" ([hv]) ' + " ".join([r"(-?\d+)"] * 7) + "$", line)
                if m:
                    self.scrollbars[(m.group(1), m.group(2))] = tuple(int(m.group(i)) for i in range(3, 10))
            elif line.startswith("boxbar "):
                m = re.match(r'boxbar "(.*?)" "(.*?)" ([hv]) ' + " ".join([r"(-?\d+)"] * 7) + " ([01])$", line)
                if m:
                    self.boxbars[(m.group(1), m.group(2), m.group(3))] = tuple(int(m.group(i)) for i in range(4, 11))
                    if m.group(11) == "0":
                        self.disabled_boxes.add((m.group(1), m.group(2)))
            elif line.startswith("boxpart "):
                m = re.match(r'boxpart "(.*?)" (\S+) "(.*)" (-?\d+) (-?\d+) (\d+) (\d+)$', line)
                if m:
                    self.box_parts.setdefault(m.group(1), []).append(
                        (m.group(2), m.group(3), (int(m.group(4)), int(m.group(5))), int(m.group(6)), int(m.group(7))))
            elif line.startswith("unseen "):
                m = re.match(r'unseen "(.*?)" "(.*?)" (\S+) "(.*)"$', line)
                if m:
                    self.unseen.add((m.group(1), m.group(2)))
                    self.unseen_in[(m.group(1), m.group(2))] = m.group(4)
            elif line.startswith("node "):
                m = re.match(r'node "(.*?)" "(.*?)" (\d+) (\d) (\d) (\d) "(.*)"$', line)
                if m:
                    self.nodes.setdefault((m.group(1), m.group(2)), []).append(
                        (int(m.group(3)), m.group(4) == "1", m.group(5) == "1", m.group(6) == "1", m.group(7)))
            elif line.startswith("grid "):
                m = re.match(r'grid "(.*?)" "(.*?)" (\d+) (\d+) ([01])$', line)
                if m:
                    self.grids[(m.group(1), m.group(2))] = (int(m.group(3)), int(m.group(4)), m.group(5) == "1")
            elif line.startswith("cell "):
                m = re.match(r'cell "(.*?)" "(.*?)" (\d+) (\d+) (-?\d+) (-?\d+) "(.*)"$', line)
                if m:
                    self.cells[(m.group(1), m.group(2), int(m.group(3)), int(m.group(4)))] = (
                        (int(m.group(5)), int(m.group(6))), m.group(7))
            elif line.startswith("sheettab "):
                m = re.match(r'sheettab "(.*?)" "(.*?)" (\d+) ([01]) (-?\d+) (-?\d+) "(.*)"$', line)
                if m:
                    self.sheet_tabs.setdefault((m.group(1), m.group(2)), []).append(
                        (int(m.group(3)), m.group(4) == "1", (int(m.group(5)), int(m.group(6))), m.group(7)))
            elif line.startswith("row "):
                m = re.match(r'row (-?\d+) "(.*)"$', line)
                if m:
                    self.rows.setdefault(m.group(1), []).append(m.group(2))
            elif line.startswith("first "):
                m = re.match(r'first (-?\d+) (-?\d+) (-?\d+)$', line)
                if m:
                    self.first[m.group(1)] = (int(m.group(2)), int(m.group(3)))

    def dialogs(self):
        return [t for t in self.tops if t[0] != "AfxFrameOrView140s"]

    def has_row(self, list_id, text):
        return any(text in row for row in self.rows.get(list_id, []))


# The longest a change that a person's input brings (a click, a key, a
# wheel turn) may take to show in the program's screen report before the
# walks call it lost. The program answers an ask once the input sent before
# it has been handled; on a 15-core machine with a load average of 15 (the
# three walks side by side beside other builds), the latest answer any walk
# waited for came 0.03 s after its input in the release build; the bound
# leaves a machine hundreds of times slower room. It is no timing of the
# program: only a wait for an answer that never comes ends there.
ANSWER_BOUND = 15
# How often a click on a menu's title is given that opened no menu within
# the bound (each further try is told in the output).
MENU_TRIES = 5


class XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessage), ("pad", ctypes.c_long * 24)]


class XDisplay:
    """The walk's own connection to the program's X display: a person's
    input through the XTEST extension (the pointer moved, buttons and the
    wheel, keys), and asks for a screen report, a client message
    (SCREEN_REPORT_ASK, the ask's number) to the root window. On one
    connection the X server takes the requests in order, so an ask reaches
    the program behind every event of the input sent before it."""

    CLIENT_MESSAGE = 33
    PROPERTY_CHANGE_MASK = 1 << 22
    MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}

    def __init__(self, display):
        x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        t = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        for f, res, args in [("XOpenDisplay", ctypes.c_void_p, [ctypes.c_char_p]),
                             ("XDefaultRootWindow", ctypes.c_ulong, [ctypes.c_void_p]),
                             ("XInternAtom", ctypes.c_ulong, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]),
                             ("XSendEvent", ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                                           ctypes.POINTER(XEvent)]),
                             ("XFlush", ctypes.c_int, [ctypes.c_void_p]),
                             ("XSync", ctypes.c_int, [ctypes.c_void_p, ctypes.c_int]),
                             ("XStringToKeysym", ctypes.c_ulong, [ctypes.c_char_p]),
                             ("XKeysymToKeycode", ctypes.c_ubyte, [ctypes.c_void_p, ctypes.c_ulong]),
                             ("XKeycodeToKeysym", ctypes.c_ulong, [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int])]:
            getattr(x, f).restype, getattr(x, f).argtypes = res, args
        for f, args in [("XTestFakeMotionEvent", [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                  ctypes.c_ulong]),
                        ("XTestFakeButtonEvent", [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]),
                        ("XTestFakeKeyEvent", [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong])]:
            getattr(t, f).restype, getattr(t, f).argtypes = ctypes.c_int, args
        self.x, self.t = x, t
        self.display = x.XOpenDisplay(display.encode())
        if not self.display:
            raise SystemExit("FAIL: the walk cannot open the X display %s" % display)
        self.root = x.XDefaultRootWindow(self.display)
        self.atom = x.XInternAtom(self.display, b"SCREEN_REPORT_ASK", 0)
        self.number = 0

    def ask(self):
        """A new ask sent; its number."""
        self.number += 1
        event = XEvent()
        event.xclient.type = self.CLIENT_MESSAGE
        event.xclient.window = self.root
        event.xclient.message_type = self.atom
        event.xclient.format = 32
        event.xclient.data[0] = self.number
        self.x.XSendEvent(self.display, self.root, 0, self.PROPERTY_CHANGE_MASK, ctypes.byref(event))
        self.x.XFlush(self.display)
        return self.number

    def done(self):
        # Taken by the X server (the pointer stands where it was sent) before
        # a program of another connection (xdotool) asks about it.
        self.x.XSync(self.display, 0)

    def move(self, point):
        self.t.XTestFakeMotionEvent(self.display, -1, point[0], point[1], 0)
        self.done()

    def buttons(self, button, times=1):
        for _ in range(times):
            self.t.XTestFakeButtonEvent(self.display, button, 1, 0)
            self.t.XTestFakeButtonEvent(self.display, button, 0, 0)
        self.done()

    def keycode(self, keysym, what):
        code = self.x.XKeysymToKeycode(self.display, keysym)
        if code == 0:
            raise SystemExit("FAIL: the X display's keyboard has no key for %r" % what)
        return code

    def key(self, combination):
        """A key by its name, with its modifiers before it: "Return",
        "ctrl+a", "shift+End"."""
        *modifiers, name = combination.split("+")
        codes = []
        for part in [self.MODIFIERS[m] for m in modifiers] + [name]:
            keysym = self.x.XStringToKeysym(part.encode())
            if keysym == 0:
                raise SystemExit("FAIL: no key named %r" % part)
            codes.append(self.keycode(keysym, part))
        for code in codes:
            self.t.XTestFakeKeyEvent(self.display, code, 1, 0)
        for code in reversed(codes):
            self.t.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.done()

    def type(self, text):
        """The characters typed (printable ASCII: their keysyms are their
        codes), with Shift where the key gives the character shifted."""
        shift = self.keycode(self.x.XStringToKeysym(b"Shift_L"), "Shift_L")
        for ch in text:
            keysym = ord(ch)
            if not 0x20 <= keysym < 0x7F:
                raise SystemExit("FAIL: the walk types ASCII only, not %r" % ch)
            code = self.keycode(keysym, ch)
            shifted = self.x.XKeycodeToKeysym(self.display, code, 0) != keysym
            if shifted:
                self.t.XTestFakeKeyEvent(self.display, shift, 1, 0)
            self.t.XTestFakeKeyEvent(self.display, code, 1, 0)
            self.t.XTestFakeKeyEvent(self.display, code, 0, 0)
            if shifted:
                self.t.XTestFakeKeyEvent(self.display, shift, 0, 0)
        self.done()


def now_text():
    return datetime.datetime.now().strftime("%H:%M:%S.%f")[:-3]


class Client:
    """One client program in a folder of its own on an X display."""

    def __init__(self, name, folder, display, password, language, shots, plugin_titles):
        self.name, self.folder, self.display, self.password = name, folder, display, password
        # The program's language, the folder of the pictures and the titles
        # of the plug-ins' menus whose presence on the bar means ready.
        self.language, self.shots, self.plugin_titles = language, shots, plugin_titles
        self.texts = TEXTS_BY_LANGUAGE[language]
        self.report = os.path.join(folder, "screen.txt")
        self.log = os.path.join(folder, "tarvel.log")
        self.env = dict(os.environ, TARVEL_TEST_REPORT=self.report, DISPLAY=display)
        self.program = None
        self.xd = None
        self.logons = []
        self.load_errors = False
        # The latest answer to input seen: its seconds and what it was.
        self.worst_answer = (0.0, "none")

    def start(self):
        if os.path.exists(self.report):
            os.remove(self.report)
        if self.xd is None:
            self.xd = XDisplay(self.display)
        self.started = time.monotonic()
        self.program = subprocess.Popen([os.path.join(self.folder, "tarvel")], env=self.env,
                                        stdout=open(self.log, "a"), stderr=subprocess.STDOUT)

    def running(self):
        return self.program is not None and self.program.poll() is None

    def read(self):
        try:
            with open(self.report, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except FileNotFoundError:
            return None
        return Screen(text) if text.endswith("end\n") else None

    def written(self):
        """The report's first line, which tells one writing from the next
        (the count of writings is in it; the file is renamed into place
        whole), or None before the first."""
        try:
            with open(self.report, encoding="utf-8", errors="replace") as f:
                return f.readline()
        except FileNotFoundError:
            return None

    def wait_for(self, condition, seconds):
        """An ask sent now; the first report that answers it (or a later
        one: the program writes the report again whenever the screen
        changes) and meets the condition, or None after the bound or once
        the program ended."""
        # The program hears asks once it writes its report: an ask sent
        # before would reach nobody.
        number = self.xd.ask() if self.written() is not None else None
        end = time.monotonic() + seconds
        seen = None
        while self.running():
            written = self.written()
            if number is None and written is not None:
                number = self.xd.ask()
            if number is not None and written != seen:
                seen = written
                screen = self.read()
                if screen is not None and screen.asked >= number and condition(screen):
                    return screen
            if time.monotonic() >= end:
                return None
            # Only how often the file is looked at: the answer is the
            # program's.
            time.sleep(0.005)
        return None

    def answer(self, condition, what, seconds=ANSWER_BOUND):
        """The first screen that meets the condition after an input just
        sent (what it answers, for the lateness told), or None when none
        came within the bound. The latest answer is kept."""
        sent = time.monotonic()
        screen = self.wait_for(condition, seconds)
        if screen is not None and time.monotonic() - sent > self.worst_answer[0]:
            self.worst_answer = (time.monotonic() - sent, what)
        return screen

    def lateness_apart(self):
        """The latest answer kept so far, and a fresh count begun for a
        walk of its own (lateness_joined ends it)."""
        kept, self.worst_answer = self.worst_answer, (0.0, "none")
        return kept

    def lateness_joined(self, kept):
        """The walk's own latest answer told, and kept with the ones before."""
        told = self.lateness()
        self.worst_answer = max(self.worst_answer, kept)
        return told

    def lateness(self):
        """The latest answer to input seen, as the output tells it."""
        return "the latest answer to input %.2f s (%s), the bound %d s" % (self.worst_answer[0], self.worst_answer[1],
                                                                          ANSWER_BOUND)

    def fresh(self, seconds=ANSWER_BOUND):
        """The report that answers an ask sent now: the screen once the
        input sent before has been handled; None when the program gave no
        answer within the bound (it stopped or hangs)."""
        return self.answer(lambda s: True, "an ask", seconds)

    def xdo(self, *args):
        subprocess.run(["xdotool", *args], check=False, env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def move(self, point):
        """The pointer to the point (the X server has moved it on return)."""
        self.xd.move(point)

    def click(self, point, button="1"):
        self.move(point)
        self.xd.buttons(int(button))

    def wheel(self, button, times=1):
        """The wheel turned where the pointer stands: a notch down (button
        5) or up (4) each time."""
        self.xd.buttons(int(button), times)

    def double_click(self):
        self.xd.buttons(1, 2)

    def key(self, combination):
        self.xd.key(combination)

    def type(self, text):
        self.xd.type(text)

    def find_window(self, title, seconds):
        """True once a visible X window of the title is there (a window of
        the presenter's own, the save dialog, is none of the report's); it
        gets the focus."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(title)],
                                   env=self.env, capture_output=True, text=True).stdout.split()
            if found:
                self.xdo("windowfocus", "--sync", found[-1])
                return True
            time.sleep(0.02)
        return False

    def focus_on(self, title, seconds=ANSWER_BOUND):
        """True once the X server's input focus is in the window of the
        title (the keys typed then go to it), within the bound."""
        end = time.monotonic() + seconds
        while time.monotonic() < end and self.running():
            windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(title)],
                                     env=self.env, capture_output=True, text=True).stdout.split()
            focused = subprocess.run(["xdotool", "getwindowfocus"], env=self.env, capture_output=True,
                                     text=True).stdout.strip()
            if focused and focused in windows:
                return True
            time.sleep(0.02)
        return False

    def shoot(self, name):
        subprocess.run(["import", "-window", "root", os.path.join(self.shots, name + ".png")], check=False, env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def open_menu(self, title, item):
        """The menu bar's popup of the title opened with a click on the
        title, any menu closed first; a click that opened no menu within
        the bound is given again, at most MENU_TRIES times, each try beyond
        the first told. The screen that shows the item in the open menu,
        or None and why not."""
        key = (title, item)
        for attempt in range(1, MENU_TRIES + 1):
            self.key("Escape")
            screen = self.answer(lambda s: title in s.bar and not s.items, "the menus closed")
            if screen is None:
                return None, "no menu title %s with every menu closed" % title
            self.click(screen.bar[title])
            screen = self.answer(lambda s: key in s.items, "the %s menu opened" % title)
            if screen is not None:
                if attempt > 1:
                    print("menu %s (%s): open at try %d of its title" % (title, self.name, attempt))
                return screen, ""
            print("menu %s (%s): try %d of its title opened no menu within %d s" % (title, self.name, attempt,
                                                                                    ANSWER_BOUND))
        return None, "no menu item %s after %d clicks on %s" % (item, MENU_TRIES, title)

    def choose(self, path, text):
        """Opens the menu bar's popup and its sub-popups and clicks the item.
        Returns '' or why it could not."""
        chain = path + [text]
        screen, why = self.open_menu(path[0], chain[1])
        if screen is None:
            return why
        for menu, title in zip(chain, chain[1:]):
            key = (menu, title)
            screen = self.answer(lambda s: key in s.items, "the %s menu opened" % menu)
            if screen is None:
                return "no menu item " + title
            point, enabled = screen.items[key]
            if not enabled:
                for _ in range(3):
                    self.key("Escape")
                return "greyed"
            self.click(point)
        return ""

    def settled(self, condition, seconds=20, state=lambda s: (s.tops, s.named)):
        """The screen once it met the condition and the answer to the next
        ask showed the same state (by default its windows and named
        controls: what the program still did after the first answer, a page
        filling from a large library, shows in the second); None when no two
        answers in a row agreed within the bound."""
        last = None
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            shown = self.wait_for(condition, end - time.monotonic())
            if shown is None:
                return None
            text = state(shown)
            if text == last:
                return shown
            last = text
        return None

    def open_library(self, path, text, library):
        """The back office's libraries command (menu path and item text),
        the chooser's first library clicked on and opened for editing: the
        editing window's caption once it settled, and None; or None and why
        not."""
        chooser = self.texts["chooser"]
        if not any(t[1] == chooser for t in (self.fresh() or Screen("")).tops):
            why = self.choose(path, text)
            if why:
                return None, "%s: %s" % (text, why)
        shown = self.wait_for(lambda s: (chooser, "listDealers") in s.named and (chooser, "bBtnOK") in s.named, 60)
        if shown is None:
            return None, "no library chooser after %s" % text
        _, _, middle, width, height, _ = shown.named[(chooser, "listDealers")]
        self.click((middle[0] - width // 2 + 20, middle[1] - height // 2 + 8))
        self.click(shown.named[(chooser, "bBtnOK")][2])
        editing = self.texts["editing"] + library
        errors = self.texts["load errors"] % library
        # The editing window by its option tree: on a narrow screen its
        # buttons lie right of what the window cut down to the screen shows.
        shown = self.wait_for(lambda s: (editing, "treeOptions") in s.named or any(t[1] == errors for t in s.tops), 60)
        # The window of the faults the reader found in the file: a picture
        # of it, and OK opens the library as it could be read.
        self.load_errors = shown is not None and any(t[1] == errors for t in shown.tops)
        if self.load_errors:
            shown = self.settled(lambda s: any(t[1] == errors for t in s.tops))
            self.shoot("walk-%s-load-errors-%s" % (self.language, library))
            shutil.copy(self.report, os.path.join(self.shots, "walk-%s-load-errors.txt" % self.language))
            if shown is not None and (errors, "bBtnClose") in shown.named:
                self.click(shown.named[(errors, "bBtnClose")][2])
            else:
                self.key("Return")
            shown = self.wait_for(lambda s: (editing, "treeOptions") in s.named, 60)
        if shown is None:
            shown = self.fresh()
            self.shoot("walk-%s-editor-not-found" % self.language)
            return None, "no editing window \"%s\" (windows: %s)" % (editing, shown.tops if shown else "?")
        # The window fills its pages as it comes up.
        if self.settled(lambda s: (editing, "treeOptions") in s.named) is None:
            return None, "the editing window did not settle"
        return editing, None

    def close_dialogs(self, baseline_count):
        """Closes every dialog above the baseline with Escape, then Return;
        False if one stays."""
        for attempt, key in enumerate(["Escape", "Escape", "Return", "Escape", "Return"]):
            screen = self.fresh()
            if screen is None or len(screen.dialogs()) <= baseline_count:
                return True
            above = screen.dialogs()[baseline_count:]
            if attempt > 0 and len(above) > 1:
                # Two boxes came at once and the keys went to the one the
                # other holds disabled: each later try gives the focus to
                # another of them first.
                target = above[attempt % len(above)][1]
                self.xdo("search", "--name", "^%s$" % re.escape(target), "windowfocus", "--sync")
            elif attempt > 0:
                # A busy machine may leave the focus where it was when the
                # box came: a later try gives it to the box first.
                self.xdo("search", "--name", "^%s$" % re.escape(above[-1][1]), "windowfocus")
            self.key(key)
            # The answer to the key tells whether it closed the box.
            screen = self.fresh()
            if screen is not None and len(screen.dialogs()) <= baseline_count:
                return True
        screen = self.fresh()
        return screen is not None and len(screen.dialogs()) <= baseline_count

    def close_tab(self, count):
        if self.choose([self.texts["window"]], self.texts["close"]):
            return False
        return self.wait_for(lambda s: len(s.tabs) < count, 10) is not None

    def log_on(self, what, tag):
        """The log-on dialog (at start or from File > Connect...): the
        password typed, Return; the boxes the plug-ins' start shows answered
        as they come (a picture of each); done when every plug-in's menu is
        on the bar and the status line says connected. Notes the seconds
        from the start (or the command) to the dialog and from Return to the
        program ready. None, or why it failed."""
        asked = time.monotonic()

        def dialog(s):
            return next((t[1] for t in s.tops if t[0] == "#32770" and t[1].startswith("Tarvel:")), None)

        screen = self.wait_for(dialog, 60)
        if screen is None:
            return "no log-on dialog"
        shown = time.monotonic()
        if not self.focus_on(dialog(screen)):
            return "the log-on dialog \"%s\" never got the keyboard" % dialog(screen)
        self.type(self.password)
        self.key("Return")
        entered = time.monotonic()
        entered_at = now_text()
        boxes = []
        deadline = entered + 90
        ready = None
        settled = False

        def ready_now(s):
            # Ready as a person sees it: every plug-in's menu on the bar and
            # the status line connected (a notice may stand over it).
            return self.plugin_titles <= set(s.bar) and s.status.get(0, "").startswith(self.texts["connected"])

        def others(s):
            return [d for d in s.dialogs() if not d[1].startswith("Tarvel:")]

        while not settled and time.monotonic() < deadline and self.running():
            screen = self.wait_for(lambda s: others(s) or (ready_now(s) if ready is None else not s.dialogs()),
                                   deadline - time.monotonic())
            if screen is None:
                break
            if ready is None and ready_now(screen):
                ready = time.monotonic()
            if others(screen):
                boxes.append(others(screen)[0][1])
                self.shoot("walk-%s-%s-%d" % (self.language, tag, len(boxes)))
                self.close_dialogs(len(screen.dialogs()) - len(others(screen)))
                continue
            settled = ready is not None and len(screen.dialogs()) == 0
        if not settled:
            return "no main window with the plug-ins' menus after the log-on (boxes: %s)" % (boxes or "none")
        self.logons.append((what, shown - asked, ready - entered, entered_at, now_text()))
        print("log-on %s %s: the dialog %.1f s after %s, ready %.1f s after Return (%s to %s); boxes: %s" %
              (self.name, what, shown - asked, "the start" if what == "start" else "the command", ready - entered,
               entered_at, now_text(), ", ".join(boxes) or "none"))
        self.startup_boxes = boxes
        return None

    def answer_startup_boxes(self, tag):
        """The boxes of the back office's start (the notice of expiring
        authorizations, the changed administrators), answered as they come;
        done when none came for three seconds. (They come with the server's
        answers to reports the start asks for, and nothing the program shows
        tells how many of those are still to come.)"""
        startup = []
        # Bounded: a box that keeps coming back is the caller's failure to
        # report, not a wait without end.
        give_up = time.monotonic() + 120
        while time.monotonic() < give_up:
            screen = self.wait_for(lambda s: s.dialogs(), 3)
            if screen is None:
                break
            startup.append(screen.dialogs()[0][1])
            self.shoot("walk-%s-%s-%d" % (self.language, tag, len(startup)))
            self.close_dialogs(0)
        return startup

    def exit(self):
        """File > Exit: Exit clicked once its menu is seen open; the
        program must end then. '' when it ended with 0, else why not."""
        screen, why = self.open_menu(self.texts["file"], self.texts["exit"])
        if screen is None:
            return "File > Exit: " + why
        point, enabled = screen.items[(self.texts["file"], self.texts["exit"])]
        if not enabled:
            self.key("Escape")
            return "File > Exit: Exit is greyed"
        self.click(point)
        try:
            code = self.program.wait(30)
            return "" if code == 0 else "File > Exit: the program ended with %d" % code
        except subprocess.TimeoutExpired:
            return "File > Exit: the program did not end after Exit was clicked in its open menu"

    def stop(self):
        if self.running():
            self.program.kill()
            self.program.wait()
