#!/usr/bin/env python3
"""Starts an installed nook in a window and checks that it comes up: the first picture is drawn
and the bar of the interface is shown. Run it under a display (xvfb-run). Closing standard
input ends the program, whose exit status must be 0.

    start_check.py PROGRAM DATA_DIR
"""
import json
import subprocess
import sys
import threading
import time

TIMEOUT_S = 90


def main() -> int:
    program, data_dir = sys.argv[1], sys.argv[2]
    child = subprocess.Popen([program, "--automation", "--data-dir", data_dir, "--api-base", "http://127.0.0.1:9/api"],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    answers = {}
    arrived = threading.Condition()

    def read() -> None:
        for line in child.stdout:
            try:
                answer = json.loads(line)
            except json.JSONDecodeError:
                continue
            with arrived:
                answers[answer.get("id")] = answer
                arrived.notify_all()

    threading.Thread(target=read, daemon=True).start()

    def ask(ident: int, call: str, args: list) -> dict:
        child.stdin.write(json.dumps({"id": ident, "call": call, "args": args}) + "\n")
        child.stdin.flush()
        deadline = time.monotonic() + TIMEOUT_S
        with arrived:
            while ident not in answers and time.monotonic() < deadline and child.poll() is None:
                arrived.wait(0.5)
        return answers.get(ident, {"ok": False, "error": "no answer"})

    rendered = ask(1, "next", ["rendered", {}, 0])
    state = ask(2, "state", [])
    child.stdin.close()
    status = child.wait(timeout=TIMEOUT_S)
    bar = (state.get("value") or {}).get("bar") if state.get("ok") else None
    print(f"first picture: {'drawn' if rendered.get('ok') else rendered}; "
          f"bar buttons: {len(bar) if bar else 0}; exit status: {status}")
    return 0 if rendered.get("ok") and bar and status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
