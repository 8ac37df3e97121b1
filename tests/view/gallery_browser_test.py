#!/usr/bin/env python3
"""The gallery page of tessarel-view in a real headless browser.

    gallery_browser_test.py TESSAREL_VIEW FIXTURES            the test
    gallery_browser_test.py TESSAREL_VIEW FIXTURES --screenshot OUT.png
                                                              the README's picture of the page

The test makes a gallery of the sample art and of a file whose name holds markup, opens it in
Chromium over the DevTools protocol (a pipe, no network) and checks that it loads without a
console error, that every picture is loaded and shown at 640x350, and that every name and every
warning tessarel-view gave is on the page as text. Without a browser it is skipped (status 77),
except under CI, which installs one.
"""
import base64
import json
import os
import pathlib
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
TIMEOUT = 30  # seconds for any one answer of the browser
HEADER = [
    b"@NOPAUSE@",
    b"!|1K|*|w04042D1101|1BH80F0200LS050E000B080900000E050000H8|Y00000100",
    b"!|1U060900000000<>Gallery<>",
    b"!|1U068O00000000<>Tessarel 1.0 From VELMORA Software<>|c0B|W00|=00000001",
    b"!|P05000W008G0K8G0K0W0K0W|P05GY0WGY8GHI8GHI0WHI0W|S0109|F0D3B0B|FHA3S0B|#|#|#",
]
# A name with markup, quotes, a space, '#' and a letter outside ASCII, and its one display line
# of 100 columns: cut at the window's 82.
MARKUP_NAME = "<b>&\"x'\u00e9 #1.rip"
MARKUP_WARNING = (
    "18 characters cut at the text window's right edge (82 columns) in 1 display line, the "
    "widest display line 1 at 100 columns; convert with TESSAREL_COLUMNS=80 to fit the art to 80 "
    "columns"
)


def find_browser():
    for name in ("chromium-headless-shell", "chromium"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """Chromium driven over --remote-debugging-pipe: messages are JSON, each ended by a 0 byte."""

    def __init__(self, binary, profile):
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()

        def wire():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        args = [binary, "--no-sandbox", "--disable-gpu", "--no-first-run",
                "--remote-debugging-pipe", "--user-data-dir=" + str(profile)]
        if not binary.endswith("headless-shell"):
            args.append("--headless")
        self.process = subprocess.Popen(args + ["about:blank"], pass_fds=(3, 4), preexec_fn=wire,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None

    def receive(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("the browser did not answer")
            ready, _, _ = select.select([self.from_browser], [], [], left)
            if ready:
                chunk = os.read(self.from_browser, 1 << 16)
                if not chunk:
                    raise EOFError("the browser closed its pipe")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, browser_level=False):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if self.session and not browser_level:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + TIMEOUT
        while True:
            answer = self.receive(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer["result"]
            self.events.append(answer)

    def open(self, url, width, height):
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Runtime", "Log", "Page"):
            self.call(domain + ".enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.call("Page.navigate", {"url": url})
        deadline = time.monotonic() + TIMEOUT
        while not any(e.get("method") == "Page.loadEventFired" for e in self.events):
            self.events.append(self.receive(deadline))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"]["value"]

    def console_errors(self):
        errors = []
        for event in self.events:
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                errors.append(json.dumps(params.get("args")))
            elif method == "Runtime.exceptionThrown":
                errors.append(json.dumps(params.get("exceptionDetails")))
            elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
                errors.append(params["entry"].get("text", "") + " " + params["entry"].get("url", ""))
        return errors

    def close(self):
        try:
            self.call("Browser.close", browser_level=True)
        except (OSError, RuntimeError, TimeoutError, EOFError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)


def sample_art(fixtures, into):
    """The sample RIP files, copied under their own names."""
    names = []
    for rip in sorted(pathlib.Path(fixtures, "art").glob("*/*.RIP")):
        shutil.copyfile(rip, into / rip.name)
        names.append(rip.name)
    return names


def make_gallery(view, work, names):
    run = subprocess.run([view, "--html", "gallery", *names], cwd=work, capture_output=True,
                         timeout=120, stdin=subprocess.DEVNULL)
    return run.returncode, run.stderr.decode("utf-8", "replace")


def fail(problems):
    for problem in problems:
        print("FAILED:", problem)
    return 1


def test(view, fixtures, browser_binary, work):
    names = sample_art(fixtures, work)
    markup = b"".join(line + b"\r\n" for line in HEADER + [b"#" * 100])
    (work / MARKUP_NAME).write_bytes(markup)
    names.append(MARKUP_NAME)
    names.append("missing.rip")
    status, errors = make_gallery(view, work, names)
    problems = []
    if status != 1:
        problems.append(f"status {status} with a missing file, not 1")
    messages = [line for line in errors.splitlines() if line]
    if "tessarel-view: missing.rip: No such file or directory" not in messages:
        problems.append("no failure line for missing.rip: " + errors)
    warnings = [line.split(": warning: ", 1)[1] for line in messages if ": warning: " in line]
    if MARKUP_WARNING not in warnings:
        problems.append("the warning about the 100-column line is not on standard error")

    browser = Browser(browser_binary, work / "profile")
    try:
        browser.open((work / "gallery" / "index.html").as_uri(), 1280, 900)
        images = browser.evaluate(
            "[...document.images].map(i => { const r = i.getBoundingClientRect();"
            " return {src: i.getAttribute('src'), complete: i.complete, natural: [i.naturalWidth,"
            " i.naturalHeight], shown: [r.width, r.height], visible:"
            " getComputedStyle(i).visibility === 'visible' && i.offsetParent !== null}; })")
        text = browser.evaluate("document.body.innerText")
        markup_elements = browser.evaluate("document.querySelectorAll('b, script').length")
        errors_in_console = browser.console_errors()
    finally:
        browser.close()

    problems += [f"console: {error}" for error in errors_in_console]
    drawn = len(names) - 1  # all but the missing file
    if len(images) != drawn:
        problems.append(f"{len(images)} pictures on the page, not {drawn}")
    for image in images:
        if not image["complete"] or image["natural"] != [640, 350]:
            problems.append(f"{image['src']} is not loaded as a 640x350 picture: {image}")
        if image["shown"] != [640, 350] or not image["visible"]:
            problems.append(f"{image['src']} is not shown at 640x350: {image}")
    for name in names:
        if name not in text:
            problems.append(f"the name {name!r} is not on the page")
    for warning in warnings:
        if warning not in text:
            problems.append(f"the warning {warning!r} is not on the page")
    if "failed: No such file or directory" not in text:
        problems.append("the missing file's failure is not on the page")
    if markup_elements != 0:
        problems.append("a name's markup became elements of the page")
    if problems:
        return fail(problems)
    print(f"gallery of {drawn} pictures loaded without console errors, each shown at 640x350, "
          f"with {len(names)} names and {len(warnings)} warnings on the page")
    return 0


def screenshot(view, fixtures, browser_binary, work, out):
    status, errors = make_gallery(view, work, sample_art(fixtures, work))
    if status != 0:
        return fail([f"tessarel-view ended with {status}: {errors}"])
    browser = Browser(browser_binary, work / "profile")
    try:
        browser.open((work / "gallery" / "index.html").as_uri(), 1200, 1180)
        picture = browser.call("Page.captureScreenshot", {"format": "png"})["data"]
    finally:
        browser.close()
    pathlib.Path(out).write_bytes(base64.b64decode(picture))
    return 0


def main(argv):
    if len(argv) not in (3, 5) or (len(argv) == 5 and argv[3] != "--screenshot"):
        print(__doc__)
        return 2
    view, fixtures = os.path.abspath(argv[1]), argv[2]
    browser_binary = find_browser()
    if browser_binary is None:
        message = "no headless Chromium (chromium-headless-shell or chromium) is installed"
        if os.environ.get("CI") == "true":
            print("FAILED:", message, "- CI installs chromium-headless-shell")
            return 1
        print("skipped:", message)
        return SKIP
    with tempfile.TemporaryDirectory(prefix="tessarel-gallery-") as work:
        if len(argv) == 5:
            return screenshot(view, fixtures, browser_binary, pathlib.Path(work),
                              os.path.abspath(argv[4]))
        return test(view, fixtures, browser_binary, pathlib.Path(work))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
