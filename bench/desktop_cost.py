#!/usr/bin/env python3
"""What NookHush costs the machine it runs on, one row per figure:

- the window at 1920x1080 under Xvfb showing the calm room: processor time of one core and the
  frames drawn a second; the same with the battery saver on; minimised (unmapped, as a window
  manager does with an iconified window) and fully covered by another window;
- headless at 1000x600 (summer with a breeze, the dearest scene): the median frame and the
  processor time a frame on all threads; a lamp switch and a clock change;
- private memory (RssAnon) 5 s after a headless start, and 5 s after its first drawn room;
- process start to the first drawn room, headless, median of 5 starts;
- with --build, the time of a fresh Release build of everything (no compiler cache) in a
  scratch folder.

    bench/desktop_cost.py [path/to/nook] [--seconds S] [--only window,headless,memory,start] [--build]

Processor times include the software rasteriser's threads. On a machine shared with other work
the frame times and the window's frames a second move with the load; processor time a frame and
memory move much less. Needs Xvfb for the window rows (skipped without it).
"""
import argparse
import ctypes
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


class Nook:
    """One run of the program with the automation interface on its standard input and output."""

    def __init__(self, binary, headless=True, env=None, settings=None):
        self.data = tempfile.mkdtemp(prefix="nook-cost-")
        if settings is not None:
            # The store file holds each record as JSON text; fields left out take their defaults.
            with open(os.path.join(self.data, "game.json"), "w") as store:
                json.dump({"nook.settings": json.dumps(settings)}, store)
        args = [binary, "--automation", "--data-dir", self.data, "--api-base", "http://127.0.0.1:9/api"]
        if headless:
            args.insert(1, "--headless")
        self.started = time.perf_counter()
        # Nothing listens on the discard port, so the update check fails at once.
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, env=env)
        self.last = 0

    def call(self, name, *args):
        self.last += 1
        self.process.stdin.write(json.dumps({"id": self.last, "call": name, "args": list(args)}) + "\n")
        self.process.stdin.flush()
        while True:
            line = self.process.stdout.readline()
            if not line:
                sys.exit(f"nook ended early during {name}")
            answer = json.loads(line)
            if answer.get("id") == self.last:
                if not answer.get("ok"):
                    sys.exit(f"{name}: {answer.get('error')}")
                return answer.get("value")

    def first_room(self):
        """Waits for the first drawn room; answers the seconds since the process started."""
        self.call("next", "rendered", {}, 0)
        return time.perf_counter() - self.started

    def processor_seconds(self):
        # utime and stime, the 14th and 15th fields, after the command name in parentheses.
        with open(f"/proc/{self.process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def rss_anon_mb(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("RssAnon:"):
                    return int(line.split()[1]) / 1024
        return float("nan")

    def load_over(self, seconds):
        """Processor share of one core and frames a second over the next `seconds`."""
        self.call("frameTimes", True)
        began, cpu = time.perf_counter(), self.processor_seconds()
        time.sleep(seconds)
        cpu, wall = self.processor_seconds() - cpu, time.perf_counter() - began
        frames = self.call("frameTimes", True)["count"]
        return 100 * cpu / wall, frames / wall

    def close(self):
        try:
            self.process.stdin.close()
            self.process.wait(timeout=20)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.process.kill()
        shutil.rmtree(self.data, ignore_errors=True)


def row(title, value):
    print(f"{title:<52} {value}")


class X11:
    """The few Xlib calls the window rows need, through ctypes (no extra package)."""

    def __init__(self, display):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XCreateSimpleWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.display = ctypes.c_void_p(self.lib.XOpenDisplay(display.encode()))
        if not self.display:
            raise RuntimeError(f"cannot open display {display}")
        self.root = self.lib.XDefaultRootWindow(self.display)

    def window_named(self, name):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.lib.XQueryTree(self.display, ctypes.c_ulong(self.root), ctypes.byref(root), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(count))
        found = None
        for i in range(count.value):
            title = ctypes.c_char_p()
            if self.lib.XFetchName(self.display, ctypes.c_ulong(children[i]), ctypes.byref(title)) and title.value:
                if title.value.decode(errors="replace") == name:
                    found = children[i]
        if children:
            self.lib.XFree(children)
        return found

    def move_resize(self, window, width, height):
        self.lib.XMoveResizeWindow(self.display, ctypes.c_ulong(window), 0, 0, width, height)
        self.lib.XSync(self.display, 0)

    def unmap(self, window):
        self.lib.XUnmapWindow(self.display, ctypes.c_ulong(window))
        self.lib.XSync(self.display, 0)

    def map(self, window):
        self.lib.XMapRaised(self.display, ctypes.c_ulong(window))
        self.lib.XSync(self.display, 0)

    def cover(self, width, height):
        """A plain window over the whole screen; answers it for `destroy`."""
        window = self.lib.XCreateSimpleWindow(self.display, ctypes.c_ulong(self.root), 0, 0, width, height, 0,
                                              ctypes.c_ulong(0), ctypes.c_ulong(0))
        self.map(window)
        return window

    def destroy(self, window):
        self.lib.XDestroyWindow(self.display, ctypes.c_ulong(window))
        self.lib.XSync(self.display, 0)


def start_xvfb(width, height):
    if not shutil.which("Xvfb"):
        return None, None
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
                               "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as answer:
        number = answer.readline().strip()
    return server, f":{number}"


def window_rows(binary, seconds):
    width, height = 1920, 1080
    server, display = start_xvfb(width, height)
    if not server:
        row("window rows", "skipped: no Xvfb")
        return
    try:
        x11 = X11(display)
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        for title, settings in (("calm", None), ("battery saver on", {"batterySaver": True})):
            nook = Nook(binary, headless=False, env=env, settings=settings)
            try:
                nook.first_room()
                window = x11.window_named("NookHush")
                if window is None:
                    sys.exit("the window was not found on the display")
                x11.move_resize(window, width, height)
                time.sleep(3)  # the tip card and the boot screen settle
                share, rate = nook.load_over(seconds)
                row(f"window {width}x{height}, {title}", f"{share:5.1f} % of one core, {rate:5.1f} frames/s")
                if settings is None:
                    x11.unmap(window)
                    time.sleep(1)
                    share, rate = nook.load_over(seconds)
                    row(f"window {width}x{height}, minimised (unmapped)",
                        f"{share:5.1f} % of one core, {rate:5.1f} frames/s")
                    x11.map(window)
                    time.sleep(1)
                    cover = x11.cover(width, height)
                    time.sleep(1)
                    share, rate = nook.load_over(seconds)
                    row(f"window {width}x{height}, fully covered", f"{share:5.1f} % of one core, {rate:5.1f} frames/s")
                    x11.destroy(cover)
            finally:
                nook.close()
    finally:
        server.terminate()
        server.wait()


def headless_rows(binary, seconds):
    nook = Nook(binary)
    try:
        nook.first_room()
        # The dearest scene whatever today's date and weather: summer's full trees in a breeze.
        nook.call("setSeason", "summer")
        nook.call("setWind", 4, 200)
        time.sleep(2)  # the first frames build the kept picture and the shadow maps
        nook.call("frameTimes", True)
        began = nook.processor_seconds()
        time.sleep(seconds)
        times = nook.call("frameTimes", True)
        cpu = 1000 * (nook.processor_seconds() - began) / max(1, times["count"])
        row("headless 1000x600 live frame", f"median {times['median']:5.2f} ms, p95 {times['p95']:5.2f} ms, "
            f"{cpu:5.2f} ms processor a frame ({times['count']} frames)")

        def timed(calls):
            spent = []
            for name, args in calls:
                began = time.perf_counter()
                nook.call(name, *args)
                spent.append((time.perf_counter() - began) * 1000)
                time.sleep(0.3)
            return statistics.median(spent)

        lamp = timed([("setLight", ["desk", on]) for on in (False, True) * 5])
        clock = timed([("setClock", [f"2024-06-21T{hour:02d}:00Z"]) for hour in range(8, 17)])
        row("lamp switch / clock change (median)", f"{lamp:5.1f} / {clock:5.1f} ms")
    finally:
        nook.close()


def memory_row(binary):
    nook = Nook(binary)
    try:
        time.sleep(5)
        row("private memory (RssAnon) 5 s after start, headless", f"{nook.rss_anon_mb():5.1f} MB")
        # On a busy machine the room may not stand yet 5 s after the start; this one always does.
        nook.first_room()
        time.sleep(5)
        row("  the same, 5 s after the first drawn room", f"{nook.rss_anon_mb():5.1f} MB")
    finally:
        nook.close()


def start_row(binary):
    starts = []
    for _ in range(5):
        nook = Nook(binary)
        try:
            starts.append(nook.first_room())
        finally:
            nook.close()
    row("start to first drawn room, headless (median of 5)",
        f"{statistics.median(starts):5.2f} s (fastest {min(starts):.2f}, slowest {max(starts):.2f})")


def build_row():
    scratch = tempfile.mkdtemp(prefix="nook-build-")
    try:
        jobs = str(os.cpu_count() or 1)
        subprocess.run(["cmake", "-S", ROOT, "-B", scratch, "-DCMAKE_BUILD_TYPE=Release"], check=True,
                       stdout=subprocess.DEVNULL)
        began = time.perf_counter()
        subprocess.run(["cmake", "--build", scratch, "-j", jobs], check=True, stdout=subprocess.DEVNULL)
        row(f"fresh Release build of everything, -j{jobs}, no cache", f"{(time.perf_counter() - began) / 60:5.1f} min")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary", nargs="?", default=os.path.join(ROOT, "build", "bin", "nook"))
    parser.add_argument("--seconds", type=float, default=10, help="how long each load is measured")
    parser.add_argument("--build", action="store_true", help="also time a fresh build (many minutes)")
    parser.add_argument("--only", default="window,headless,memory,start",
                        help="which rows, of window, headless, memory and start (all by default)")
    options = parser.parse_args()
    rows = options.only.split(",")
    if "window" in rows:
        window_rows(options.binary, options.seconds)
    if "headless" in rows:
        headless_rows(options.binary, options.seconds)
    if "memory" in rows:
        memory_row(options.binary)
    if "start" in rows:
        start_row(options.binary)
    if options.build:
        build_row()


if __name__ == "__main__":
    main()
