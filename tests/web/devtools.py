"""A small driver of headless chromium through its DevTools protocol, for the browser tests
and the web benchmark: a phone's viewport with touch, the page's console and errors, taps and
drags as real touch events, screenshots. Uses Debian's python3-websockets (asyncio)."""
import asyncio
import base64
import functools
import http.server
import json
import os
import re
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time

import websockets

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}


class Server:
    """Serves `site` (and, under /extra/, the files of `extra`) on 127.0.0.1."""

    def __init__(self, site, extra=None):
        root = site

        class Handler(http.server.SimpleHTTPRequestHandler):
            def translate_path(self, path):
                clean = path.split("?", 1)[0].split("#", 1)[0]
                if extra and clean.startswith("/extra/"):
                    return os.path.join(extra, os.path.basename(clean))
                return os.path.join(root, clean.lstrip("/")) if clean != "/" else os.path.join(
                    root, "index.html")

            def log_message(self, *args):
                pass

        socketserver.TCPServer.allow_reuse_address = True
        self.httpd = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path="index.html"):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """One headless chromium with a profile of its own (kept across reloads of a page)."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="ninefold-chromium-")
        args = ["chromium", "--headless=new", "--remote-debugging-port=0",
                "--user-data-dir=" + self.profile, "--no-first-run", "--no-default-browser-check",
                "--disable-gpu", "--disable-extensions", "--mute-audio",
                "--autoplay-policy=no-user-gesture-required", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # chromium refuses to run as root with its sandbox
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     text=True)
        self.ws_url = None
        deadline = time.time() + 60
        while time.time() < deadline:
            line = self.proc.stderr.readline()
            if not line:
                break
            m = re.search(r"DevTools listening on (ws://\S+)", line)
            if m:
                self.ws_url = m.group(1)
                break
        if not self.ws_url:
            self.close()
            raise RuntimeError("chromium did not start its DevTools endpoint")
        # Keep reading its log so that it never blocks on a full pipe.
        threading.Thread(target=lambda: [None for _ in self.proc.stderr], daemon=True).start()

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """A tab driven through one DevTools connection (async)."""

    def __init__(self, browser):
        self.browser = browser
        self.ws = None
        self.next_id = 0
        self.waiting = {}
        self.session = None
        self.console = []  # (level, text)
        self.errors = []   # uncaught exceptions and console errors
        self.events = []

    async def open(self, phone=True):
        self.ws = await websockets.connect(self.browser.ws_url, max_size=64 << 20)
        self.reader = asyncio.ensure_future(self._read())
        target = await self.send("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = await self.send("Target.attachToTarget",
                                   {"targetId": target["targetId"], "flatten": True},
                                   session=False)
        self.session = attached["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            await self.send(domain + ".enable")
        if phone:
            await self.send("Emulation.setDeviceMetricsOverride", PHONE)
            await self.send("Emulation.setTouchEmulationEnabled",
                            {"enabled": True, "maxTouchPoints": 5})
        return self

    async def close(self):
        if self.ws is not None:
            self.reader.cancel()
            await self.ws.close()

    async def _read(self):
        async for raw in self.ws:
            msg = json.loads(raw)
            if "id" in msg:
                fut = self.waiting.pop(msg["id"], None)
                if fut and not fut.done():
                    if "error" in msg:
                        fut.set_exception(RuntimeError(str(msg["error"])))
                    else:
                        fut.set_result(msg.get("result", {}))
                continue
            method = msg.get("method", "")
            params = msg.get("params", {})
            self.events.append((method, params))
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", "")))
                                for a in params.get("args", []))
                self.console.append((params.get("type"), text))
                if params.get("type") == "error":
                    self.errors.append(text)
            elif method == "Runtime.exceptionThrown":
                d = params.get("exceptionDetails", {})
                self.errors.append(d.get("exception", {}).get("description", d.get("text", "")))
            elif method == "Log.entryAdded":
                e = params.get("entry", {})
                if e.get("level") == "error" and e.get("source") != "network":
                    self.errors.append(e.get("text", ""))

    async def send(self, method, params=None, session=True):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            msg["sessionId"] = self.session
        fut = asyncio.get_event_loop().create_future()
        self.waiting[self.next_id] = fut
        await self.ws.send(json.dumps(msg))
        return await asyncio.wait_for(fut, 120)

    async def eval(self, expression):
        r = await self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                 "awaitPromise": True})
        if "exceptionDetails" in r:
            raise RuntimeError("page: " + str(r["exceptionDetails"].get("text")))
        return r.get("result", {}).get("value")

    async def goto(self, url):
        self.events.clear()
        await self.send("Page.navigate", {"url": url})

    async def wait_for(self, expression, timeout=60, what=None):
        """Waits until the expression is truthy in the page; answers its value."""
        deadline = time.time() + timeout
        while True:
            try:
                value = await self.eval(expression)
            except RuntimeError:
                value = None
            if value:
                return value
            if time.time() > deadline:
                raise TimeoutError("timed out waiting for " + (what or expression))
            await asyncio.sleep(0.1)

    async def frames(self):
        return await self.eval("window.NF ? (NF.frames || 0) : 0")

    async def wait_frames(self, n, timeout=30):
        start = await self.frames()
        await self.wait_for("window.NF && (NF.frames || 0) >= %d" % (start + n), timeout)

    async def screenshot(self, path):
        r = await self.send("Page.captureScreenshot", {"format": "png"})
        with open(path, "wb") as f:
            f.write(base64.b64decode(r["data"]))

    async def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        await self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    async def tap(self, x, y):
        await self.touch("touchStart", x, y)
        await asyncio.sleep(0.05)
        await self.touch("touchEnd", x, y)

    async def drag(self, x0, y0, x1, y1, steps=12, pause=0.02):
        await self.touch("touchStart", x0, y0)
        for i in range(1, steps + 1):
            t = i / steps
            await asyncio.sleep(pause)
            await self.touch("touchMove", x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
        await asyncio.sleep(pause)
        await self.touch("touchEnd", x1, y1)


def design_to_css(x, y, width=390, height=844):
    """A point of the game's 640 x 1136 design area in CSS pixels of a portrait viewport (the
    area is scaled to fit and centred)."""
    scale = min(width / 640.0, height / 1136.0)
    return ((width - 640 * scale) / 2 + x * scale, (height - 1136 * scale) / 2 + y * scale)


def run(coro):
    return asyncio.get_event_loop().run_until_complete(coro)


def with_page(fn):
    """Runs `fn(page)` (a coroutine) in a fresh browser; closes everything after."""
    @functools.wraps(fn)
    def wrapper(*args, **kwargs):
        browser = Browser()
        try:
            async def go():
                page = await Page(browser).open()
                try:
                    return await fn(page, *args, **kwargs)
                finally:
                    await page.close()
            return asyncio.new_event_loop().run_until_complete(go())
        finally:
            browser.close()
    return wrapper
