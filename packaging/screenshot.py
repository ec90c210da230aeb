#!/usr/bin/env python3
"""Makes the AppStream screenshot with the program itself: the room at dusk in late summer,
drawn headless at 1280x720 with the interface, saved as a PNG.

    packaging/screenshot.py build/bin/nook packaging/screenshots/room.png
"""
import base64
import itertools
import json
import subprocess
import sys
import tempfile
import time

CALLS = [
    ("setClock", ["2024-08-20T18:40Z"]),
    ("setSeason", ["summer"]),
    ("setWeather", ["clear"]),
    ("setWind", [2, 200]),
    ("setLight", ["floor", True]),
]


def main() -> None:
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    binary, out_path = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as data:
        child = subprocess.Popen([binary, "--headless", "--automation", "--size", "1280x720", "--data-dir", data,
                                  "--api-base", "http://127.0.0.1:9/api"],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ids = itertools.count(1)

        def call(name, *args):
            ident = next(ids)
            child.stdin.write(json.dumps({"id": ident, "call": name, "args": list(args)}) + "\n")
            child.stdin.flush()
            while True:
                line = child.stdout.readline()
                if not line:
                    sys.exit("nook ended early")
                answer = json.loads(line)
                if answer.get("id") == ident:
                    if not answer.get("ok"):
                        sys.exit(f"{name}: {answer.get('error')}")
                    return answer.get("value")

        call("next", "rendered", {}, 0)
        for name, args in CALLS:
            call(name, *args)
        # The first tip comes after a moment; a screenshot shows the room without it.
        for _ in range(100):
            tip = call("state").get("tipBox")
            if tip:
                x, y = tip["x"] + tip["width"] - 50, tip["y"] + tip["height"] / 2
                call("input", [{"type": "pointerdown", "x": x, "y": y}, {"type": "pointerup", "x": x, "y": y}])
                break
            time.sleep(0.1)
        time.sleep(1)
        url = call("screen")
        with open(out_path, "wb") as f:
            f.write(base64.b64decode(url.split(",", 1)[1]))
        child.stdin.close()
        child.wait(timeout=20)


if __name__ == "__main__":
    main()
