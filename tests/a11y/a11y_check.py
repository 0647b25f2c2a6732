#!/usr/bin/env python3
"""The stock list as a screen reader and a keyboard user meet it.

Starts the real vantora binary on an X server of its own (Xvfb) with a window manager (openbox)
and a private session bus, with Qt's accessibility bridge always on, and reads the screen through
AT-SPI (pyatspi), the way Orca does: every control named, rows readable, Tab order, the press
action, typing into the search field.

    a11y_check.py --bin build/vantora --seed build/tests/a11y/a11y_seed --data tests/data
        [--lang en zh] [--dump DIR]   (DIR gets the tree of the stock list per language)

Exit code 0 when every check holds, 1 when one fails, 77 (skipped) when a tool is missing.
"""

import argparse
import http.server
import re
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback

SKIP = 77
INNER = "VANTORA_A11Y_INNER"
TOOLS = ["Xvfb", "openbox", "dbus-run-session", "xdotool"]


def log(*parts):
    print(*parts, flush=True)


# ---- set-up: the right interpreter, the tools, a private bus -------------------------------------

def ensure_pyatspi():
    """pyatspi comes from Debian: a Python of another origin earlier on PATH does not have it."""
    try:
        import pyatspi  # noqa: F401
        return
    except ImportError:
        pass
    system = "/usr/bin/python3"
    if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
        os.execv(system, [system] + sys.argv)
    log("SKIP: python3-pyatspi is not installed (scripts/install-deps.sh installs it)")
    sys.exit(SKIP)


def ensure_tools():
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        log("SKIP: missing " + ", ".join(missing) + " (scripts/install-deps.sh installs them)")
        sys.exit(SKIP)


def ensure_private_bus():
    """Runs the rest of the check inside a session bus of its own (and its accessibility bus)."""
    if os.environ.get(INNER) == "1":
        return
    env = dict(os.environ, **{INNER: "1"})
    # Nothing of the desktop this runs from may leak in.
    for k in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY",
              "QT_QPA_PLATFORM", "QT_QUICK_BACKEND"):
        env.pop(k, None)
    code = subprocess.call(["dbus-run-session", "--", sys.executable] + sys.argv, env=env)
    sys.exit(code)


# ---- the world the program runs in -----------------------------------------------------------------

class QuoteServer:
    """Answers every request with one recorded quote reply (GBK bytes), on loopback."""

    def __init__(self, body):
        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.send_response(200)
                self.send_header("Content-Type", "text/plain; charset=GBK")
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Connection", "close")
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    @property
    def url(self):
        return "http://127.0.0.1:%d" % self.server.server_address[1]

    def stop(self):
        self.server.shutdown()


class Display:
    """An X server of our own with a window manager on it."""

    def __init__(self, tmp):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-auth", "/dev/null"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as r:
            while not number.endswith(b"\n"):
                chunk = r.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number.decode().strip()
        os.environ["DISPLAY"] = self.name
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL,
                                   env=dict(os.environ, HOME=tmp,
                                            XDG_CONFIG_HOME=os.path.join(tmp, "xdg-config")))

    def stop(self):
        for p in (self.wm, self.xvfb):
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()


class App:
    """One run of the real program on a fresh copy of the seeded journal."""

    def __init__(self, binary, seed_db, lang, theme, quotes, tmp):
        self.home = tempfile.mkdtemp(prefix="run-%s-" % lang, dir=tmp)
        data = os.path.join(self.home, "data")
        config = os.path.join(self.home, "config")
        os.makedirs(data)
        os.makedirs(config)
        if os.path.exists(seed_db):
            shutil.copy(seed_db, os.path.join(data, "stock_database.sqlite"))
        with open(os.path.join(config, "preferences.ini"), "w") as f:
            f.write("[General]\nlanguageCodeKey=%s\nthemeCodeKey=%s\n" % (lang, theme))
        env = dict(os.environ)
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, "xdg-config"),
            "XDG_DATA_HOME": os.path.join(self.home, "xdg-data"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_RUNTIME_DIR": self.home,
            "VANTORA_DATA_DIR": data,
            "VANTORA_CONFIG_DIR": config,
            "VANTORA_QUOTE_HOST": quotes.url,
            "VANTORA_DIRECTORY_HOST": quotes.url,
            "VANTORA_WINDOW_SIZE": "460x860",
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "TZ": "Asia/Shanghai",
            "LC_ALL": "C.UTF-8",
        })
        self.log = open(os.path.join(self.home, "vantora.log"), "wb")
        self.proc = subprocess.Popen([binary], env=env, stdout=self.log, stderr=subprocess.STDOUT)

    def output(self):
        self.log.flush()
        with open(self.log.name, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(15)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


# ---- reading the screen through AT-SPI ----------------------------------------------------------

def wait_for(what, fn, timeout=30.0, step=0.1):
    """Polls `fn` until it returns something true; its last value (falsy on time-out)."""
    end = time.monotonic() + timeout
    value = None
    while time.monotonic() < end:
        try:
            value = fn()
        except Exception:  # the tree changes under us while the program works
            value = None
        if value:
            return value
        time.sleep(step)
    log("  (gave up waiting for %s)" % what)
    return value


class Screen:
    def __init__(self, pyatspi, pid):
        self.a = pyatspi
        self.pid = pid
        self.app = None

    def find_app(self):
        desktop = self.a.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except Exception:
                continue
        return None

    def attach(self):
        self.app = wait_for("the program on the accessibility bus", self.find_app, 60)
        return self.app is not None

    # --- one object
    @staticmethod
    def name(obj):
        return obj.name or ""

    @staticmethod
    def role(obj):
        return obj.getRoleName()

    def states(self, obj):
        return {s.value_nick for s in obj.getState().getStates()}

    def text(self, obj):
        t = obj.queryText()
        return t.getText(0, -1)

    def description(self, obj):
        return obj.description or ""

    def extents(self, obj):
        e = obj.queryComponent().getExtents(self.a.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)

    def actions(self, obj):
        try:
            act = obj.queryAction()
        except NotImplementedError:
            return []
        return [act.getName(i) for i in range(act.nActions)]

    def press(self, obj):
        act = obj.queryAction()
        for i in range(act.nActions):
            if act.getName(i).lower() in ("press", "click", "toggle"):
                return act.doAction(i)
        return False

    # --- the tree
    def walk(self, obj=None, depth=0, into_rows=True):
        obj = obj or self.app
        yield obj, depth
        if not into_rows and self.role(obj) == "list item":
            return
        for i in range(obj.childCount):
            child = obj.getChildAtIndex(i)
            if child is not None:
                yield from self.walk(child, depth + 1, into_rows)

    def all(self, into_rows=True):
        out = []
        for obj, _ in self.walk(into_rows=into_rows):
            try:
                out.append(obj)
            except Exception:
                pass
        return out

    def focused(self):
        """The object with the keyboard focus: the innermost one that says so (the window's
        content says so too)."""
        found = None
        for obj in self.all(into_rows=False):
            if "focused" in self.states(obj) and self.role(obj) != "layered pane":
                found = obj
        return found

    def find(self, role=None, name=None, showing=True):
        for obj in self.all(into_rows=False):
            if role and self.role(obj) != role:
                continue
            if name is not None and self.name(obj) != name:
                continue
            if showing and "showing" not in self.states(obj):
                continue
            return obj
        return None

    def dump(self):
        lines = []
        for obj, depth in self.walk():
            try:
                st = sorted(self.states(obj) & {"focusable", "focused", "showing", "checked",
                                                 "checkable", "selected", "editable", "enabled",
                                                 "expandable", "expanded"})
                desc = self.description(obj)
                lines.append("%s%s \"%s\"%s [%s] %s" % (
                    "  " * depth, self.role(obj), self.name(obj),
                    " (%s)" % desc if desc else "", ", ".join(st),
                    ",".join(self.actions(obj))))
            except Exception as e:
                lines.append("%s(gone: %s)" % ("  " * depth, e))
        return "\n".join(lines)


def xdo(*args):
    subprocess.run(["xdotool"] + list(args), check=False, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def main():
    ensure_pyatspi()
    ensure_tools()
    ensure_private_bus()
    p = argparse.ArgumentParser()
    p.add_argument("--bin", required=True)
    p.add_argument("--seed", required=True)
    p.add_argument("--data", required=True)
    p.add_argument("--lang", nargs="+", default=["en", "zh"])
    p.add_argument("--theme", default="light")
    p.add_argument("--dump")
    p.add_argument("--explore", action="store_true")
    args = p.parse_args()

    tmp = tempfile.mkdtemp(prefix="vantora-a11y-")
    display = None
    quotes = None
    try:
        seed_db = os.path.join(tmp, "seed.sqlite")
        if args.seed:
            subprocess.run([args.seed, seed_db], check=True)
        with open(os.path.join(args.data, "market",
                               "reply_20261015_sh_sz_cyb_kcb_bj_bjold.gbk"), "rb") as f:
            quotes = QuoteServer(f.read())
        display = Display(tmp)
        import pyatspi
        failures = 0
        for lang in args.lang:
            app = App(args.bin, seed_db, lang, args.theme, quotes, tmp)
            try:
                screen = Screen(pyatspi, app.proc.pid)
                if not screen.attach():
                    log("FAIL: the program never showed up on the accessibility bus")
                    log(app.output())
                    failures += 1
                    continue
                if args.explore:
                    time.sleep(5)
                    snippet = os.environ.get("A11Y_EXPLORE")
                    if snippet:
                        exec(open(snippet).read(), dict(globals(), screen=screen, app=app))
                    else:
                        print(screen.dump())
                    continue
                failures += run_checks(screen, lang, args)
            finally:
                app.stop()
        return 1 if failures else 0
    finally:
        if display:
            display.stop()
        if quotes:
            quotes.stop()
        shutil.rmtree(tmp, ignore_errors=True)


# ---- the checks ----------------------------------------------------------------------------------

# The words a user hears, per language: the same as the tooltips and texts of the screen.
NAMES = {
    "en": {"drawer": "Menu", "trade": "Trade", "messages": "Messages, 4 unread",
           "refresh": "Refresh", "search": "Search", "direction": "Sort direction",
           "filter": "Tag", "manage": "Manage tags", "all": "All", "stocks": "Stock",
           "notes": "Note", "create": "New", "price": "Price", "ascending": "Ascending",
           "descending": "Descending", "sep": ", ", "list": "Stock list",
           "allcheck": "All Check", "back": "Back", "delete": "Delete"},
    "zh": {"drawer": "菜单", "trade": "交易", "messages": "消息，4 条未读", "refresh": "刷新",
           "search": "搜索", "direction": "排序方向", "filter": "标签", "manage": "标签管理",
           "all": "全部", "stocks": "股票", "notes": "笔记", "create": "新建", "price": "价格",
           "ascending": "升序", "descending": "降序", "sep": "，", "list": "股票列表",
           "allcheck": "全选", "back": "返回", "delete": "删除"},
}
# Tags of the seeded journal (the program adds its own in front of them on a first start).
TAGS = ["银行", "新能源"]
# What a user operates, by AT-SPI role.
OPERABLE = {"push button", "toggle button", "check box", "radio button", "page tab", "combo box",
            "text", "entry", "menu item", "check menu item", "radio menu item"}


class Checks:
    def __init__(self, screen, lang, window):
        self.s = screen
        self.lang = lang
        self.n = NAMES[lang]
        self.window = window
        self.failures = 0

    def check(self, ok, what, detail=""):
        log(("  ok    " if ok else "  FAIL  ") + what + ("" if ok else "  -- " + str(detail)))
        if not ok:
            self.failures += 1
        return ok

    # --- keys on the program's window
    def key(self, *keys):
        xdo("windowactivate", "--sync", self.window)
        xdo("key", "--clearmodifiers", "--delay", "60", *keys)

    def type(self, text):
        xdo("windowactivate", "--sync", self.window)
        xdo("type", "--delay", "80", text)

    def focused_name(self):
        obj = self.s.focused()
        return (self.s.role(obj), self.s.name(obj)) if obj else (None, None)

    def wait_focus(self, name=None, role=None, timeout=30):
        def ok():
            r, n = self.focused_name()
            return (name is None or n == name) and (role is None or r == role) and (r, n)
        return wait_for("focus on %s %s" % (role or "", name or ""), ok, timeout)

    def rows(self):
        """The rows on screen (not the focusable stand-in that reads the current row)."""
        return [o for o in self.s.all(into_rows=False)
                if self.s.role(o) == "list item" and "showing" in self.s.states(o)
                and "focusable" not in self.s.states(o)]

    def row_names(self):
        return [self.s.name(o) for o in self.rows()]

    def control(self, name, role=None):
        return wait_for("control %r" % name, lambda: self.s.find(role=role, name=name), 10)

    # --- 1. every operable control named
    def named_controls(self):
        names = {}
        unnamed = []
        for obj in self.s.all(into_rows=False):
            role = self.s.role(obj)
            if role not in OPERABLE or "showing" not in self.s.states(obj):
                continue
            name = self.s.name(obj)
            if not name.strip():
                unnamed.append(role)
            names.setdefault(name, []).append(role)
        self.check(not unnamed, "every operable control on the stock list has a name", unnamed)
        bars = [self.s.name(o) for o in self.s.all(into_rows=False)
                if self.s.role(o) == "scroll bar" and "showing" in self.s.states(o)]
        self.check(bars and all(b == self.n["list"] for b in bars),
                   "the list's scroll bar says what it scrolls", bars)
        n = self.n
        expected = {n["drawer"]: "push button", n["trade"]: "push button",
                    n["messages"]: "push button", n["refresh"]: "push button",
                    n["search"]: "text", n["direction"]: "push button",
                    n["filter"]: "push button", n["manage"]: "push button",
                    n["stocks"]: "page tab", n["notes"]: "page tab", n["create"]: "push button",
                    n["all"]: "page tab", TAGS[0]: "page tab", TAGS[1]: "page tab"}
        for name, role in expected.items():
            self.check(role in names.get(name, []), "%s named %r" % (role, name),
                       names.get(name))
        self.check(self.s.find(role="heading", name=n["stocks"]) is not None,
                   "the title is a heading")
        combos = [k for k, v in names.items() if "combo box" in v]
        self.check(len(combos) == 2, "two named drop-downs", combos)
        stocks = self.s.find(role="page tab", name=n["stocks"])
        self.check(stocks is not None and "checked" in self.s.states(stocks),
                   "the shown bottom tab is checked")
        chips = [o for o in self.s.all(into_rows=False)
                 if self.s.role(o) == "check box" and "showing" in self.s.states(o)]
        self.check(len(chips) >= 2 and all("checked" not in self.s.states(c) for c in chips),
                   "condition chips are check boxes, none checked",
                   [self.s.name(c) for c in chips])
        tabs = [self.s.name(o) for o in self.s.all(into_rows=False)
                if self.s.role(o) == "page tab" and "showing" in self.s.states(o)]
        return [self.s.name(c) for c in chips], [t for t in tabs
                                                 if t not in (n["stocks"], n["notes"])]

    # --- 2. rows read as sentences; only rows on screen are showing
    def readable_rows(self):
        n = self.n
        first = wait_for("the first row with its refreshed price", lambda: next(
            (r for r in self.row_names() if "sh600519" in r and "1309.88" in r), None), 30)
        self.check(first is not None and first.startswith("茅台" + n["sep"] + "sh600519 贵州茅台"),
                   "a row reads alias, code and name", first)
        self.check(first is not None and (n["price"] + " 1309.88") in first,
                   "a row reads its price", first)
        names = self.row_names()
        self.check(len(names) >= 5 and all(re.search(r"s[hz]\d{6}", x) for x in names),
                   "every showing row reads its code", names[:3])
        frame = self.s.extents(self.s.find(role="frame", showing=False) or self.s.app)
        outside = [self.s.name(r) for r in self.rows()
                   if not overlaps(self.s.extents(r), frame)]
        self.check(not outside, "no row outside the window reports showing", outside)

    # --- 3. Tab order, from the search field round the screen and back
    def tab_order(self, chips, tags):
        n = self.n
        self.key("ctrl+f")
        self.check(self.wait_focus(n["search"], "text"), "Ctrl+F puts the focus in the search",
                   self.focused_name())
        seen = []
        for _ in range(40):
            self.key("Tab")
            time.sleep(0.15)
            role, name = self.wait_focus() or (None, None)
            seen.append((role, name))
            if name == n["search"]:
                break
        log("  Tab order: " + " > ".join("%s" % nm for _, nm in seen))
        names = [nm for _, nm in seen]
        rows_at = next((i for i, (r, _) in enumerate(seen) if r == "list item"), -1)
        header = names[:rows_at] if rows_at >= 0 else names
        want_header = [None, n["direction"]] + chips + [n["filter"]] + tags + [n["manage"]]
        self.check(len(header) == len(want_header) and all(
            w is None or w == h for w, h in zip(want_header, header)),
            "Tab goes through the header in reading order", header)
        self.check(rows_at >= 0 and "sh600519" in names[rows_at],
                   "then to the rows, reading the current one", names[rows_at:rows_at + 1])
        tail = names[rows_at + 1:] if rows_at >= 0 else []
        want_tail = [n["stocks"], n["notes"], n["create"], n["drawer"], n["trade"],
                     n["messages"], n["refresh"], None, n["search"]]
        self.check(len(tail) == len(want_tail) and all(
            w is None or w == t for w, t in zip(want_tail, tail)),
            "then the bottom bar, the top bar and back to the search", tail)
        # Shift+Tab walks back.
        self.key("shift+Tab")
        back = self.wait_focus()
        self.check(back and back[0] == "combo box", "Shift+Tab goes back", back)
        self.key("shift+Tab")
        self.check(self.wait_focus(n["refresh"]), "Shift+Tab again", self.focused_name())

    # --- keys in the rows: the focused row reads the current one
    def rows_by_keys(self):
        n = self.n
        self.key("ctrl+f")
        self.wait_focus(n["search"])
        row = None
        for _ in range(20):
            self.key("Tab")
            got = self.wait_focus()
            if got and got[0] == "list item":
                row = got[1]
                break
        self.check(row is not None and "sh600519" in row, "Tab reaches the rows", row)
        self.key("Down")
        second = wait_for("the next row", lambda: self.focused_name()[1] != row
                          and self.focused_name()[1])
        self.check(second and "sz000001" in second, "Down reads the next row", second)
        self.key("End")
        wait_for("the last row", lambda: "sz301027" in (self.focused_name()[1] or ""))
        top = self.s.find(role="list item", name=None, showing=False)
        gone = wait_for("the first rows out of view", lambda: not any(
            "sh600519" in r for r in self.row_names()), 10)
        self.check(gone, "rows scrolled away no longer report showing",
                   [r for r in self.row_names() if "sh600519" in r])
        self.key("Home")
        wait_for("the first row", lambda: "sh600519" in (self.focused_name()[1] or ""))
        # The row menu: its items are named and it closes with Escape.
        self.key("shift+F10")
        items = wait_for("the row menu", lambda: [
            self.s.name(o) for o in self.s.all(into_rows=False)
            if self.s.role(o) == "menu item" and "showing" in self.s.states(o)])
        self.check(items and all(i.strip() for i in items), "the row menu's items are named",
                   items)
        self.key("Escape")
        closed = wait_for("the menu to close", lambda: not [
            o for o in self.s.all(into_rows=False)
            if self.s.role(o) == "menu item" and "showing" in self.s.states(o)])
        self.check(closed, "Escape closes the row menu")

    # --- 4. the press action
    def press_actions(self):
        n = self.n
        buttons = [o for o in self.s.all(into_rows=False)
                   if self.s.role(o) in ("push button", "toggle button", "page tab", "check box",
                                         "radio button") and "showing" in self.s.states(o)]
        lacking = [self.s.name(b) for b in buttons
                   if not any(a.lower() in ("press", "toggle") for a in self.s.actions(b))]
        self.check(not lacking, "every button offers the press action", lacking)

        direction = self.control(n["direction"])
        before = self.s.description(direction) if direction else None
        self.s.press(direction)
        flipped = wait_for("the sort direction to change",
                           lambda: self.s.description(direction) != before)
        self.check(flipped and {before, self.s.description(direction)} ==
                   {n["ascending"], n["descending"]},
                   "press on the sort direction turns it (and says which way)",
                   (before, self.s.description(direction) if direction else None))
        self.s.press(direction)
        wait_for("the direction back", lambda: self.s.description(direction) == before)

        tag = self.control(TAGS[0], "page tab")
        self.s.press(tag)
        only = wait_for("the tag's rows", lambda: [r for r in self.row_names()] if len(
            self.row_names()) == 1 else None)
        self.check(only and "sz000001" in only[0] and "checked" in self.s.states(tag),
                   "press on a tag tab chooses it and shows its stocks", only)
        self.s.press(self.control(n["all"], "page tab"))
        wait_for("all rows", lambda: len(self.row_names()) > 3)

        # The tag pop-up takes the keys and gives them back when Escape closes it.
        self.s.press(self.control(n["filter"]))
        got = self.wait_focus(role="check box")
        self.check(got, "the tag pop-up takes the focus (its first tag)", self.focused_name())
        group = [self.s.role(o) for o in self.s.all(into_rows=False)
                 if self.s.name(o) == n["filter"] and "showing" in self.s.states(o)
                 and self.s.role(o) not in ("push button", "heading", "label")]
        self.check(group, "the tag pop-up is a named group", group)
        self.key("Escape")
        self.check(self.wait_focus(n["filter"], "push button"),
                   "Escape closes it and the focus goes back to its button", self.focused_name())
        self.check(not self.s.find(role="check box", name=TAGS[0]), "the pop-up is gone")
        # A condition chip: pressed, it is checked; pressed again, not.
        chip = next(o for o in self.s.all(into_rows=False) if self.s.role(o) == "check box")
        self.s.press(chip)
        self.check(wait_for("the chip checked", lambda: "checked" in self.s.states(chip)),
                   "press on a condition chip checks it")
        self.s.press(chip)
        self.check(wait_for("the chip unchecked", lambda: "checked" not in self.s.states(chip)),
                   "and again unchecks it")
        wait_for("all rows", lambda: len(self.row_names()) > 3)

    # --- operation mode from the keys: Space chooses rows, its bar is named and reachable
    def operation_mode(self):
        n = self.n
        self.key("ctrl+f")
        self.wait_focus(n["search"])
        for _ in range(20):
            self.key("Tab")
            got = self.wait_focus()
            if got and got[0] == "list item":
                break
        self.key("Home")
        wait_for("the first row", lambda: "sh600519" in (self.focused_name()[1] or ""))
        self.key("space")
        bar = wait_for("the operation bar", lambda: self.s.find(role="push button",
                                                                 name=n["allcheck"]))
        self.check(bar is not None and self.s.find(role="push button", name=n["back"])
                   and self.s.find(role="push button", name=n["delete"]),
                   "Space on a row starts operation mode with named buttons",
                   self.focused_name())
        row = self.s.focused()
        self.check(row is not None and "selected" in self.s.states(row),
                   "the focused row says it is chosen", self.s.states(row) if row else None)
        self.check(not self.s.find(role="page tab", name=n["stocks"]),
                   "the page tabs give way to the operation bar")
        seen = []
        for _ in range(4):
            self.key("Tab")
            got = self.wait_focus()
            seen.append(got[1] if got else None)
        self.check(seen[:3] == [n["allcheck"], n["back"], n["delete"]],
                   "Tab goes from the rows through the operation bar", seen)
        self.s.press(self.s.find(role="push button", name=n["allcheck"]))
        chosen = wait_for("every row chosen", lambda: self.rows() and all(
            "selected" in self.s.states(r) for r in self.rows()))
        self.check(chosen, "press on All Check chooses every row",
                   [self.s.states(r) for r in self.rows()[:2]])
        self.s.press(self.s.find(role="push button", name=n["back"]))
        back = wait_for("the page tabs back", lambda: self.s.find(role="page tab",
                                                                  name=n["stocks"]))
        self.check(back and not self.s.find(role="push button", name=n["allcheck"]),
                   "Back leaves operation mode")

    # --- 5. typing into the search field, read back
    def search_text(self):
        n = self.n
        self.key("ctrl+f")
        field = self.wait_focus(n["search"], "text")
        self.type("600519")
        obj = self.s.find(role="text", name=n["search"])
        text = wait_for("the typed text", lambda: self.s.text(obj) == "600519" and "600519")
        self.check(text == "600519", "the typed search is read back from the field",
                   self.s.text(obj) if obj else None)
        one = wait_for("one row", lambda: len(self.row_names()) == 1 and self.row_names())
        self.check(one and "sh600519" in one[0], "and the rows follow it", self.row_names())
        self.key("Escape")
        wait_for("the search cleared", lambda: self.s.text(obj) == "")


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def run_checks(screen, lang, args):
    window = wait_for("the program's window", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--pid", str(screen.pid)],
        capture_output=True, text=True).stdout.split()[:1])
    if not window:
        log("  FAIL  the program's window never showed")
        return 1
    checks = Checks(screen, lang, window[0])
    log("[%s]" % lang)
    checks.readable_rows()
    chips, tags = checks.named_controls()
    if args.dump:
        os.makedirs(args.dump, exist_ok=True)
        with open(os.path.join(args.dump, "a11y-tree-%s.txt" % lang), "w") as f:
            f.write(screen.dump() + "\n")
    checks.tab_order(chips, tags)
    checks.rows_by_keys()
    checks.press_actions()
    checks.operation_mode()
    checks.search_text()
    return checks.failures


if __name__ == "__main__":
    sys.exit(main())
