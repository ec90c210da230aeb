#!/usr/bin/env python3
"""Reports what the game page costs to load: each file of the web build as the content server
sends it (gzip at the best level for text, WebAssembly and data; as stored otherwise) and the
total before the music (the track is fetched only when the music first plays, and is reported
on its own). Usage: bench/web_transfer.py [SITE_DIR]   (default build-web/site, made by scripts/web)"""
import gzip, os, sys

COMPRESSED = (".html", ".js", ".css", ".json", ".svg", ".txt", ".xml", ".wasm", ".data")
# Fetched at the first play of the music, not with the page.
AT_FIRST_PLAY = ("lofi.mp3",)


def sent_size(path):
    data = open(path, "rb").read()
    if path.endswith(COMPRESSED):
        return len(data), len(gzip.compress(data, compresslevel=9))
    return len(data), len(data)


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build-web", "site")
    game = os.path.join(site, "game")
    if not os.path.isdir(game):
        sys.exit(f"no web build in {site}: run scripts/web --build-only")
    total_raw = total_sent = 0
    print(f"{'file':<22}{'bytes':>12}{'sent':>12}")
    later = []
    for name in sorted(os.listdir(game)):
        raw, sent = sent_size(os.path.join(game, name))
        if name in AT_FIRST_PLAY:
            later.append((name, raw, sent))
            continue
        total_raw += raw
        total_sent += sent
        print(f"{name:<22}{raw:>12,}{sent:>12,}")
    print(f"{'page total':<22}{total_raw:>12,}{total_sent:>12,}  ({total_sent / 1e6:.2f} MB sent)")
    for name, raw, sent in later:
        print(f"{name + ' (first play)':<22}{raw:>12,}{sent:>12,}")


if __name__ == "__main__":
    main()
