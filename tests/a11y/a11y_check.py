#!/usr/bin/env python3
"""The stock list and the stock editor as a screen reader and a keyboard user meet them.

Starts the real vantora binary on an X server of its own (Xvfb) with a window manager (openbox)
and a private session bus, with Qt's accessibility bridge always on, and reads the screen through
AT-SPI (pyatspi), the way Orca does: every control named, rows readable, Tab order, the press
action, typing into the search field; in the editor the code field, the trade cards and the
trade dialog, the card menus and the question about unsaved changes.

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
    # One bus per language: a second program on a bus whose first program has quit does not
    # always reach the accessibility registry.
    langs = ["en", "zh"]
    if "--lang" in sys.argv:
        i = sys.argv.index("--lang") + 1
        langs = []
        while i < len(sys.argv) and not sys.argv[i].startswith("--"):
            langs.append(sys.argv[i])
            i += 1
    codes = []
    for lang in langs:
        # The accessibility bus's socket goes under the runtime folder: one of its own, so that
        # two checks at the same time never share a bus.
        runtime = tempfile.mkdtemp(prefix="vantora-a11y-run-")
        try:
            codes.append(subprocess.call(["dbus-run-session", "--", sys.executable] + sys.argv
                                         + ["--lang", lang],
                                         env=dict(env, XDG_RUNTIME_DIR=runtime)))
        finally:
            shutil.rmtree(runtime, ignore_errors=True)
    failed = [c for c in codes if c not in (0, SKIP)]
    sys.exit(failed[0] if failed else (SKIP if codes and all(c == SKIP for c in codes) else 0))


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

    # An object can go away while it is read (a dialog closing, a row handed to another stock):
    # one that no longer answers has no role and no states, as it is no longer on screen.
    @staticmethod
    def role(obj):
        try:
            return obj.getRoleName()
        except Exception:
            return ""

    def states(self, obj):
        try:
            return {s.value_nick for s in obj.getState().getStates()}
        except Exception:
            return set()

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
        try:
            leaf = not into_rows and obj.getRoleName() == "list item"
            count = 0 if leaf else obj.childCount
        except Exception:
            return  # gone while the tree was read
        yield obj, depth
        for i in range(count):
            try:
                child = obj.getChildAtIndex(i)
            except Exception:
                continue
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
# The stock editor's words, per language.
EDITOR_NAMES = {
    "en": {"code": "Enter the stock code", "title": "Stock", "save": "Save", "done": "Done",
           "clear": "Clear", "reload": "Refresh", "links": "Select related links",
           "alias": "Edit Alias", "buy": "Buy", "sale": "Sell", "reason": "Reason",
           "tosave": "Save holding record to trade list", "cost": "Holding cost price",
           "heldshares": "Holding shares",
           "remarks": "Remarks", "event": "Event Record", "trades": "Trade", "list": "List",
           "add": "Add", "note": "Note", "modify": "Modify", "holding": "Holding",
           "collect": "Collect", "open": "Open", "closing": "Close", "plan": "Plan",
           "price": "Price", "shares": "Shares", "cancel": "Cancel", "sure": "Sure",
           "tradedate": "Trade Date", "nosave": "NoSave", "ask": "Do you want to save the changes?",
           "edit": "Edit", "copycode": "Copy code", "stoploss": "Stop Loss",
           "takeprofit": "Take Profit"},
    "zh": {"code": "请输入股票代码", "title": "股票", "save": "保存", "done": "完成",
           "clear": "清空", "reload": "刷新", "links": "选择关联链接", "alias": "编辑别名",
           "buy": "买", "sale": "卖", "reason": "理由", "tosave": "将持有记录存入交易列表",
           "cost": "持有成本价", "heldshares": "持有股数", "remarks": "备注", "event": "事件记录",
           "trades": "交易",
           "list": "列表", "add": "新增", "note": "笔记", "modify": "修改", "holding": "持有",
           "collect": "收藏", "open": "开仓", "closing": "平仓", "plan": "计划", "price": "价格",
           "shares": "股数", "cancel": "取消", "sure": "确定", "tradedate": "交易日期",
           "nosave": "不保存", "ask": "是否保存更改?", "edit": "编辑", "copycode": "复制代码",
           "stoploss": "止损", "takeprofit": "止盈"},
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

    # From the search field, Tab to the rows; the focused row's name (None if never reached).
    def tab_to_rows(self):
        self.key("ctrl+f")
        self.wait_focus(self.n["search"])
        for _ in range(20):
            self.key("Tab")
            got = self.wait_focus()
            if got and got[0] == "list item":
                return got[1]
        return None

    # --- keys in the rows: the focused row reads the current one
    def rows_by_keys(self):
        n = self.n
        row = self.tab_to_rows()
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
        self.tab_to_rows()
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


    # ==== the stock editor ========================================================================

    def showing(self, *roles):
        return [o for o in self.s.all(into_rows=False)
                if self.s.role(o) in roles and "showing" in self.s.states(o)]

    def editor_named(self, where):
        """Every operable control showing is named; scroll bars say what they scroll."""
        unnamed = [self.s.role(o) for o in self.showing(*OPERABLE) if not self.s.name(o).strip()]
        self.check(not unnamed, "every operable control of %s has a name" % where, unnamed)
        bars = [self.s.name(o) for o in self.showing("scroll bar")]
        self.check(bars and all(b.strip() for b in bars),
                   "the scroll bars of %s say what they scroll" % where, bars)
        lacking = [self.s.name(b) for b in self.showing("push button", "toggle button", "page tab",
                                                        "check box", "radio button")
                   if not any(a.lower() in ("press", "toggle") for a in self.s.actions(b))]
        self.check(not lacking, "every button of %s offers the press action" % where, lacking)

    def tab_round(self, start, limit=60):
        """Tab from the focused control until the focus is back on `start` (role, name): the
        (role, name) of every stop on the way."""
        seen = []
        for _ in range(limit):
            self.key("Tab")
            time.sleep(0.15)
            got = self.wait_focus() or (None, None)
            seen.append(got)
            if got == start:
                break
        log("  Tab order: " + " > ".join("%s" % nm for _, nm in seen))
        return seen

    def tab_until(self, wanted, limit=60):
        """Tab until the focused (role, name) is `wanted`; the last focus."""
        got = None
        for _ in range(limit):
            self.key("Tab")
            time.sleep(0.1)
            got = self.wait_focus()
            if got and wanted(*got):
                break
        return got

    def dialog_buttons(self):
        return [self.s.name(b) for b in self.showing("push button")
                if any(self.s.role(a) == "dialog" for a in self.ancestors(b))]

    def ancestors(self, obj):
        out = []
        while True:
            obj = obj.parent
            if obj is None or obj == self.s.app:
                return out
            out.append(obj)

    def wait_dialog(self, name):
        return wait_for("the dialog %r" % name,
                        lambda: self.s.find(role="dialog", name=name), 10)

    def at_list(self):
        return self.s.find(role="page tab", name=self.n["stocks"])

    # --- 1. and 2.: a new stock: the code field, names, Tab order, Escape
    def editor_new(self):
        n, e = self.n, EDITOR_NAMES[self.lang]
        self.key("ctrl+f")
        self.wait_focus(n["search"])
        self.key("ctrl+n")
        self.check(self.wait_focus(e["code"], "text"),
                   "Ctrl+N opens the editor with the focus in the code field, a named text",
                   self.focused_name())
        self.check(self.s.find(role="heading", name=e["title"]) is not None,
                   "the editor's title is a heading")
        self.check(not self.at_list(), "the list gives way to the editor")
        self.editor_named("a new stock's editor")

        seen = self.tab_round(("text", e["code"]))
        names = [nm for _, nm in seen]
        plan = [e["buy"], e["sale"], e["reason"]]
        want = plan * 3 + [e["tosave"], e["cost"], e["heldshares"], e["remarks"], e["event"],
                           e["add"], e["add"], n["back"], e["save"], e["done"], e["code"]]
        self.check(names == want, "Tab walks the editor in reading order and comes round", names)
        self.check(all(r == "text" for r, nm in seen
                       if nm in plan + [e["cost"], e["heldshares"], e["remarks"]]),
                   "the inputs are texts", seen)
        self.key("shift+Tab")
        self.check(self.wait_focus(e["done"], "push button"), "Shift+Tab goes back",
                   self.focused_name())
        self.key("shift+Tab")
        self.check(self.wait_focus(e["save"], "push button"), "Shift+Tab again",
                   self.focused_name())

        # Something typed: Escape asks, Cancel stays, the second answer leaves unsaved.
        self.key("Tab", "Tab", "Tab")
        self.wait_focus(e["buy"], "text")
        self.type("9")
        self.key("Escape")
        asked = self.wait_dialog(e["ask"])
        self.check(asked, "Escape with unsaved changes asks", self.focused_name())
        answers = self.dialog_buttons()
        self.check(answers == [e["save"], e["nosave"], e["cancel"]],
                   "the question's buttons are named", answers)
        self.check(self.wait_focus(e["ask"], "dialog", 5), "the question takes the focus",
                   self.focused_name())
        self.key("Tab")
        self.check(self.wait_focus(e["save"], "push button", 5), "Tab reaches its buttons",
                   self.focused_name())
        self.s.press(self.s.find(role="push button", name=e["cancel"]))
        gone = wait_for("the question gone", lambda: not self.s.find(role="dialog", name=e["ask"]))
        self.check(gone and self.s.find(role="heading", name=e["title"]) and not self.at_list(),
                   "Cancel keeps the editor")
        self.check(self.wait_focus(e["buy"], "text", 5),
                   "and gives the focus back to the input", self.focused_name())
        self.key("Escape")
        self.check(self.wait_dialog(e["ask"]), "Escape asks again")
        self.key("Tab", "Tab")
        self.wait_focus(e["nosave"], "push button", 5)
        self.key("space")
        self.check(wait_for("the list", self.at_list, 10), "the second answer leaves for the list")

        # Nothing changed: Escape goes straight back.
        self.key("ctrl+n")
        self.wait_focus(e["code"], "text")
        self.key("Escape")
        back = wait_for("the list", self.at_list, 10)
        self.check(back and not self.s.find(role="dialog", name=e["ask"]),
                   "Escape with nothing changed goes back to the list without asking")

    # --- 1.: typing a code shows its quote
    def editor_code(self):
        n, e = self.n, EDITOR_NAMES[self.lang]
        self.key("ctrl+n")
        self.wait_focus(e["code"], "text")
        # Save with no code: the toast that says so is an alert a screen reader reads.
        self.s.press(self.s.find(role="push button", name=e["save"]))
        alert = wait_for("the toast", lambda: self.s.find(role="alert", name=e["code"]), 10)
        self.check(alert is not None, "a toast is an alert with its text",
                   [self.s.name(o) for o in self.showing("alert")])
        self.key("Escape")
        wait_for("the list", self.at_list, 10)
        self.key("ctrl+n")
        self.wait_focus(e["code"], "text")
        self.type("600519")
        field = self.s.find(role="text", name=e["code"])
        typed = wait_for("the typed code", lambda: self.s.text(field) == "600519")
        self.check(typed, "the typed code is read back from the field",
                   self.s.text(field) if field else None)
        self.key("Tab", "Tab")
        self.check(self.wait_focus(n["search"], "push button", 5),
                   "Tab goes from the field over Clear to Search", self.focused_name())
        self.key("space")
        shown = wait_for("the quote", lambda: self.s.find(role="heading", name="贵州茅台"), 20)
        self.check(shown, "Search shows the quote (the stored stock's editor)")
        card = self.s.find(role="panel", name=e["title"])
        self.check(card is not None, "the quote card is a named group")
        said = self.s.description(card) if card else ""
        self.check("贵州茅台" in said and "1309.88" in said and "sh600519" in said,
                   "the quote card says its name, code and values", said)
        self.editor_named("a stored stock's editor")
        self.key("Escape")
        wait_for("the list", self.at_list, 10)

    # --- 3. and 4.: a stored stock from its row: trade cards, the trade dialog, the menus
    def editor_stored(self):
        n, e = self.n, EDITOR_NAMES[self.lang]
        row = self.tab_to_rows()
        self.key("Home")
        wait_for("the first row", lambda: "sh600519" in (self.focused_name()[1] or ""))
        self.key("Return")
        self.check(wait_for("the stock's editor",
                            lambda: self.s.find(role="heading", name="贵州茅台"), 10),
                   "Enter on a row opens its stock in the editor", row)
        # (Further down the page: found whether scrolled into view or not.)
        self.check(self.s.find(role="heading", name=e["trades"], showing=False) is not None
                   and self.s.find(role="heading", name=e["note"], showing=False) is not None,
                   "the trades and the note section have headings")
        self.check(self.s.find(role="push button", name=e["modify"], showing=False) is not None,
                   "the note's button says Modify while there is a note")
        self.editor_named("a stored stock's editor")
        def trade_cards():
            found = [o for o in self.s.all(into_rows=False)
                     if self.s.role(o) == "list item" and "2026-0" in self.s.name(o)]
            return found if len(found) == 2 else None
        cards = wait_for("two trade cards", trade_cards, 10)
        names = [self.s.name(c) for c in cards or []]
        buy = next((x for x in names if "2026-03-02" in x), "")
        self.check(buy.startswith(e["buy"]) and ("%s: 1100.00" % e["open"]) in buy
                   and ("%s: 100" % e["shares"]) in buy,
                   "a trade card reads direction, date, price and count", names)
        sale = next((x for x in names if "2026-05-20" in x), "")
        self.check(sale.startswith(e["sale"]) and ("%s: 1350.00" % e["open"]) in sale,
                   "so does the other", names)
        self.check(cards and all("press" in [a.lower() for a in self.s.actions(c)] for c in cards),
                   "trade cards offer the press action",
                   [self.s.actions(c) for c in cards or []])

        # The press action opens the trade to edit; the dialog's controls are named.
        card = next(c for c in cards if "2026-03-02" in self.s.name(c)) if cards else None
        if card is not None:
            self.s.press(card)
        dialog = self.wait_dialog(e["modify"])
        self.check(dialog, "press on a trade card opens it in the trade dialog")
        self.check(self.wait_focus("%s %s" % (e["open"], e["price"]), "text", 5),
                   "the trade dialog takes the focus (its open price)", self.focused_name())
        fields = sorted(self.s.name(o) for o in self.showing("text")
                        if dialog and dialog in self.ancestors(o))
        want = sorted(["%s %s" % (e["open"], e["price"]), "%s %s" % (e["open"], e["shares"]),
                       "%s %s" % (e["closing"], e["price"]),
                       "%s %s" % (e["closing"], e["shares"]),
                       "%s %s" % (e["plan"], e["stoploss"]),
                       "%s %s" % (e["plan"], e["takeprofit"]), e["remarks"]])
        self.check(fields == want, "the trade dialog's fields are named", fields)
        self.check(self.dialog_buttons()[-2:] == [e["cancel"], e["sure"]]
                   and any(b.startswith(e["tradedate"] + " 2026-03-02")
                           for b in self.dialog_buttons()),
                   "its buttons are named", self.dialog_buttons())
        chosen = [self.s.name(o) for o in self.showing("radio button")
                  if "checked" in self.s.states(o)]
        self.check(chosen == [e["buy"]], "its direction is a chosen radio button", chosen)
        self.editor_named("the trade dialog")
        self.key("Escape")
        self.check(wait_for("the dialog closed", lambda: not self.s.find(role="dialog",
                                                                       name=e["modify"])),
                   "Escape closes the trade dialog")

        # From the keys: Tab to the card, Enter opens it, Escape gives the focus back to it.
        got = self.tab_until(lambda r, nm: r == "list item" and "2026-03-02" in nm)
        self.check(got and "2026-03-02" in got[1], "Tab reaches the trade cards", got)
        focused = self.s.focused()
        self.check(focused is not None and wait_for(
            "the card in view", lambda: "showing" in self.s.states(focused), 5),
            "and scrolls the focused card into view")
        self.key("Return")
        self.check(self.wait_dialog(e["modify"]), "Enter on a trade card opens it")
        self.wait_focus("%s %s" % (e["open"], e["price"]), "text", 5)
        self.key("Escape")
        back = self.wait_focus(role="list item", timeout=5)
        self.check(back and "2026-03-02" in back[1],
                   "Escape closes it and the focus goes back to the card", self.focused_name())

        # The card's menu from the keys.
        for keys, how in ((("shift+F10",), "Shift+F10"), (("Menu",), "the Menu key")):
            self.key(*keys)
            items = wait_for("the card menu", lambda: [
                self.s.name(o) for o in self.showing("menu item")], 5)
            self.check(items == [e["edit"], n["delete"]],
                       "%s opens the trade card's menu with named items" % how, items)
            self.key("Escape")
            closed = wait_for("the menu to close", lambda: not self.showing("menu item"), 5)
            self.check(closed, "Escape closes it")
            back = self.wait_focus(role="list item", timeout=5)
            self.check(back and "2026-03-02" in back[1], "and the focus is back on the card",
                       self.focused_name())

        # The quote card's menu from the keys.
        got = self.tab_until(lambda r, nm: r == "panel")
        self.check(got == ("panel", e["title"]), "Tab reaches the quote card", got)
        self.key("shift+F10")
        items = wait_for("the quote card menu", lambda: [
            self.s.name(o) for o in self.showing("menu item")], 5)
        self.check(items == [e["copycode"], e["alias"], e["reload"]],
                   "Shift+F10 opens the quote card's menu with named items", items)
        self.key("Escape")
        self.check(wait_for("the menu to close", lambda: not self.showing("menu item"), 5)
                   and self.wait_focus(e["title"], "panel", 5),
                   "Escape closes it and the focus is back on the card", self.focused_name())
        self.key("Escape")
        self.check(wait_for("the list", self.at_list, 10), "Escape leaves the stored stock")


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
    checks.editor_new()
    checks.editor_code()
    checks.editor_stored()
    return checks.failures


if __name__ == "__main__":
    sys.exit(main())
