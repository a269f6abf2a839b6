"""The browser build played in headless chromium as on a phone (390 x 844 at pixel ratio 3,
touch): the site of ./run-web (NINEFOLD_WEB_SITE) served on 127.0.0.1, driven through the
DevTools protocol. NINEFOLD_DESKTOP names the desktop program, for the replay comparison."""
import asyncio
import json
import os
import re
import subprocess
import tempfile
import unittest

from devtools import Browser, Page, Server, design_to_css

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SITE = os.environ.get("NINEFOLD_WEB_SITE", os.path.join(ROOT, "build-web", "site"))
DESKTOP = os.environ.get("NINEFOLD_DESKTOP", os.path.join(ROOT, "build", "app", "ninefold"))
ACCEPT = (195, 484)  # the consent form's Accept button, CSS pixels


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.extra = tempfile.mkdtemp(prefix="ninefold-web-extra-")
        cls.server = Server(SITE, extra=cls.extra)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def setUp(self):
        self.browser = Browser()
        self.loop = asyncio.new_event_loop()
        self.page = self.loop.run_until_complete(Page(self.browser).open())

    def tearDown(self):
        self.loop.run_until_complete(self.page.close())
        self.loop.close()
        self.browser.close()

    def run_async(self, coro):
        return self.loop.run_until_complete(coro)

    async def load(self, query="", frames=3):
        sep = "&" if query else ""
        await self.page.goto(self.server.url("index.html?nosw" + sep + query))
        await self.page.wait_for("window.NF && NF.frames >= %d" % frames, 90, "the first frames")

    async def wait_console(self, text, timeout=30):
        for _ in range(int(timeout * 10)):
            if any(text in line for _, line in self.page.console):
                return
            await asyncio.sleep(0.1)
        self.fail("no console line with %r; seen: %r" % (text, self.page.console[-10:]))

    async def pixel(self, x, y):
        """The canvas's colour at CSS point (x, y), as [r, g, b, a]."""
        return await self.page.eval(
            "Array.from(document.getElementById('screen').getContext('2d')"
            ".getImageData(%d * devicePixelRatio, %d * devicePixelRatio, 1, 1).data)" % (x, y))

    async def region(self, x, y, w, h):
        """A digest of the canvas's pixels in a CSS rectangle."""
        return await self.page.eval(
            "(() => { const r = devicePixelRatio; const d = document.getElementById('screen')"
            ".getContext('2d').getImageData(%d * r, %d * r, %d * r, %d * r).data; let h = 0;"
            " for (let i = 0; i < d.length; i++) h = (h * 31 + d[i]) | 0; return h; })()"
            % (x, y, w, h))

    async def store(self):
        return await self.page.eval(
            "JSON.stringify(Object.fromEntries(Object.entries(localStorage)"
            ".filter(e => e[0].indexOf('ninefold:v:') === 0)))")

    async def accept_consent(self):
        await self.wait_console("consent: asking the player")
        await self.page.wait_frames(3)
        await self.page.tap(*ACCEPT)
        await self.wait_console("consent: PERSONALIZED")

    def assert_no_errors(self):
        self.assertEqual(self.page.errors, [])


class FirstVisit(PageTest):
    def test_the_consent_form_covers_the_first_screen_until_answered(self):
        async def go():
            await self.load()
            await self.wait_console("consent: asking the player")
            await self.page.wait_frames(5)
            form = await self.pixel(195, 300)
            self.assertGreater(sum(form[:3]), 600, "the light consent form at the centre")
            self.assertNotIn("ConsentStatus", await self.store())
            await self.page.tap(*ACCEPT)
            await self.wait_console("consent: PERSONALIZED")
            await self.page.wait_frames(10)
            behind = await self.pixel(195, 300)
            self.assertLess(sum(behind[:3]), 300, "the game's dark board once answered")
            self.assertIn("ninefold:v:ConsentStatus", await self.store())
            self.assert_no_errors()
        self.run_async(go())


class Playing(PageTest):
    def test_level_one_won_by_touch_drags_and_its_rewards_survive_a_reload(self):
        async def go():
            await self.load("level=1&seed=3")
            await self.accept_consent()
            await asyncio.sleep(3)  # the level's intro
            # Aims across the board, one volley each, until the level is won.
            targets = [x for x in (320, 120, 520, 220, 420, 60, 580) for _ in (0, 1)]
            line = ""
            for i in range(30):
                x, y = design_to_css(targets[i % len(targets)], 420)
                await self.page.drag(195, 500, x, y)
                for _ in range(50):
                    line = await self.page.eval("document.getElementById('result').textContent")
                    if line:
                        break
                    await asyncio.sleep(0.1)
                if line:
                    break
            self.assertTrue(line, "the level ended")
            result = json.loads(line)
            self.assertEqual(result["result"], "won")
            self.assertGreaterEqual(result["stars"], 1)
            won = json.loads(await self.store())
            # A reload (as a killed tab's next visit) starts from what was stored.
            await self.load()
            await self.page.wait_frames(30)
            again = json.loads(await self.store())
            for key in ("ninefold:v:Coin", "ninefold:v:_StarLv"):
                kept = [k for k in won if k.startswith(key)]
                self.assertTrue(kept, "%s stored after the win" % key)
                for k in kept:
                    self.assertEqual(again.get(k), won[k], k)
            self.assert_no_errors()
        self.run_async(go())


class Languages(PageTest):
    # Rows of the language window (CSS pixels): English, Simplified Chinese, Portuguese.
    ROWS = {"English": 251, "ChineseSimplified": 289, "Portuguese": 591}

    async def highlighted(self):
        """The rows drawn as the chosen one (yellow)."""
        rows = []
        for name, y in self.ROWS.items():
            r, g, b, _ = await self.pixel(90, y)
            if r > 200 and g > 150 and b < 120:
                rows.append(name)
        return rows

    def test_the_browsers_language_first_then_the_players_choice(self):
        async def go():
            await self.page.send("Emulation.setUserAgentOverride",
                                 {"userAgent": "Mozilla/5.0 (Linux; Android 14) Chrome/120",
                                  "acceptLanguage": "zh-CN,zh"})
            await self.load("window=LanguageWnd")
            await self.accept_consent()
            await self.page.wait_frames(20)
            self.assertEqual(await self.highlighted(), ["ChineseSimplified"])
            title = await self.region(120, 195, 150, 30)
            await self.page.tap(195, self.ROWS["Portuguese"])
            await self.page.wait_frames(20)
            self.assertEqual(await self.highlighted(), ["Portuguese"])
            # The window's own title is now written in the language chosen.
            self.assertNotEqual(await self.region(120, 195, 150, 30), title)
            self.assert_no_errors()
        self.run_async(go())


class Windows(PageTest):
    def test_every_window_opens_by_itself_without_an_error(self):
        with open(os.path.join(ROOT, "ui", "wnd_registry.cpp")) as f:
            names = re.findall(r'\{"([A-Za-z]+)"', f.read())
        self.assertGreater(len(names), 10)

        async def go():
            for name in names:
                self.page.errors.clear()
                await self.load("window=" + name, frames=8)
                self.assertEqual(self.page.errors, [], name)
        self.run_async(go())


class Replays(PageTest):
    def test_a_game_recorded_by_the_desktop_gives_the_same_line_in_the_page(self):
        if not os.path.exists(DESKTOP):
            self.skipTest("no desktop program at " + DESKTOP)
        games = [["--level", "1", "--autoplay", "--seed", "3"],
                 ["--endless", "--autoplay", "--seed", "5", "--rounds", "3"]]

        async def go():
            for i, flags in enumerate(games):
                record = os.path.join(self.extra, "game%d.txt" % i)
                data = tempfile.mkdtemp(prefix="ninefold-web-data-")
                desktop = subprocess.run(
                    [DESKTOP, "--headless", "--data-dir", data, "--record", record] + flags,
                    capture_output=True, text=True, timeout=300,
                    env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
                expected = desktop.stdout.strip().splitlines()[-1]
                await self.load("replay=extra/game%d.txt" % i)
                line = await self.page.wait_for(
                    "document.getElementById('result').textContent", 300, "the replay's line")
                self.assertEqual(line, expected, " ".join(flags))
            self.assert_no_errors()
        self.run_async(go())


if __name__ == "__main__":
    unittest.main()
