"""orbrix_e2e.py -- drive the real game under an X display for end-to-end tests.

Every game runs from its own temporary folder: the built executable and a copy
of "Orbrix Resources" are copied there, so a test never touches the build
tree's preferences, and the logs ("Error.out", "Data.out") land there too.

    from orbrix_e2e import OrbrixGame, require_display

    require_display()                      # exit 77 (ctest: skipped) without DISPLAY
    with OrbrixGame() as game:             # copies, starts, waits for the window
        game.wait_for_log("OpenGL Situation:")
        game.key("p")                      # xdotool key names: "Tab", "shift+Up", "F1"
        game.click_logical(512, 384)       # logical screen: 1024 x 768, origin bottom left
        img = game.screenshot()            # PIL image of the game window
        r, g, b = game.pixel(100, 100)     # window pixel, origin top left
        status = game.close()              # close the window, wait, exit status

Where the executable is: the `exe` argument, else $ORBRIX_EXE (ctest sets it).
The resources are the "Orbrix Resources" folder beside that executable.
Tools used: xdotool, ImageMagick's `import`, PIL. LIBGL_ALWAYS_SOFTWARE=1 is
set for the game so that it runs on Mesa's software renderer.
"""

import io
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

RESOURCES = "Orbrix Resources"
WINDOW_NAME = "Orbrix"
MESSAGE_BOX_NAME = "Orbrix Message"
LOGICAL_W, LOGICAL_H = 1024, 768
NOBODY = 65534


def require_display():
    """Exit with 77 (a skipped test for ctest) when there is no X display."""
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY: end-to-end test skipped")
        sys.exit(77)


def _xdotool(*args, check=True, timeout=10):
    r = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=timeout)
    if check and r.returncode != 0:
        raise RuntimeError("xdotool %s failed: %s" % (" ".join(args), r.stderr.strip()))
    return r.stdout


def find_windows(name):
    """Ids of visible windows whose name matches exactly."""
    out = _xdotool("search", "--onlyvisible", "--name", "^%s$" % name, check=False)
    return [w for w in out.split() if w.strip()]


class OrbrixGame:
    """One run of the game in a private folder.

    exe: path of the built `orbrix` (default $ORBRIX_EXE).
    copy_resources: False starts the game without its resource folder.
    fresh_preferences: start from no stored preferences (the default), so a
             player's settings in the build tree never change a test.
    prepare: optional callable(folder) run after copying, before the start
             (edit preferences, remove a file ...).
    env: extra environment variables for the game.
    start: start at once (the default) or leave it to `start()`.
    """

    def __init__(self, exe=None, copy_resources=True, prepare=None, env=None, start=True,
                 window_timeout=90, fresh_preferences=True, as_nobody=False):
        self.exe = exe or os.environ.get("ORBRIX_EXE")
        if not self.exe or not os.path.isfile(self.exe):
            raise RuntimeError("set ORBRIX_EXE to the built orbrix executable (got %r)" % self.exe)
        self.folder = tempfile.mkdtemp(prefix="orbrix_e2e_")
        shutil.copy2(self.exe, os.path.join(self.folder, "orbrix"))
        src = os.path.join(os.path.dirname(os.path.abspath(self.exe)), RESOURCES)
        if copy_resources:
            shutil.copytree(src, self.resources)
            prefs = os.path.join(self.resources, "Preferences")
            if fresh_preferences and os.path.isdir(prefs):
                for name in os.listdir(prefs):
                    if name.endswith(".prf"):
                        os.remove(os.path.join(prefs, name))
        if prepare:
            prepare(self.folder)
        self.env = dict(os.environ)
        self.env.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
        self.env.update(env or {})
        # as_nobody: run without root's right to write anywhere, so that a
        # read-only folder is read-only for the game too.
        self.as_nobody = as_nobody and os.geteuid() == 0
        self.proc = None
        self.window = None
        self.stdout = ""
        self.stderr = ""
        if start:
            self.start(window_timeout)

    # --- paths ---------------------------------------------------------------
    @property
    def resources(self):
        return os.path.join(self.folder, RESOURCES)

    def path(self, *parts):
        """A path inside the game's folder."""
        return os.path.join(self.folder, *parts)

    # --- life cycle ------------------------------------------------------------
    def launch(self):
        """Start the process without waiting for anything."""
        # A second launch would orphan the first game, which then plays on
        # the shared display under every later test.
        if self.running():
            raise RuntimeError("the game is already running (pid %d)" % self.proc.pid)
        self._out = open(self.path("stdout.txt"), "w")
        self._err = open(self.path("stderr.txt"), "w")
        cmd = [self.path("orbrix")]
        if self.as_nobody:
            os.chmod(self.folder, 0o755)
            for root, dirs, files in os.walk(self.folder):
                for n in dirs + files:
                    os.lchown(os.path.join(root, n), NOBODY, NOBODY)
            os.lchown(self.folder, NOBODY, NOBODY)
            cmd = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"] + cmd
        self.proc = subprocess.Popen(cmd, cwd=self.folder, env=self.env,
                                     stdout=self._out, stderr=self._err, start_new_session=True)
        return self

    def start(self, timeout=90):
        """Start the game and wait until its window is up."""
        self.launch()
        self.wait_window(timeout)
        return self

    def wait_window(self, timeout=90):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                self._collect()
                raise RuntimeError("the game ended (status %s) before its window appeared:\n%s"
                                   % (self.proc.returncode, self.stderr))
            for w in find_windows(WINDOW_NAME):
                if self._owned(w):
                    self.window = w
                    return w
            time.sleep(0.2)
        raise TimeoutError("no game window after %s s" % timeout)

    def _owned(self, window):
        # Several games may be up on one display when tests run in parallel;
        # SDL marks its windows with the owning process id.
        pid = _xdotool("getwindowpid", window, check=False).strip()
        return pid == str(self.proc.pid)

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_exit(self, timeout=60):
        """Wait for the process to end; returns its status (negative: killed by that signal)."""
        try:
            self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise TimeoutError("the game did not end within %s s" % timeout)
        self._collect()
        return self.proc.returncode

    def close(self, timeout=60):
        """Close the game's window the way a desktop would and wait for the exit status."""
        if self.window and self.running():
            _xdotool("windowclose", self.window, check=False)
        return self.wait_exit(timeout)

    def terminate(self, timeout=60):
        """SIGTERM, then wait for the exit status."""
        if self.running():
            self.proc.send_signal(signal.SIGTERM)
        return self.wait_exit(timeout)

    def kill(self):
        if self.running():
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait(10)
        self._collect()

    def dismiss_message_boxes(self):
        """Press Return on any system message box the game shows; True when one was found."""
        found = False
        for w in find_windows(MESSAGE_BOX_NAME):
            found = True
            _xdotool("windowactivate", "--sync", w, check=False)
            _xdotool("key", "--window", w, "Return", check=False)
        return found

    def _collect(self):
        for f in ("_out", "_err"):
            h = getattr(self, f, None)
            if h and not h.closed:
                h.close()
        for name, attr in (("stdout.txt", "stdout"), ("stderr.txt", "stderr")):
            p = self.path(name)
            if os.path.exists(p):
                with open(p, errors="replace") as fh:
                    setattr(self, attr, fh.read())

    def cleanup(self):
        self.kill()
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.cleanup()
        return False

    # --- input -----------------------------------------------------------------
    def _on_window(self, command, *args):
        """Run an xdotool command aimed at the game window.

        A key that ends the game (Return on a fatal alert, a quit key) closes
        the window between xdotool's key-down and key-up, which xdotool reports
        as BadWindow: when the game then ends, the key did its work. The
        platform layer may also replace its first window while it looks for a
        GL visual it likes, so a window that has gone is looked up again once."""
        try:
            return _xdotool(command, "--window", self.window, *args)
        except RuntimeError as e:
            if "BadWindow" not in str(e):
                raise
            deadline = time.time() + 5
            while self.running() and time.time() < deadline:
                time.sleep(0.1)
            if not self.running():
                return ""
            self.wait_window(10)
            return _xdotool(command, "--window", self.window, *args)

    def key(self, *keys, delay_ms=60):
        """Press and release keys (xdotool names: "a", "Tab", "shift+Up", "ctrl+period")."""
        self._on_window("key", "--delay", str(delay_ms), *keys)

    def key_down(self, key):
        self._on_window("keydown", key)

    def key_up(self, key):
        self._on_window("keyup", key)

    def type_text(self, text, delay_ms=60):
        self._on_window("type", "--delay", str(delay_ms), text)

    def move(self, x, y):
        """Mouse to window pixel (x, y), origin top left."""
        self._on_window("mousemove", str(int(x)), str(int(y)))

    def click(self, x, y, button=1):
        """Click at window pixel (x, y)."""
        self.move(x, y)
        time.sleep(0.1)
        self._on_window("click", str(button))

    def logical_to_pixel(self, lx, ly):
        """Logical screen point (1024 x 768, origin bottom left) to window pixels."""
        w, h = self.window_size()
        x_off = (w - LOGICAL_W) * 0.5
        return lx + x_off, h - ly

    def click_logical(self, lx, ly, button=1):
        x, y = self.logical_to_pixel(lx, ly)
        self.click(x, y, button)

    # --- output ----------------------------------------------------------------
    def window_geometry(self):
        """(x, y, width, height) of the game window on the root window."""
        out = _xdotool("getwindowgeometry", "--shell", self.window)
        v = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])

    def window_size(self):
        return self.window_geometry()[2:]

    def screenshot(self, save_as=None):
        """PIL image of the game window (RGB); also written to save_as when given."""
        from PIL import Image
        png = subprocess.run(["import", "-window", "root", "png:-"], capture_output=True,
                             timeout=30, check=True).stdout
        img = Image.open(io.BytesIO(png)).convert("RGB")
        x, y, w, h = self.window_geometry()
        img = img.crop((x, y, x + w, y + h))
        if save_as:
            img.save(save_as)
        return img

    def pixel(self, x, y):
        """(r, g, b) at window pixel (x, y), origin top left."""
        return self.screenshot().getpixel((int(x), int(y)))

    def error_log(self):
        """Contents of Error.out so far ("" when not written yet)."""
        p = self.path("Error.out")
        if not os.path.exists(p):
            return ""
        with open(p, errors="replace") as fh:
            return fh.read()

    def wait_for_log(self, text, timeout=60):
        """Wait until Error.out contains text; returns the log."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            log = self.error_log()
            if text in log:
                return log
            if self.proc is not None and self.proc.poll() is not None:
                break
            time.sleep(0.2)
        raise AssertionError("Error.out never held %r; it holds:\n%s" % (text, self.error_log()))

    def wait(self, seconds):
        """Let the game run for a while (frames are not counted: llvmpipe is slow)."""
        time.sleep(seconds)


# --- checks and pictures shared by the scripts ---------------------------------------

failures = []


def check(cond, what):
    """One line per check; the failures are summed up by finish()."""
    print(("ok   " if cond else "FAIL ") + what, flush=True)
    if not cond:
        failures.append(what)


def finish(art=None):
    """Exit 1 with the list of failed checks, or say where the screenshots are."""
    if failures:
        print("%d check(s) failed:" % len(failures))
        for f in failures:
            print("  - " + f)
        sys.exit(1)
    print("all checks passed" + ("; screenshots in " + art if art else ""))


def wait_until(probe, timeout, interval=0.3):
    """Call probe() until it answers (True, value) or the time is up; returns (ok, last value)."""
    deadline = time.time() + timeout
    while True:
        ok, value = probe()
        if ok or time.time() > deadline:
            return ok, value
        time.sleep(interval)


def region(a, x1, y1, x2, y2):
    """Logical rectangle (bottom-left x1, y1 to top-right x2, y2) of a window image as an array."""
    h = a.shape[0]
    return a[h - 1 - y2:h - y1, x1:x2 + 1]


def diff_px(a, b, tol=40):
    """Pixels of two window arrays that differ by more than tol in some channel."""
    return int((abs(a - b).max(axis=2) > tol).sum())


# Advances of the proportional font, for finding the menu titles.
ADV = {}
for chars, w in ((",.", 2), ("!':;I`il", 3), (" ()*[]frt|", 4), ("$/?EFJLScjks", 5),
                 ("+-0123456789=BKPRZ\\^_abdeghnopquvxyz", 6), ("<>ACDGHNTUVXY", 7), ("#%&OQmw", 8),
                 ("@MW", 9)):
    for c in chars:
        ADV[c] = w


def str_dx(s):
    return sum(ADV.get(c, 0) for c in s)


def menu_bar(game, lang_folder="english"):
    """Top-level menus as (x1, x2, title, items), read from the shipped menu file of a language."""
    titles = []
    with open(os.path.join(game.resources, "menus", lang_folder, "Orbrix.txt"), encoding="latin-1") as f:
        lines = f.read().split("\n")[1:]
    i = 0
    while i < len(lines) and lines[i]:
        code, title = lines[i].split(" ", 1)
        items = []
        i += 1
        while i < len(lines) and lines[i]:
            c, t = lines[i].split(" ", 1)
            items.append((int(c), t))
            i += 1
        i += 1
        if code == "0":
            x1 = titles[-1][1] if titles else 10
            titles.append((x1, x1 + str_dx(title) + 20, title, items))
    return titles
