#!/usr/bin/env python3
"""Frame times of the whole program: starts `nook --headless --automation` with the built-in
bundle in summer with a breeze, lets the room live for a few hundred frames and prints the median, 95th percentile and
worst time of a frame (simulate, draw, present) and the processor time the program spent per
frame on all its threads (the software rasteriser's included: a figure the machine's other load
moves less than the frame times), then how long a lamp switch and a clock change take: each
draws the room at once, the clock with the sun's shadow map redrawn (a lamp's map is drawn only
when it is first lit).

    bench/headless_frames.py [path/to/nook] [seconds]
"""
import json
import os
import subprocess
import sys
import tempfile
import time

binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build", "bin", "nook")
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 6.0

with tempfile.TemporaryDirectory() as data:
    # Nothing listens on the discard port, so the update check fails at once.
    program = subprocess.Popen([binary, "--headless", "--automation", "--data-dir", data,
                                "--api-base", "http://127.0.0.1:9/api"],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    last = 0

    def call(name, *args):
        global last
        last += 1
        program.stdin.write(json.dumps({"id": last, "call": name, "args": list(args)}) + "\n")
        program.stdin.flush()
        while True:
            line = program.stdout.readline()
            if not line:
                sys.exit("nook ended early")
            answer = json.loads(line)
            if answer.get("id") == last:
                if not answer.get("ok"):
                    sys.exit(f"{name}: {answer.get('error')}")
                return answer.get("value")

    def processorSeconds():
        # utime and stime, the 14th and 15th fields, after the command name in parentheses.
        with open(f"/proc/{program.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def report(title, times, processor):
        print(f"{title:<34} {times['count']:>5} frames  median {times['median']:7.2f} ms"
              f"  p95 {times['p95']:7.2f} ms  worst {times['worst']:7.2f} ms"
              f"  processor {1000 * processor / max(1, times['count']):6.2f} ms a frame")

    call("next", "rendered", {}, 0)
    # The dearest scene whatever today's date and weather: summer's full trees in a breeze.
    call("setSeason", "summer")
    call("setWind", 4, 200)
    time.sleep(2)  # the first frames build the kept picture and the shadow maps
    call("frameTimes", True)
    began = processorSeconds()
    time.sleep(seconds)
    times = call("frameTimes", True)
    report("living room (cat, wind, clock)", times, processorSeconds() - began)

    def timed(title, calls):
        spent = []
        for name, args in calls:
            began = time.perf_counter()
            call(name, *args)
            spent.append((time.perf_counter() - began) * 1000)
            time.sleep(0.3)
        spent.sort()
        print(f"{title:<34} {len(spent):>5} calls   median {spent[len(spent) // 2]:7.2f} ms"
              f"  worst {spent[-1]:7.2f} ms")

    timed("lamp switched (lamp shadows)", [("setLight", ["desk", on]) for on in (False, True) * 5])
    timed("clock moved (sun shadows)",
          [("setClock", [f"2024-06-21T{hour:02d}:00Z"]) for hour in range(8, 17)])

    program.stdin.close()
    program.wait(timeout=20)
