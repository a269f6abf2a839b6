"""The browser build's figures (a benchmark, not a test): the site's transfer size compressed,
the time to the first frame of a first visit, and the program's time per animation frame
during a busy round of level 200 with the CPU slowed down 4x (a phone's CPU).

    ./run-web --build-only && /usr/bin/python3 bench/web/bench_page.py [--site DIR]

The level is played by the bot, which runs in lockstep: 4 ticks and one drawn frame per
animation frame, more than a player's game asks of a frame (one tick in most frames)."""
import argparse
import asyncio
import gzip
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from devtools import Browser, Page, Server  # noqa: E402


def compressed_size(site):
    total = raw = 0
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        raw += len(data)
        total += len(gzip.compress(data, 9))
    return raw, total


async def measure(server, level, seed, seconds):
    browser = Browser()
    try:
        page = await Page(browser).open()
        await page.send("Emulation.setCPUThrottlingRate", {"rate": 4})
        await page.goto(server.url("index.html?nosw&autoplay&level=%d&seed=%d" % (level, seed)))
        await page.wait_for("window.NF && NF.frames > 0", 120, "the first frame")
        first = await page.eval("NF.firstFrameMs")
        # Into the round: wait for the first volley, then sample.
        await asyncio.sleep(seconds / 3)
        await page.eval("NF.turnMs = []")
        await asyncio.sleep(seconds)
        turns = await page.eval("NF.turnMs || []")
        await page.close()
        return first, turns
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    parser.add_argument("--level", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--seconds", type=float, default=12)
    args = parser.parse_args()
    raw, packed = compressed_size(args.site)
    server = Server(args.site)
    try:
        first, turns = asyncio.new_event_loop().run_until_complete(
            measure(server, args.level, args.seed, args.seconds))
    finally:
        server.close()
    print("site: %.2f MB, %.2f MB gzip -9" % (raw / 1e6, packed / 1e6))
    print("first frame: %.0f ms after the page started (CPU 4x slower)" % first)
    if turns:
        turns.sort()
        p95 = turns[min(len(turns) - 1, int(len(turns) * 0.95))]
        print("frame time, level %d (CPU 4x slower): median %.2f ms, p95 %.2f ms over %d frames"
              % (args.level, statistics.median(turns), p95, len(turns)))


if __name__ == "__main__":
    main()
