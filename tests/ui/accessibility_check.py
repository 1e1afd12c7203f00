#!/usr/bin/python3
"""Reads the program's windows as a screen reader does.

Starts PROGRAM on a virtual display of its own with a session bus and the
accessibility bus, turns the screen reader flag on as a screen reader does,
then drives the program with key presses and clicks: the main window with its
find bar, "Add model", "Add car" and "Car Info". Every control of each window
must come with a role and a name. What each window reads is printed.

Usage: accessibility_check.py PROGRAM
Runs on Debian's own python3, the one python3-pyatspi is made for.
Exit status: 0 when every control reads well, 1 when one does not or the
program cannot be driven, 77 (skipped) when a tool it needs is not installed.
"""

import contextlib
import ctypes
import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
# Well below the test's own timeout, so the processes are cleaned up here.
DEADLINE_SECONDS = 90
WAIT_SECONDS = 15
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# Roles a user operates or reads as a control; containers (panels, fillers)
# and static labels are read through the controls they hold.
CONTROL_ROLES = {
    "check box", "combo box", "list", "list item", "menu item", "page tab", "password text", "push button",
    "radio button", "slider", "spin button", "table", "table cell", "table column header", "text", "toggle button",
    "tree", "tree item",
}


class CheckFailed(Exception):
    pass


def skip(reason):
    print(f"SKIPPED: {reason}")
    sys.exit(SKIPPED)


def required_tools():
    for tool in ("Xvfb", "dbus-daemon"):
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed")
    if not os.access(BUS_LAUNCHER, os.X_OK):
        skip(f"{BUS_LAUNCHER} is not installed (at-spi2-core)")
    # Looked up, not imported: pyatspi must meet the check's own buses first.
    if importlib.util.find_spec("pyatspi") is None:
        skip("python3-pyatspi is not installed")


def die_with_parent():
    # A check killed from outside takes its display, buses and program along.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class Processes:
    """Started processes, each in a group of its own, ended in reverse order.

    The session bus's group also holds what it starts on demand: the
    accessibility bus launcher, the accessibility bus and its registry."""

    def __init__(self, folder):
        self.folder = folder
        self.groups = []
        self.logs = []

    def start(self, command, **options):
        """Starts command; what it writes to stderr goes to a log of its own."""
        log = os.path.join(self.folder, f"{os.path.basename(command[0])}.log")
        with open(log, "w") as stderr:
            process = subprocess.Popen(command, start_new_session=True, preexec_fn=die_with_parent, stderr=stderr,
                                       **options)
        self.groups.append(process)
        self.logs.append(log)
        return process

    def print_logs(self):
        for log in self.logs:
            with open(log, errors="replace") as text:
                lines = text.readlines()[-20:]
            if lines:
                print(f"--- {os.path.basename(log)}, last lines:\n{''.join(lines)}", end="")

    def end_all(self):
        for process in reversed(self.groups):
            if process.poll() is not None:
                print(f"{process.args[0]} had ended with status {process.returncode}")
            end_group(process)


def end_group(process):
    for sig, grace in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, sig)
        with contextlib.suppress(subprocess.TimeoutExpired):
            process.wait(grace)
        until = time.monotonic() + grace
        while time.monotonic() < until:
            try:
                os.killpg(process.pid, 0)
            except ProcessLookupError:
                return
            time.sleep(0.05)


def start_display(processes):
    read_end, write_end = os.pipe()
    # -noreset: else the server starts over whenever its last client leaves,
    # refusing connections meanwhile; the accessibility bus's helpers come
    # and go before the program connects.
    processes.start(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset", "-screen", "0",
                     "1280x1024x24"],
                    pass_fds=[write_end], stdout=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as reader:
        number = reader.readline().strip()
    if not number:
        raise CheckFailed("Xvfb did not start")
    return ":" + number


def start_session_bus(processes, env):
    bus = processes.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                          stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise CheckFailed("dbus-daemon did not start")
    return address


def turn_screen_reader_on():
    # As a screen reader does: Qt exports its widgets once this flag is set.
    from gi.repository import Gio, GLib
    Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(
        "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
        GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled", GLib.Variant("b", True))), None,
        Gio.DBusCallFlags.NONE, WAIT_SECONDS * 1000, None)


class Screen:
    """The program as the accessibility bus shows it, and a user's hands."""

    def __init__(self, program):
        import pyatspi
        self.at = pyatspi
        self.faults = []
        self.program = program
        self.application = self.wait("the program on the accessibility bus", self._application)

    def _application(self):
        for application in self.at.Registry.getDesktop(0):
            ours = application is not None and application.get_process_id() == self.program.pid
            if ours and self.windows(application):
                return application
        return None

    def wait(self, what, probe):
        """What probe finds, as soon as it finds it."""
        until = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < until:
            if self.program.poll() is not None:
                raise CheckFailed(f"{what}: the program ended with status {self.program.returncode}")
            found = probe()
            if found:
                return found
            time.sleep(0.05)
        raise CheckFailed(f"{what}: not within {WAIT_SECONDS} s")

    def windows(self, application=None):
        application = self.application if application is None else application
        return [window for window in application if window is not None and self.showing(window)]

    def showing(self, accessible):
        return accessible.getState().contains(self.at.STATE_SHOWING)

    def window(self, name):
        return self.wait(f"window “{name}”",
                        lambda: next((window for window in self.windows() if window.name == name), None))

    def wait_closed(self, name):
        try:
            self.wait(f"window “{name}” closed", lambda: all(window.name != name for window in self.windows()))
        except CheckFailed as failure:
            for window in self.windows():
                self.read(window)
            raise failure

    def find(self, root, role, name=None):
        """The first showing control of the role (and name) under root."""
        def search(accessible):
            if accessible.getRoleName() == role and name in (None, accessible.name) and self.showing(accessible):
                return accessible
            for child in accessible:
                found = child is not None and search(child)
                if found:
                    return found
            return None
        return self.wait(f"{role} “{name or ''}” in “{root.name}”", lambda: search(root))

    def extents(self, accessible):
        return accessible.queryComponent().getExtents(self.at.DESKTOP_COORDS)

    def activate(self, window):
        # Without a window manager a window closing leaves the keyboard to
        # no one: a click on the window's bare top right corner gives it back.
        extents = self.extents(window)
        self.at.Registry.generateMouseEvent(extents.x + extents.width - 5, extents.y + 5, self.at.MOUSE_B1C)
        self.wait(f"“{window.name}” active", lambda: window.getState().contains(self.at.STATE_ACTIVE))

    def double_click(self, accessible):
        extents = self.extents(accessible)
        x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
        self.at.Registry.generateMouseEvent(x, y, self.at.MOUSE_B1D)

    def press(self, key, modifiers=0):
        # X keysyms: Latin letters are their code, the others are listed here.
        keysyms = {"Return": 0xFF0D, "Escape": 0xFF1B, "Down": 0xFF54}
        keysym = keysyms[key] if key in keysyms else ord(key)
        if modifiers:
            self.at.Registry.generateKeyboardEvent(modifiers, None, self.at.KEY_LOCKMODIFIERS)
        self.at.Registry.generateKeyboardEvent(keysym, None, self.at.KEY_SYM)
        if modifiers:
            self.at.Registry.generateKeyboardEvent(modifiers, None, self.at.KEY_UNLOCKMODIFIERS)

    def type_into(self, field, text):
        field.queryEditableText().setTextContents(text)
        self.wait(f"“{text}” in {field.name or 'a field'}", lambda: field.queryText().getText(0, -1) == text)

    def focused(self, accessible):
        return accessible.getState().contains(self.at.STATE_FOCUSED)

    def enabled(self, accessible):
        return accessible.getState().contains(self.at.STATE_ENABLED)

    def read(self, window):
        """Prints what a screen reader reads of the window, and each control
        it cannot name as a fault."""
        print(f"{window.getRoleName()} “{window.name}”")

        def fault(text):
            print(f"FAILED: {text}")
            self.faults.append(text)

        if not window.name.strip():
            fault(f"{window.getRoleName()} without a name")

        def walk(accessible, path, depth):
            for child in accessible:
                if child is None or not self.showing(child):
                    continue
                role = child.getRoleName()
                focusable = child.getState().contains(self.at.STATE_FOCUSABLE)
                place = f"{path} > {role or '?'} “{child.name}”"
                control = role in CONTROL_ROLES or focusable
                if control or child.name:
                    print(f"{'  ' * depth}{role} “{child.name}”")
                if control:
                    if child.getRole() in (self.at.ROLE_INVALID, self.at.ROLE_UNKNOWN) or not role:
                        fault(f"{place}: a control without a role")
                    if not child.name.strip():
                        fault(f"{place}: {role} without a name")
                walk(child, place, depth + 1)

        walk(window, f"“{window.name}”", 1)


def check(screen):
    ctrl, alt = 1 << 2, 1 << 3  # X's ControlMask and Mod1Mask

    main = screen.windows()[0]
    screen.activate(main)
    screen.press("f", ctrl)
    find_field = screen.find(main, "text", "Find")
    screen.wait("the find field takes the focus", lambda: screen.focused(find_field))
    screen.press("x")  # with a text the field offers to clear it
    screen.find(find_field, "push button")
    screen.read(main)
    screen.press("Escape")
    screen.wait("the find bar closes", lambda: not screen.showing(find_field))

    # Both buttons answer their mnemonic, and are read by their names.
    screen.find(main, "push button", "Add model")
    screen.press("m", alt)
    add_model = screen.window("Add car model")
    screen.read(add_model)
    brand = screen.find(add_model, "combo box", "Brand")
    screen.type_into(screen.find(brand, "text"), "Škoda")
    screen.type_into(screen.find(add_model, "text", "Name"), "Octavia")
    screen.type_into(screen.find(add_model, "text", "Door count"), "5")
    screen.press("Return")
    screen.wait_closed(add_model.name)

    screen.find(main, "push button", "Add car")
    screen.activate(main)
    screen.press("a", alt)
    add_car = screen.window("Add car")
    screen.read(add_car)
    # Each list starts with no choice: pick the first entry as a keyboard
    # user does, through the labels' mnemonics.
    brand, model = screen.find(add_car, "combo box", "Brand"), screen.find(add_car, "combo box", "Model")
    screen.press("b", alt)
    screen.wait("the brand list takes the focus", lambda: screen.focused(brand))
    screen.press("Down")
    screen.wait("a brand picked", lambda: screen.enabled(model))
    screen.press("m", alt)
    screen.wait("the model list takes the focus", lambda: screen.focused(model))
    screen.press("Down")
    screen.type_into(screen.find(add_car, "text", "Prod. year"), "2004")
    screen.type_into(screen.find(add_car, "text", "Plate no."), "1AB 2345")
    screen.press("Return")
    screen.wait_closed(add_car.name)

    screen.double_click(screen.find(main, "table cell", "1AB 2345"))
    car_info = screen.window("Car Info")
    screen.read(car_info)
    screen.press("Escape")
    screen.wait_closed(car_info.name)

    screen.read(main)


def on_deadline(signum, frame):
    raise CheckFailed(f"the check took more than {DEADLINE_SECONDS} s")


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    program = sys.argv[1]
    required_tools()
    signal.signal(signal.SIGALRM, on_deadline)
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(1))
    signal.alarm(DEADLINE_SECONDS)

    with tempfile.TemporaryDirectory(prefix="ostrivan-a11y-") as home:
        processes = Processes(home)
        failure = None
        try:
            # Nothing of a desktop the check may run in: neither its buses nor
            # a setting that exports the widgets without the screen reader's
            # flag. A home and runtime folder of its own hold the buses'
            # sockets, the logs and whatever the program or the buses write.
            env = {name: value for name, value in os.environ.items()
                   if name not in ("AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                                   "QT_ACCESSIBILITY", "DBUS_SESSION_BUS_ADDRESS")}
            env.update(HOME=home, XDG_RUNTIME_DIR=home, QT_QPA_PLATFORM="xcb")
            env["DISPLAY"] = start_display(processes)
            env["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(processes, env)
            os.environ.clear()
            os.environ.update(env)
            turn_screen_reader_on()
            screen = Screen(processes.start([program], env=env))
            check(screen)
        except CheckFailed as caught:
            failure = caught
        finally:
            signal.alarm(0)
            processes.end_all()
        if failure or screen.faults:
            if failure:
                print(f"FAILED: {failure}")
            processes.print_logs()
            return 1
    print("Every control of the main window and of the three dialogs reads with a role and a name.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
