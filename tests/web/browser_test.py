#!/usr/bin/env python3
"""The browser build in a real browser: Debian's Chromium, headless, driven over its DevTools
protocol. It serves build-web/ on 127.0.0.1, loads the page, waits for the game's first frame,
compares a screenshot with the expected picture, checks the 16:9 canvas and its bars, touches with
two fingers at once, presses a key, finds the music started by the touch and the tap stored in the
save folder, reloads and finds it still there, and checks the messages for a browser without
WebAssembly or without storage.

    browser_test.py --build DIR --expected PNG [--write-expected] [--figures]

Exit status 0 when every check passes, 1 when one fails, 77 (skipped) when Chromium, the web
build or the Python DevTools client (python3-websocket) is missing.
"""
import argparse
import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
# Mean difference per colour channel (0-255) between the screenshot and the expected picture.
MEAN_DIFFERENCE_BOUND = 3.0
WINDOW = (1280, 720)


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(SKIP)


try:
    import websocket  # Debian's python3-websocket
except ImportError:
    skip("the DevTools client is missing (apt-get install python3-websocket; run with /usr/bin/python3)")


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print(f"ok: {what}")


# --- PNG files, read and written with the standard library -----------------------------------

def read_png(data):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG without interlacing."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("only 8-bit RGB or RGBA PNGs without interlacing are read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        rgb = line if channels == 3 else bytearray(v for i, v in enumerate(line) if i % 4 != 3)
        rows.append(bytes(rgb))
    return width, height, rows


def mean_difference(a, b):
    (wa, ha, ra), (wb, hb, rb) = a, b
    if (wa, ha) != (wb, hb):
        return float("inf")
    total = 0
    for row_a, row_b in zip(ra, rb):
        total += sum(abs(x - y) for x, y in zip(row_a, row_b))
    return total / (wa * ha * 3)


def pixel(picture, x, y):
    _, _, rows = picture
    return tuple(rows[y][3 * x:3 * x + 3])


# --- Chromium over the DevTools protocol -------------------------------------------------------

class Browser:
    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="duskfall-chromium-")
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-extensions", "--mute-audio", "--remote-debugging-port=0",
                 "--remote-debugging-address=127.0.0.1", f"--user-data-dir={self.profile}",
                 f"--window-size={WINDOW[0]},{WINDOW[1]}"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.process = subprocess.Popen([chromium, *flags, "about:blank"], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None or time.time() > deadline:
                raise Failure("Chromium did not start: " + self.process.stderr.read().decode(errors="replace")[-800:])
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10))
        page = next(t for t in targets if t["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=30,
                                                  suppress_origin=True)
        self.next_id = 0
        self.console = []

    def send(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", "")) for a in message["params"]["args"]))
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise Failure(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def wait_for(self, expression, what, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise Failure(f"timed out waiting for {what} ({expression})")

    def screenshot(self):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        return base64.b64decode(data)

    def touch(self, kind, points):
        self.send("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in points])

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


PROBE = "window.Module && Module.duskfallProbe"


def load(browser, url, what="the game's first frame"):
    browser.send("Page.navigate", url=url)
    browser.wait_for("window.duskfallPage && (duskfallPage.phase === 'running' || duskfallPage.phase === 'failed')",
                     what)
    phase = browser.evaluate("duskfallPage.phase")
    if phase == "failed":
        raise Failure("the page failed: " + browser.evaluate("duskfallPage.message"))
    return browser.wait_for(f"{PROBE} && Module.duskfallProbe.frames > 2 && Module.duskfallProbe", "frames")


def wait_probe(browser, condition, what, timeout=10):
    return browser.wait_for(f"{PROBE} && ({condition}) && Module.duskfallProbe", what, timeout)


def canvas_box(browser):
    return browser.evaluate("(function(){var r=document.getElementById('game').getBoundingClientRect();"
                            "return [r.left, r.top, r.width, r.height];})()")


def run(args, url, browser):
    browser.send("Runtime.enable")
    browser.send("Page.enable")
    browser.send("Emulation.setDeviceMetricsOverride", width=WINDOW[0], height=WINDOW[1],
                 deviceScaleFactor=1, mobile=False)
    browser.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    # A slow line shows the loading bar moving before the game's first frame.
    browser.send("Network.enable")
    browser.send("Network.emulateNetworkConditions", offline=False, latency=20,
                 downloadThroughput=6 * 1024 * 1024, uploadThroughput=1024 * 1024)
    browser.send("Page.navigate", url=url)
    seen = browser.wait_for("window.duskfallPage && duskfallPage.loaded > duskfallPage.total / 20 && duskfallPage.loaded < duskfallPage.total"
                            " && !document.getElementById('loading').hidden"
                            " && [duskfallPage.loaded, duskfallPage.total,"
                            " parseFloat(document.querySelector('#loading .fill').style.width)]",
                            "the loading bar part of the way", 30)
    check(0 < seen[2] < 100, f"the loading bar shows {seen[2]:.0f}% while {seen[0]} of {seen[1]} bytes are in")
    browser.send("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)

    started = time.time()
    state = load(browser, url)
    first_frame_ms = browser.evaluate("duskfallPage.firstFrameMs")
    check(state["pictureOk"] and state["fontOk"], "the picture and the font were read")
    check(state["stored"] == -1, "a new browser profile has nothing stored yet")
    check(browser.evaluate("document.getElementById('loading').hidden"), "the loading screen is gone")
    check(browser.evaluate("Module.duskfallSaves.kept"), "the save folder is kept by the browser")
    check(state["locked"], "the save folder's lock can be taken (flock)")
    check(browser.evaluate("Module.duskfallAudio.context.state") == "suspended",
          "no sound before the first touch")

    # The canvas fills a 16:9 window, and shows what the game drew.
    left, top, width, height = canvas_box(browser)
    check(abs(left) < 0.5 and abs(top) < 0.5 and abs(width - 1280) < 0.5 and abs(height - 720) < 0.5,
          f"the canvas fills the 16:9 window ({width}x{height} at {left},{top})")
    shot = browser.screenshot()
    if args.write_expected:
        with open(args.expected, "wb") as f:
            f.write(shot)
        print(f"wrote {args.expected}")
    difference = mean_difference(read_png(shot), read_png(open(args.expected, "rb").read()))
    check(difference < MEAN_DIFFERENCE_BOUND,
          f"the first frame matches the expected picture (mean difference {difference:.2f})")

    # A window of another shape: the frame keeps 16:9 with bars.
    browser.send("Emulation.setDeviceMetricsOverride", width=1000, height=800, deviceScaleFactor=1, mobile=False)
    browser.wait_for("document.getElementById('game').getBoundingClientRect().width === 1000", "the canvas resized")
    left, top, width, height = canvas_box(browser)
    check(abs(width - 1000) < 0.5 and abs(height - 562.5) < 0.5 and abs(top - 118.75) < 0.5,
          f"a 1000x800 window shows the frame at 16:9 between bars ({width}x{height} at {left},{top})")
    tall = read_png(browser.screenshot())
    check(pixel(tall, 500, 40) == (0, 0, 0) and pixel(tall, 500, 760) == (0, 0, 0),
          "the bars above and below are black")
    check(pixel(tall, 500, 400) != (0, 0, 0), "the frame between them is drawn")
    browser.send("Emulation.setDeviceMetricsOverride", width=WINDOW[0], height=WINDOW[1],
                 deviceScaleFactor=1, mobile=False)
    browser.wait_for("document.getElementById('game').getBoundingClientRect().width === 1280", "the canvas resized")

    # Two fingers at once: both are followed; the first is the game's touch.
    presents = browser.evaluate("Module.duskfallView.presents")
    browser.touch("touchStart", [(0, (300, 200)), (1, (900, 500))])
    state = wait_probe(browser, "Module.duskfallProbe.pointers === 2", "two fingers down")
    check(state["mostPointers"] == 2, "two fingers down at once are two pointers")
    browser.touch("touchMove", [(0, (320, 210)), (1, (880, 490))])
    browser.touch("touchEnd", [])
    state = wait_probe(browser, "Module.duskfallProbe.pointers === 0 && Module.duskfallProbe.taps === 1",
                       "the fingers lifted")
    check(state["written"] == 1, "the tap was written into the save folder")
    rects = browser.evaluate("[Module.duskfallView.presents, Module.duskfallView.rectangles]")
    check(rects[0] > presents, "the frame was shown again after the touch")
    state = wait_probe(browser, "Module.duskfallProbe.flushes >= 1", "the save folder flushed")
    stored = browser.evaluate("new Promise(function(done){var r=indexedDB.open('/saves');r.onsuccess=function(){"
                              "var t=r.result.transaction(['FILE_DATA'],'readonly').objectStore('FILE_DATA');"
                              "var g=t.get('/saves/probe.txt');g.onsuccess=function(){done(g.result?"
                              "new TextDecoder().decode(g.result.contents):null)};g.onerror=function(){done(null)}};"
                              "r.onerror=function(){done(null)}})")
    check(stored == "1\n", f"the browser's storage holds the file the tap wrote ({stored!r})")

    # The touch let the music start.
    browser.wait_for("Module.duskfallAudio.context.state === 'running' && Module.duskfallAudio.state === 'playing'",
                     "the music playing", 20)
    state = browser.evaluate(PROBE)
    check(state["music"] == "music/a.mp3", "the music started with the first touch, decoded by the browser")

    # Keys arrive by the engine's names.
    browser.send("Input.dispatchKeyEvent", type="keyDown", key=" ", code="Space", windowsVirtualKeyCode=32)
    browser.send("Input.dispatchKeyEvent", type="keyUp", key=" ", code="Space", windowsVirtualKeyCode=32)
    wait_probe(browser, "Module.duskfallProbe.lastKey === 'space'", "the space key")
    check(True, "the space key reached the game as \"space\"")
    scrolled = browser.evaluate("window.scrollY + document.scrollingElement.scrollTop")
    check(scrolled == 0, "the page did not scroll")

    # A reload keeps what was stored.
    browser.send("Page.reload")
    time.sleep(0.2)
    state = load(browser, url, "the game after a reload")
    check(state["stored"] == 1, f"after a reload the save folder still holds the tap (stored {state['stored']})")

    # Browsers without WebAssembly, or without storage, are told so.
    script = browser.send("Page.addScriptToEvaluateOnNewDocument", source="delete window.WebAssembly;")
    browser.send("Page.navigate", url=url)
    browser.wait_for("window.duskfallPage && duskfallPage.phase === 'failed'", "the page to give up")
    message = browser.evaluate("document.querySelector('#message .text').textContent")
    check("WebAssembly" in message and browser.evaluate("!document.getElementById('message').hidden"),
          "without WebAssembly the page says so")
    browser.send("Page.removeScriptToEvaluateOnNewDocument", identifier=script["identifier"])
    script = browser.send("Page.addScriptToEvaluateOnNewDocument",
                          source="Object.defineProperty(window, 'indexedDB', {get: function() { return undefined; }});")
    state = load(browser, url, "the game without storage")
    check(not browser.evaluate("Module.duskfallSaves.kept") and "no storage" in (browser.evaluate("duskfallPage.notice") or ""),
          "without storage the game runs and the page says saves are not kept")
    browser.send("Page.removeScriptToEvaluateOnNewDocument", identifier=script["identifier"])

    if args.figures:
        sizes = {name: os.path.getsize(os.path.join(args.build, name))
                 for name in ("duskfall.wasm", "duskfall.js", "duskfall.data", "duskfall-data.js")}
        print("figures: first frame %.0f ms after navigation (cold profile, local server); %s" %
              (first_frame_ms, ", ".join(f"{k} {v / 1024:.0f} KiB" for k, v in sizes.items())))
        print("figures: the whole check took %.1f s" % (time.time() - started))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the browser build (build-web)")
    parser.add_argument("--expected", default=os.path.join(HERE, "expected", "probe-first-frame.png"))
    parser.add_argument("--write-expected", action="store_true", help="store this run's screenshot as expected")
    parser.add_argument("--figures", action="store_true", help="print load time and sizes")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "/usr/bin/chromium")
    args = parser.parse_args()

    if not os.path.exists(args.chromium):
        skip("Chromium is not installed (apt-get install chromium)")
    for name in ("index.html", "duskfall.js", "duskfall.wasm", "duskfall.data", "duskfall-data.js"):
        if not os.path.exists(os.path.join(args.build, name)):
            skip(f"the browser build is missing {name} (./scripts/web builds it)")

    server = subprocess.Popen([sys.executable, os.path.join(args.build, "serve.py"), "--root", args.build,
                               "--port", "0", "--quiet"], stdout=subprocess.PIPE, text=True)
    browser = None
    try:
        url = server.stdout.readline().strip() + "index.html"
        if not url.startswith("http://127.0.0.1:"):
            raise Failure("the local server did not start")
        browser = Browser(args.chromium)
        run(args, url, browser)
    except Failure as failure:
        print(f"FAILED: {failure}")
        if browser and browser.console:
            print("page console:\n  " + "\n  ".join(browser.console[-20:]))
        return 1
    finally:
        if browser:
            browser.close()
        server.terminate()
        server.wait(timeout=10)
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
