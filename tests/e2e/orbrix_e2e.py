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
Tools used: Xvfb, xdotool, libX11 (pictures), PIL. LIBGL_ALWAYS_SOFTWARE=1 is
set for the game so that it runs on Mesa's software renderer.

Each script gets an X display of its own: the first require_display() or
OrbrixGame starts an Xvfb on a free display number (Xvfb picks it) and ends
it when the script ends, so scripts can run side by side without typing into
or photographing each other's windows. ORBRIX_E2E_DISPLAY=keep uses $DISPLAY
as it is instead (to watch a run on one's own screen).

Waiting on events rather than the clock: the harness starts the game with
ORBRIX_LOG_FRAMES=1, so Error.out gets a line for every frame shown with
the code of the window on top; frames() counts them, wait_frames(n) waits
until n more are on screen, top_window() and wait_top_window(code) follow
the windows (WIN_FLIGHT: flying), wait_paused() the pause; the line also
carries the game's clock: game_time(), wait_game_time(s) (the clock runs
only while the world does, once for each ship in play). error_log() leaves
those lines out.

No chance in a run: every game gets ORBRIX_SEED=1 (the same random regions
and engagement starts each time). A script that must catch a sign that
lasts a moment starts the game with env={"ORBRIX_HOLD_SIGNS": "1"} (or
"hurt", "mark", "torpedo", or several): as a hit starts the red edge flash,
a laser hit the hit mark, or the player's torpedo has burst for 0.3 s, the
game pauses itself and logs "sign held: hit taken from ship N at X Y Z in
ship axes", "sign held: hit mark" or "sign held: torpedo hit" ("... missed");
the HUD and the scene hold still until the script presses p. The game also
logs "ship N destroyed" for another ship's fatal hit.

The one module every script drives the game with; a script imports nothing
but this from the folder (no script imports another). What it offers:

  display      require_display, ensure_display, use_screen(size)
  a game       OrbrixGame (above): launch/start/close/terminate/kill, key,
               key_down/key_up, type_text, move, click, click_logical,
               screenshot, pixel, window_geometry, error_log, wait_for_log,
               frames, wait_frames, frame_state, top_window, wait_top_window,
               wait_paused, game_time, wait_game_time, log_within_game_time
  a player     Pilot(art, prepare=None, env=None): an OrbrixGame as `g`,
               started and flying; key, down, up, hold, click (logical),
               click_px, park_mouse, menu(code), menu_at(x, y, sub_y),
               frames, look, until, shot(name), keep, wait_for(what, test),
               mark/game_time_passed; Grabber(pilot) for quick looks, pulse
               for keypad pulses; one_hoop_region as a `prepare`
  the HUD      target_markers, frame_at, box_line, light_px; choose_enemy
               (the combat set-up with the jackal as the enemy)
  interface    menu_bar, item_y, open_menu_item, shot_path, crop_logical,
               differs; the open dialog: DIALOG_*, LIST_X/LIST_Y,
               OPEN_BUTTON, ROW_COLOUR, listing, row_pixels
  log lines    log_lines, live_speeds, replay_lines (LIVE_LINE, REPLAY_LINE)
  movies       toggle_take, wait_finished
  checks       check, finish, wait_until, wait_for, region, diff_px,
               artifacts(name) for a script's picture folder
"""

# Index of this file:
# [SECTION] window codes and the private display
# [SECTION] pictures and input through X
# [SECTION] one run of the game
# [SECTION] checks and pictures shared by the scripts
# [SECTION] menus, dialogs and pictures of the interface
# [SECTION] the game's own log lines
# [SECTION] movies
# [SECTION] a player at the controls
# [SECTION] the HUD's target markers and the combat set-up

import atexit
import ctypes
import ctypes.util
import io
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

RESOURCES = "Orbrix Resources"
WINDOW_NAME = "Orbrix"
MESSAGE_BOX_NAME = "Orbrix Message"
RENDERING_FILE = "Orbrix Rendering.txt"
LOGICAL_W, LOGICAL_H = 1024, 768
NOBODY = 65534


# "frame N shown, window W, paused P, game time T": one line per frame shown.
FRAME_LINE = re.compile(r"^frame (\d+) shown, window (-?\d+), paused (\d+)(?:, game time ([-0-9.e+]+))?\n", re.M)


# [SECTION] window codes and the private display ----------------------------------

# Window codes of the frame lines (the window on top; 0: the flight view).
WIN_STARTUP, WIN_FLIGHT, WIN_EDITOR, WIN_DATAOUT, WIN_OTHERSHIPS, WIN_JOYSTICK, WIN_RENDERING, WIN_SOUND, \
    WIN_MOVIE = -1, 0, 1, 2, 3, 4, 5, 6, 7
WIN_FILEDLG_SAVE, WIN_ALERT, WIN_SAVEPROMPT, WIN_FILEDLG_OPEN = 999, 1012, 1013, 1014
# Screen of the private display: the game fills it, so at this size the
# logical screen is drawn 1:1. use_screen() gives a script another size.
XVFB_SCREEN = "1024x768x24"

_xvfb = None
_KEEP = []


def _stop_xvfb():
    global _xvfb
    if _xvfb is not None and _xvfb.poll() is None:
        _xvfb.terminate()
        try:
            _xvfb.wait(10)
        except subprocess.TimeoutExpired:
            _xvfb.kill()
    _xvfb = None


def _die_with_parent():
    """In the child before exec: a script killed by ctest's timeout takes its
    Xvfb with it instead of leaving it to hold a display number."""
    PR_SET_PDEATHSIG = 1
    try:
        ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    except (OSError, AttributeError):
        pass


def _launch_xvfb(number, timeout):
    """One Xvfb (number None: it picks a free one); (process, display name) once it
    accepts connections, or (None, None) when it could not start there."""
    r, w = os.pipe()
    cmd = ["Xvfb"] + ([":%d" % number] if number is not None else []) + \
          ["-displayfd", str(w), "-screen", "0", XVFB_SCREEN, "-nolisten", "tcp"]
    proc = subprocess.Popen(cmd, pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True, preexec_fn=_die_with_parent)
    os.close(w)
    # Xvfb writes its display number once it accepts connections.
    said = b""
    deadline = time.time() + timeout
    while time.time() < deadline and not said.endswith(b"\n"):
        ready, _, _ = select.select([r], [], [], max(0.0, deadline - time.time()))
        if not ready:
            break
        chunk = os.read(r, 16)
        if not chunk:
            break
        said += chunk
    os.close(r)
    if not said.strip().isdigit():
        if proc.poll() is None:
            proc.kill()
        proc.wait()
        return None, None
    return proc, ":" + said.decode().strip()


def _start_xvfb(timeout=30):
    """Start an Xvfb on a free display number; sets $DISPLAY. False when Xvfb is missing.

    ORBRIX_E2E_DISPLAYS="60-69" keeps the search inside a range (a shared
    machine where each person has numbers of their own)."""
    global _xvfb
    if shutil.which("Xvfb") is None:
        return False
    span = os.environ.get("ORBRIX_E2E_DISPLAYS", "")
    if span:
        lo, _, hi = span.partition("-")
        numbers = range(int(lo), int(hi or lo) + 1)
    else:
        numbers = [None]
    for number in numbers:
        if number is not None and os.path.exists("/tmp/.X%d-lock" % number):
            continue
        proc, name = _launch_xvfb(number, timeout)
        if proc:
            _xvfb = proc
            atexit.register(_stop_xvfb)
            os.environ["DISPLAY"] = name
            return True
    raise RuntimeError("no Xvfb could start (displays %s)" % (span or "any"))


def use_screen(size):
    """A fresh private display with a screen of `size` ("1920x1080") for the
    games started from now on; the previous one ends."""
    global XVFB_SCREEN, _x11
    XVFB_SCREEN = size + "x24"
    if _x11 is not None:
        # Its server is about to go; a dead connection would end this script.
        _x11.x11.XCloseDisplay(_x11.dpy)
        _x11 = None
    _stop_xvfb()
    if not _start_xvfb():
        raise RuntimeError("no Xvfb for a %s screen" % size)


def ensure_display():
    """An X display for this script: its own Xvfb unless ORBRIX_E2E_DISPLAY=keep. False when there is none."""
    if _xvfb is not None:
        return True
    if os.environ.get("ORBRIX_E2E_DISPLAY") == "keep" and os.environ.get("DISPLAY"):
        return True
    if _start_xvfb():
        return True
    return bool(os.environ.get("DISPLAY"))


def require_display():
    """Exit with 77 (a skipped test for ctest) when no X display can be had."""
    if not ensure_display():
        print("no DISPLAY and no Xvfb: end-to-end test skipped")
        sys.exit(77)


# [SECTION] pictures and input through X ------------------------------------------

class _X11:
    """Pictures straight from the X server through libX11's XGetImage: a
    screenshot tool takes most of a second on a busy machine, this a few ms."""

    def __init__(self):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.c_void_p
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
        x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                              ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
        # A window that went away between two calls is an X error, and libX11's
        # default handler would end this process: note it and go on.
        handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        x11.XSetErrorHandler(ctypes.cast(handler, ctypes.c_void_p))
        _KEEP.append(handler)   # libX11 holds on to it
        self.x11 = x11
        self.name = os.environ.get("DISPLAY", "")
        self.dpy = x11.XOpenDisplay(self.name.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display %r" % self.name)
        self.root = x11.XDefaultRootWindow(self.dpy)

    def geometry(self, window):
        """(x, y, width, height) of a window on the root window, None when it has gone."""
        attrs = ctypes.create_string_buffer(256)   # XWindowAttributes starts x, y, width, height
        if not self.x11.XGetWindowAttributes(self.dpy, window, attrs):
            return None
        _, _, w, h = (ctypes.c_int * 4).from_buffer(attrs)
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        if not self.x11.XTranslateCoordinates(self.dpy, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                              ctypes.byref(child)):
            return None
        return x.value, y.value, w, h

    def ask_to_close(self, window):
        """What a desktop's close button does: a WM_DELETE_WINDOW message to the
        window, which the game answers by quitting. (xdotool's windowclose
        destroys the window under the game instead, and the software renderer
        may still be drawing into it.)"""
        x11 = self.x11
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        protocols = x11.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        delete = x11.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        # XClientMessageEvent on 64-bit Linux: type, serial, send_event,
        # display, window, message_type, format, then the data longs.
        CLIENT_MESSAGE = 33
        ev = ctypes.create_string_buffer(192)
        struct.pack_into("i", ev, 0, CLIENT_MESSAGE)
        struct.pack_into("i", ev, 16, 1)
        struct.pack_into("Q", ev, 24, self.dpy)
        struct.pack_into("QQi", ev, 32, window, protocols, 32)
        struct.pack_into("qq", ev, 56, delete, 0)
        ok = x11.XSendEvent(self.dpy, window, 0, 0, ev)
        x11.XFlush(self.dpy)
        return bool(ok)

    def grab(self, x, y, w, h):
        """RGB bytes (rows top down) of a rectangle of the root window, as a PIL image."""
        from PIL import Image
        ZPIXMAP, ALL_PLANES = 2, 0xFFFFFFFF
        img = self.x11.XGetImage(self.dpy, self.root, x, y, w, h, ALL_PLANES, ZPIXMAP)
        if not img:
            raise RuntimeError("XGetImage failed")
        # XImage on 64-bit Linux: data at 16, bytes_per_line at 44, bits_per_pixel
        # at 48, the destroy function second in the function table, at 96.
        try:
            data = ctypes.c_void_p.from_address(img + 16).value
            bytes_per_line = ctypes.c_int.from_address(img + 44).value
            bits = ctypes.c_int.from_address(img + 48).value
            if bits != 32:
                raise RuntimeError("%d bits per pixel; the grabber reads 32" % bits)
            buf = ctypes.string_at(data, bytes_per_line * h)
        finally:
            destroy = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)(ctypes.c_void_p.from_address(img + 96).value)
            destroy(img)
        return Image.frombuffer("RGB", (w, h), buf, "raw", "BGRX", bytes_per_line, 1).copy()


_x11 = None


def _grabber():
    global _x11
    name = os.environ.get("DISPLAY", "")
    if _x11 is None or _x11.name != name:
        _x11 = _X11()
    return _x11


def grab_root(x, y, w, h):
    """A rectangle of the display's root window as a PIL RGB image, straight
    from the X server: quick enough to look several times a second."""
    return _grabber().grab(x, y, w, h)


def _xdotool(*args, check=True, timeout=10):
    r = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=timeout)
    if check and r.returncode != 0:
        raise RuntimeError("xdotool %s failed: %s" % (" ".join(args), r.stderr.strip()))
    return r.stdout


def find_windows(name):
    """Ids of visible windows whose name matches exactly."""
    out = _xdotool("search", "--onlyvisible", "--name", "^%s$" % name, check=False)
    return [w for w in out.split() if w.strip()]


# [SECTION] one run of the game -----------------------------------------------------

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
    args: command-line arguments for the game (a replay file to play).
    """

    def __init__(self, exe=None, copy_resources=True, prepare=None, env=None, start=True,
                 window_timeout=90, fresh_preferences=True, as_nobody=False, args=()):
        ensure_display()
        self.args = list(args)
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
                    if name.endswith(".prf") or name.endswith(".txt"):
                        os.remove(os.path.join(prefs, name))
            if fresh_preferences:
                # The scene at full scale, whatever the machine's load: the
                # game would otherwise draw it smaller on a busy machine, and
                # the pictures would change from run to run.
                os.makedirs(prefs, exist_ok=True)
                with open(os.path.join(prefs, RENDERING_FILE), "w") as f:
                    f.write("frame_rate off\nscale 100\n")
        if prepare:
            prepare(self.folder)
        self.env = dict(os.environ)
        self.env.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
        self.env["ORBRIX_LOG_FRAMES"] = "1"
        # The same random regions and engagement starts in every run of a
        # script (env={"ORBRIX_SEED": ""} for the clock's seed).
        self.env.setdefault("ORBRIX_SEED", "1")
        # The player's own folders (state, config) inside this run's folder:
        # games running side by side must not share them.
        home = self.path("home")
        os.makedirs(home, exist_ok=True)
        self.env["HOME"] = home
        for var, sub in (("XDG_STATE_HOME", ".local/state"), ("XDG_CONFIG_HOME", ".config"),
                         ("XDG_DATA_HOME", ".local/share")):
            self.env[var] = os.path.join(home, sub)
        # The GL driver's shader cache stays shared: it is safe for several
        # processes, and a cold one slows every start.
        self.env["XDG_CACHE_HOME"] = os.environ.get("XDG_CACHE_HOME") or \
            os.path.join(os.path.expanduser("~"), ".cache")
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
        cmd = [self.path("orbrix")] + self.args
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
            time.sleep(0.05)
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
            try:
                asked = _grabber().ask_to_close(int(self.window))
            except (OSError, RuntimeError, ValueError):
                asked = False
            if not asked:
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

    def screen_scale(self):
        """Pixels a logical unit, as the game last said ("Screen WxH, S pixels a unit"); 1 before it says."""
        found = re.findall(r"^Screen \d+x\d+, ([\d.]+) pixels a unit", self.error_log(), re.M)
        return float(found[-1]) if found else 1.0

    def logical_to_pixel(self, lx, ly):
        """Logical screen point (1024 x 768, origin bottom left) to window pixels: the
        logical screen is centred across the window and stands on its bottom edge."""
        w, h = self.window_size()
        scale = self.screen_scale()
        x_off = (w / scale - LOGICAL_W) * 0.5
        return (lx + x_off) * scale, h - ly * scale

    def top_to_pixel(self, lx, ly):
        """The same for what hangs from the top edge (the menu bar and its menus,
        which move up with the top of a screen taller than the logical one)."""
        w, _ = self.window_size()
        scale = self.screen_scale()
        x_off = (w / scale - LOGICAL_W) * 0.5
        return (lx + x_off) * scale, (LOGICAL_H - ly) * scale

    def click_logical(self, lx, ly, button=1):
        x, y = self.logical_to_pixel(lx, ly)
        self.click(x, y, button)

    # --- output ----------------------------------------------------------------
    def window_geometry(self):
        """(x, y, width, height) of the game window on the root window."""
        try:
            geo = _grabber().geometry(int(self.window))
            if geo:
                return geo
        except (OSError, RuntimeError, ValueError):
            pass
        out = _xdotool("getwindowgeometry", "--shell", self.window)
        v = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])

    def window_size(self):
        return self.window_geometry()[2:]

    def screenshot(self, save_as=None):
        """PIL image of the game window (RGB): what the screen shows there, a
        message box on top included; also written to save_as when given."""
        x, y, w, h = self.window_geometry()
        try:
            img = _grabber().grab(x, y, w, h)
        except (OSError, RuntimeError):
            from PIL import Image
            png = subprocess.run(["import", "-window", "root", "png:-"], capture_output=True,
                                 timeout=30, check=True).stdout
            img = Image.open(io.BytesIO(png)).convert("RGB").crop((x, y, x + w, y + h))
        if save_as:
            img.save(save_as)
        return img

    def pixel(self, x, y):
        """(r, g, b) at window pixel (x, y), origin top left."""
        return self.screenshot().getpixel((int(x), int(y)))

    def _raw_log(self):
        p = self.path("Error.out")
        if not os.path.exists(p):
            return ""
        with open(p, errors="replace") as fh:
            return fh.read()

    def error_log(self):
        """Contents of Error.out so far ("" when not written yet), without the frame lines."""
        return FRAME_LINE.sub("", self._raw_log())

    def wait_for_log(self, text, timeout=60):
        """Wait until Error.out contains text; returns the log."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            log = self.error_log()
            if text in log:
                return log
            if self.proc is not None and self.proc.poll() is not None:
                break
            time.sleep(0.05)
        raise AssertionError("Error.out never held %r; it holds:\n%s" % (text, self.error_log()))

    def frame_state(self):
        """(frames shown so far, code of the window on top, paused) from the last frame line; (0, None, None) before
        the first frame."""
        p = self.path("Error.out")
        try:
            with open(p, "rb") as fh:
                fh.seek(0, os.SEEK_END)
                size = fh.tell()
                fh.seek(max(0, size - 4096))
                tail = fh.read().decode("latin-1")
        except OSError:
            return 0, None, None
        found = FRAME_LINE.findall(tail)
        if not found:
            # The last 4 kB may hold no frame line when other lines are long.
            found = FRAME_LINE.findall(self._raw_log())
        if not found:
            return 0, None, None
        n, win, paused, _ = found[-1]
        return int(n), int(win), int(paused)

    def game_time(self):
        """The game's clock (s) in the last frame shown: it runs only while the
        world does (not paused, no window in front); None before the first frame."""
        p = self.path("Error.out")
        try:
            with open(p, "rb") as fh:
                fh.seek(0, os.SEEK_END)
                fh.seek(max(0, fh.tell() - 4096))
                found = FRAME_LINE.findall(fh.read().decode("latin-1"))
        except OSError:
            return None
        if not found:
            found = FRAME_LINE.findall(self._raw_log())
        return float(found[-1][3]) if found and found[-1][3] else None

    def wait_game_time(self, seconds, timeout=120):
        """Wait until the game's clock has run `seconds` on from now (the world
        moves by its clock, not the wall's); returns the clock."""
        t0 = None
        deadline = time.time() + timeout
        while t0 is None:
            t0 = self.game_time()
            if t0 is None:
                self.wait_frames(1, max(1.0, deadline - time.time()))
        while True:
            t = self.game_time()
            if t is not None and t >= t0 + seconds:
                return t
            if not self.running():
                raise AssertionError("the game ended while waiting for %s s of game time" % seconds)
            if time.time() > deadline:
                raise AssertionError("the game's clock ran only %.2f of %s s within %s s"
                                     % ((t or t0) - t0, seconds, timeout))
            time.sleep(0.02)

    def log_within_game_time(self, text, seconds, timeout=300):
        """Whether Error.out comes to hold text before the game's clock has run
        `seconds` on from now: for what the game does in its own time (a
        torpedo's flight, a blast), however slowly a busy machine runs it."""
        t0 = None
        deadline = time.time() + timeout
        while time.time() < deadline:
            if text in self.error_log():
                return True
            t = self.game_time()
            t0 = t if t0 is None else t0
            if t is not None and t >= t0 + seconds:
                return text in self.error_log()
            if not self.running():
                return False
            time.sleep(0.05)
        raise AssertionError("the game's clock ran only %s of %s s within %s s"
                             % ((self.game_time() or 0) - (t0 or 0), seconds, timeout))

    def wait_paused(self, paused=True, timeout=60, frames=2):
        """Wait until frames show the game paused (or running, paused=False); returns the frame count."""
        deadline = time.time() + timeout
        while self.frame_state()[2] != int(paused):
            if not self.running():
                raise AssertionError("the game ended while waiting for the pause to be %s" % paused)
            if time.time() > deadline:
                raise AssertionError("the game never showed paused=%d" % int(paused))
            time.sleep(0.02)
        return self.wait_frames(frames, max(1.0, deadline - time.time()))

    def frames(self):
        """Frames the game has shown so far (0 before the first)."""
        return self.frame_state()[0]

    def top_window(self):
        """Code of the window on top in the last frame shown (WIN_FLIGHT when none), None before the first frame."""
        return self.frame_state()[1]

    def wait_top_window(self, code, timeout=60, frames=2):
        """Wait until the window `code` is on top and `frames` frames have shown it; returns the frame count."""
        deadline = time.time() + timeout
        while True:
            n, win, _ = self.frame_state()
            if win == code:
                return self.wait_frames(frames, max(1.0, deadline - time.time()))
            if not self.running():
                raise AssertionError("the game ended while waiting for window %d" % code)
            if time.time() > deadline:
                raise AssertionError("window %d never came on top (window %s after %d frames)" % (code, win, n))
            time.sleep(0.02)

    def wait_frames(self, n=2, timeout=60):
        """Wait until n more frames are on the screen (an input sent before
        is then drawn); returns the frame count. Fails on a timeout."""
        last = self.frames()
        target = last + n
        deadline = time.time() + timeout
        while True:
            now = self.frames()
            if now < last:
                target = now + n   # a new run of the game counts from 1 again
            last = now
            if now >= target:
                return now
            if not self.running():
                raise AssertionError("the game ended while waiting for frame %d" % target)
            if time.time() > deadline:
                raise AssertionError("only %d of %d frames shown within %s s" % (now, target, timeout))
            time.sleep(0.02)

    def wait(self, seconds):
        """Let the game run for a while of real time (for what the game itself
        measures in seconds; to see an input drawn, wait_frames is the one)."""
        time.sleep(seconds)


# [SECTION] checks and pictures shared by the scripts -----------------------------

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


def wait_until(probe, timeout, interval=0.1):
    """Call probe() until it answers (True, value) or the time is up; returns (ok, last value)."""
    deadline = time.time() + timeout
    while True:
        ok, value = probe()
        if ok or time.time() > deadline:
            return ok, value
        time.sleep(interval)


def wait_for(cond, timeout):
    """Call cond() until it holds or the time is up; answers whether it held."""
    return wait_until(lambda: (bool(cond()), None), timeout, 0.2)[0]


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


def menu_item_y(index, items):
    """Logical y of the middle of a top-level menu's item `index`."""
    y = 750
    for k, (_, t) in enumerate(items):
        h = 2 if t == "-" else (0 if t == "=" else 12)
        if k == index:
            return y - h / 2
        y -= h
    raise IndexError(index)


def choose_menu_item(game, bar, code):
    """Opens the menu holding item `code` (bar: menu_bar's list) and clicks the
    item, each click drawn before the next."""
    x1, x2, _, items = next(t for t in bar if any(c == code for c, _ in t[3]))
    idx = next(k for k, (c, _) in enumerate(items) if c == code)
    game.move(*game.top_to_pixel((x1 + x2) / 2, 759))   # the bar shows for a pointer at the top
    game.wait_frames(2)
    game.click(*game.top_to_pixel((x1 + x2) / 2, 759))
    game.wait_frames(2)
    game.click(*game.top_to_pixel(x1 + 30, menu_item_y(idx, items)))
    game.wait_frames(2)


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


# [SECTION] menus, dialogs and pictures of the interface ----------------------------

def artifacts(name):
    """The folder for a script's screenshots: $ORBRIX_ARTIFACTS/name (default
    e2e-artifacts/name in the current folder), made if need be."""
    path = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), name)
    os.makedirs(path, exist_ok=True)
    return path


def shot_path(game, name):
    """Where a screenshot goes: $ORBRIX_SHOTS when set (to look at them later), else the game folder."""
    d = os.environ.get("ORBRIX_SHOTS")
    if d:
        os.makedirs(d, exist_ok=True)
        return os.path.join(d, name)
    return game.path(name)


# The older name of menu_item_y, kept for the scripts that use it.
item_y = menu_item_y


def open_menu_item(game, bar, code):
    """Click the title of the menu that holds command `code`, then the command."""
    x1, x2, _, items = next(t for t in bar if any(c == code for c, _ in t[3]))
    index = next(k for k, (c, _) in enumerate(items) if c == code)
    game.click_logical((x1 + x2) / 2, 759)
    game.wait_frames(2)   # the menu is open
    game.click_logical(x1 + 30, item_y(index, items))


def crop_logical(img, lx1, ly1, lx2, ly2):
    """Crop of a logical rectangle (origin bottom left) from a 1024 x 768 window image (PIL)."""
    return img.crop((int(lx1), 768 - int(ly2), int(lx2), 768 - int(ly1)))


def differs(a, b, min_pixels=50):
    """Whether two PIL pictures of one size differ in at least min_pixels pixels."""
    pa, pb = a.load(), b.load()
    n = sum(1 for x in range(a.size[0]) for y in range(a.size[1]) if pa[x, y] != pb[x, y])
    return n >= min_pixels


# The 341 x 484 open dialog is centred on the logical screen; its name list is
# the 280 x 220 box whose centre row lies 210 units below the dialog's top.
DIALOG_X, DIALOG_Y, DIALOG_W, DIALOG_H = 342, 142, 341, 484
LIST_X, LIST_Y = DIALOG_X + 20, DIALOG_Y + DIALOG_H - 210
OPEN_BUTTON = (DIALOG_X + DIALOG_W - 70, DIALOG_Y + 32)
ROW_COLOUR = (132, 226, 255)   # list rows (colour 40 of the interface image)


def listing(folder, ext):
    """The names the dialog lists for a folder: sub-folders and files of one kind, by name."""
    names = [n for n in os.listdir(folder) if not n.startswith(".") and
             (os.path.isdir(os.path.join(folder, n)) or n.lower().endswith(ext))]
    return sorted(names, key=lambda n: n.encode())


def row_pixels(img, c):
    """Pixels of list-row colour in row c (0 = centre, positive = lower) of the dialog's name list."""
    y_text = LIST_Y - 10 * c - 3
    box = (LIST_X + 18, 768 - (y_text + 9), LIST_X + 240, 768 - (y_text - 2))
    crop = img.crop(box)
    return sum(1 for p in crop.getdata() if all(abs(p[i] - ROW_COLOUR[i]) < 40 for i in range(3)))


# [SECTION] the game's own log lines -------------------------------------------------

# Once a second of game time in flight (with the frame log on), and in a replay.
LIVE_LINE = re.compile(r"^speed (\d+) m/s, throttle [-0-9.e]+(?: reverse)?, game time ([-0-9.e]+)$", re.M)
REPLAY_LINE = re.compile(r"^replay at ([-0-9.e]+) s, speed ([-0-9.e]+), ship speed (\d+) m/s, game time ([-0-9.e]+)$",
                         re.M)


def live_speeds(log):
    """(speed in m/s, game time) of each live flight line."""
    return [(int(m.group(1)), float(m.group(2))) for m in LIVE_LINE.finditer(log)]


def replay_lines(log):
    """(replay time, replay speed, ship speed, game time) of each replay line."""
    return [(float(m.group(1)), float(m.group(2)), int(m.group(3)), float(m.group(4)))
            for m in REPLAY_LINE.finditer(log)]


def log_lines(game, prefix):
    """Lines of Error.out (frame lines left out) that start with prefix."""
    return [ln for ln in game.error_log().splitlines() if ln.startswith(prefix)]


# [SECTION] movies -------------------------------------------------------------------

def toggle_take(game):
    """Control+space as the keyboard really types it. Keys sent to the window
    alone leave the server's keyboard untouched, and the toolkit, squaring its
    modifiers with the server between the slower frames of a take, then loses
    the Control of the stopping key."""
    subprocess.run(["xdotool", "windowfocus", "--sync", game.window], capture_output=True, timeout=10)
    subprocess.run(["xdotool", "key", "--delay", "80", "ctrl+space"], capture_output=True, timeout=10)


def wait_finished(path, timeout=20):
    """A finished take carries its index ("moov") at the end of the file."""
    def done():
        try:
            with open(path, "rb") as fh:
                return b"moov" in fh.read()
        except OSError:
            return False
    return wait_for(done, timeout)


# [SECTION] a player at the controls -------------------------------------------------

W, H = LOGICAL_W, LOGICAL_H
# The longest step the game's world takes in one frame (s): below 12.5 frames
# a second the world runs slower than the wall clock.
FRAME_STEP_MAX = 0.08
# Menu bar positions (window pixels): the "Ships and regions" title, its
# "Random region" item, and the six recipes of the sub-menu.
SHIPS_MENU_X = 100
RANDOM_REGION_Y = 48
RECIPE_Y = {307: 48, 308: 61, 309: 73, 310: 85, 311: 97, 312: 109}


def one_hoop_region(folder):
    """A `prepare` for OrbrixGame: the default region is one hoop, so that the
    only thing to target besides it is the other ship."""
    with open(os.path.join(folder, RESOURCES, "regions", "default.reg"), "w") as f:
        f.write("I\n1 version  -- one hoop: nothing to target but the other ship\n"
                "HOOP 0 0 -400 0 0 0 100\nEND\n")


def kept_difficulty(folder, level):
    """In a `prepare`: the difficulty a player chose in an earlier game
    ("Cadet", "Pilot" or "Ace"; a fresh install plays at Cadet)."""
    prefs = os.path.join(folder, RESOURCES, "Preferences")
    os.makedirs(prefs, exist_ok=True)
    with open(os.path.join(prefs, "Orbrix Difficulty.txt"), "w") as f:
        f.write("difficulty %s\n" % level)


def light_px(a):
    """Lit pixels of a picture array."""
    return int((a.max(axis=2) > 120).sum())


class Pilot:
    """The game as the player sees it: keys, held keys, menu clicks, pictures.
    `g` is the OrbrixGame underneath; `art` the folder its kept pictures go to.
    Starts the game and waits until it flies with the start-up screen gone."""

    def __init__(self, art, prepare=None, env=None, **game_args):
        self.art = art
        os.makedirs(art, exist_ok=True)
        self.g = OrbrixGame(prepare=prepare, env=env, **game_args)
        self.dir = self.g.folder
        self.win = self.g.window
        self.g.wait_for_log("lowest free text index=", timeout=120)
        self.g.wait_top_window(WIN_FLIGHT, 120, frames=3)   # past the start-up screen
        self.bar = menu_bar(self.g)
        self.shots = 0

    def alive(self):
        return self.g.running()

    # --- keys and the mouse ---
    def key(self, *keys, delay=60):
        self.g.key(*keys, delay_ms=delay)

    def down(self, key):
        self.g.key_down(key)

    def up(self, key):
        self.g.key_up(key)

    def hold(self, key, seconds):
        """Hold a key for a time of the player's hand (the game measures it itself)."""
        self.down(key)
        time.sleep(seconds)
        self.up(key)

    def click(self, lx, ly):
        """Click a logical point, and wait until two frames have drawn what it did."""
        self.g.click_logical(lx, ly)
        self.g.wait_frames(2)

    def click_px(self, px, py):
        """Click at window pixel (px, py), origin top left."""
        self.g.move(px, py)
        self.frames(2)
        self.g.click(px, py)
        self.frames(3)

    def park_mouse(self):
        self.g.move(900, 400)
        self.g.wait_frames(1)

    def menu(self, code):
        """Choose the menu command `code` with the mouse."""
        x1, x2, _, items = next(t for t in self.bar if any(c == code for c, _ in t[3]))
        idx = next(k for k, (c, _) in enumerate(items) if c == code)
        self.click((x1 + x2) / 2, 759)
        self.click(x1 + 30, item_y(idx, items))
        self.park_mouse()

    def menu_at(self, title_x, item_y_px, sub_item_y=None):
        """Choose a menu item by window pixels: the bar shows while the mouse is at the top."""
        self.g.move(title_x, 8)
        self.frames(3)
        self.click_px(title_x, 8)
        self.click_px(title_x, item_y_px)
        if sub_item_y is not None:
            self.click_px(title_x, sub_item_y)
        self.g.move(512, 600)

    # --- frames and the game's clock ---
    def frames(self, n=3):
        """Let the game show n more frames (an input sent before is then drawn)."""
        self.g.wait_frames(n)

    def mark(self):
        """Now, for game_time_passed: (wall time, frames shown)."""
        return time.time(), self.g.frames()

    def game_time_passed(self, seconds, since):
        """Whether the game's world has surely run `seconds` since the mark: that
        much wall time, and enough frames even at the longest step a frame takes."""
        t0, f0 = since
        return time.time() - t0 >= seconds and self.g.frames() - f0 >= seconds / FRAME_STEP_MAX

    # --- pictures ---
    def look(self):
        """The logical screen now as an int16 RGB array, not kept."""
        import numpy as np
        im = self.g.screenshot()
        ww, wh = im.size
        x0 = max(0, (ww - W) // 2)
        y0 = max(0, wh - H)
        return np.asarray(im.crop((x0, y0, x0 + W, y0 + H))).astype(np.int16)

    def until(self, cond, timeout=30):
        """Look every frame until cond(picture) holds or the time is up; answers the last picture."""
        deadline = time.time() + timeout
        while True:
            pic = self.look()
            if cond(pic) or time.time() > deadline or not self.alive():
                return pic
            self.frames(1)

    def keep(self, pic, name):
        """Keep a picture already looked at; returns it. A check must judge the
        picture its wait saw: a new one may have lost what a moment showed."""
        from PIL import Image
        self.shots += 1
        Image.fromarray(pic.astype("uint8")).save(os.path.join(self.art, "%02d_%s.png" % (self.shots, name)))
        return pic

    def shot(self, name=None):
        """The window as an int16 RGB array; kept under `art` when named."""
        import numpy as np
        im = self.g.screenshot()
        if name:
            self.shots += 1
            im.save(os.path.join(self.art, "%02d_%s.png" % (self.shots, name)))
        return np.asarray(im).astype(np.int16)

    def wait_for(self, what, test, timeout=60, name=None):
        """Look every frame until test(picture) holds, then check it; answers (the last picture, whether it held)."""
        deadline = time.time() + timeout
        pic = self.shot()
        while not test(pic) and time.time() < deadline and self.alive():
            self.g.wait_frames(1, max(1.0, deadline - time.time()))
            pic = self.shot()
        ok = test(pic)
        if name:
            self.keep(pic, name)
        check(ok, what)
        return pic, ok

    def close(self):
        try:
            self.g.terminate(30)
        finally:
            self.g.cleanup()


class Grabber:
    """Pictures of the window straight from the X server as int16 arrays: a
    pilot must look several times a second."""

    def __init__(self, game):
        self.geometry = game.g.window_geometry()

    def __call__(self):
        import numpy as np
        return np.asarray(grab_root(*self.geometry), dtype=np.int16)

    def close(self):
        pass


def pulse(game, keys_secs):
    """Holds each keypad key for its own time, all starting together (the
    player's hand: the game turns the ship for as long as a key is down)."""
    if not keys_secs:
        return
    for k, _ in keys_secs:
        game.g.key_down(k)
    t0 = time.time()
    for k, secs in sorted(keys_secs, key=lambda ks: ks[1]):
        time.sleep(max(0.0, t0 + secs - time.time()))
        game.g.key_up(k)


# [SECTION] the HUD's target markers and the combat set-up ----------------------------

def frame_corners(m, through=None):
    """Centres of every 10 x 10 frame outline in a pixel mask, top first: a
    corner with eight pixels running right and eight running up (the
    outline's bottom left is its one whole corner; the plan's squares are
    4 x 4, text strokes shorter). `through`: pixels a run may cross (lines
    drawn over the frame), though the corner and most of each run must be in
    the mask."""
    import numpy as np
    run = 8
    own = 6   # of the eight pixels of each run, at least this many in the mask
    h, w = m.shape
    along = m if through is None else (m | through)
    right = m.copy()
    up = m.copy()
    n_right = m.astype(np.int16)
    n_up = m.astype(np.int16)
    for k in range(1, run):
        right[:, :w - k] &= along[:, k:]
        right[:, w - k:] = False
        up[k:, :] &= along[:h - k, :]
        up[:k, :] = False
        n_right[:, :w - k] += m[:, k:]
        n_up[k:, :] += m[:h - k, :]
    ys, xs = np.nonzero(right & up & (n_right >= own) & (n_up >= own))
    return [(float(x) + 5, float(y) - 5) for x, y in zip(xs, ys)]


def frame_at(m, through=None):
    """Centre of the first frame outline in a pixel mask (frame_corners), or None."""
    found = frame_corners(m, through)
    return found[0] if found else None


def crossing_lines(a):
    """Pixels of the lines the HUD draws over a target's frame: the centre
    cross, the grey heading lines and the green ones, bright and at least as
    green as they are red (never the orange or red of other signs)."""
    r, g = a[..., 0], a[..., 1]
    return (r > 100) & (g > 100) & (g > r - 40)


def target_markers(a):
    """Image centres of the target's forward (yellow) and reverse (orange)
    frames, each None when not found. The frames are drawn at alpha 0.6 and
    darkened further under the target box, so only the hue is sure. A target
    right on the nose has the centre cross and the grey heading lines drawn
    over its frame: a run may cross a bright pixel as red as it is green."""
    r, g, b = a[..., 0], a[..., 1], a[..., 2]
    warm = (r > 90) & (b * 10 < r * 3)
    yellow = warm & (g > r - 25)          # a green HUD line crossing it only adds green
    orange = warm & (g * 10 > r * 3) & (g * 10 < r * 7)
    crossing = crossing_lines(a)
    return frame_at(yellow, crossing), frame_at(orange, crossing)


def box_line(a, m, left):
    """Full-yellow pixels of the target box's bottom line: "  IN TORP RANGE" in
    its left half, " IN LASER RANGE" in its right half. The box sits beside the
    forward marker, on its right when it fits, else on its left. Inside the
    blast radius the left slot says "  DANGER CLOSE" in red."""
    x, y = int(m[0]), int(m[1])
    best = 0
    for bx in (x + 18, x - 322):   # the box's text starts here, right or left of the marker
        x1 = bx if left else bx + 152
        box = a[y + 6:y + 20, max(0, x1):max(0, x1 + 100)]
        r, g, b = box[..., 0], box[..., 1], box[..., 2]
        best = max(best, int(((r > 200) & (g > 200) & (b < 80)).sum()))
    return best


def white_diagonals(a, at, reach, run):
    """The laser hit mark round an image point: white strokes along both
    diagonals (`run` white pixels in a row each way) within `reach` pixels,
    which the HUD's straight lines and the stars do not make."""
    x, y = int(at[0]), int(at[1])
    win = a[max(0, y - reach):y + reach, max(0, x - reach):x + reach]
    white = (win[..., 0] > 230) & (win[..., 1] > 230) & (win[..., 2] > 230)
    h, w = white.shape
    down = white.copy()   # image down-right
    rise = white.copy()   # image up-right
    for k in range(1, run):
        down[:h - k, :w - k] &= white[k:, k:]
        down[h - k:, :] = False
        down[:, w - k:] = False
        rise[k:, :w - k] &= white[:h - k, k:]
        rise[:k, :] = False
        rise[:, w - k:] = False
    return bool(down.any() and rise.any())


COMBAT_SETUP = 602
# Window 3 (520 x 275) is centred.
COMBAT_X, COMBAT_Y, COMBAT_DY = 252, 247, 275
LIST_LX, LIST_LY = 20, 484 - 210   # centre row of the dialog's file list, in the dialog
SHIP_ROW_Y = 189                   # the other ship's row in the combat set-up
SCATTER_THOUSANDS_X, SCATTER_UP_Y = 178, 243   # up arrow over the scatter's thousands digit
ENEMY = "jackal.spa"
CURRENT = "agamemnon.spa"   # the other ship of a fresh install


def choose_enemy(game, flight, scatter_steps=4):
    """The README's combat set-up with a Pilot: the jackal for the other ship,
    ticked an enemy; scatter_steps clicks raise the scatter distance by
    1 000 m each (0 leaves it at the 1 000 m a fresh install has)."""
    combat_box = lambda a: region(a, COMBAT_X, COMBAT_Y, COMBAT_X + 520, COMBAT_Y + COMBAT_DY)
    game.menu(COMBAT_SETUP)
    combat, _ = game.wait_for("the combat set-up window opens",
                              lambda a: diff_px(combat_box(flight), combat_box(a)) > 20000, name="combat_setup")
    # A longer scatter (5 000 m) gives time to turn onto the fighter before it
    # is in range: it then comes head on, and head on it hardly moves on the HUD.
    if scatter_steps:
        scatter = lambda a: region(a, COMBAT_X + 150, COMBAT_Y + 215, COMBAT_X + 220, COMBAT_Y + 235)
        for _ in range(scatter_steps):
            game.click(COMBAT_X + SCATTER_THOUSANDS_X, COMBAT_Y + SCATTER_UP_Y)
        game.park_mouse()
        combat, _ = game.wait_for("the scatter distance goes up to 5 000 m",
                                  lambda a: diff_px(scatter(combat), scatter(a)) > 6, name="scatter_5000")
    name_box = lambda a: region(a, COMBAT_X + 150, COMBAT_Y + SHIP_ROW_Y - 8, COMBAT_X + 420, COMBAT_Y + SHIP_ROW_Y + 12)

    # The folder icon of the other ship's row opens the open dialog on the ship folder.
    game.click(COMBAT_X + 140 - 17, COMBAT_Y + SHIP_ROW_Y + 2)
    game.park_mouse()
    list_box = lambda a: region(a, DIALOG_X + LIST_LX + 20, DIALOG_Y + LIST_LY - 100,
                                DIALOG_X + LIST_LX + 270, DIALOG_Y + LIST_LY + 100)
    dialog, up = game.wait_for("the open dialog shows the ship files",
                               lambda a: light_px(list_box(a)) > 300, name="open_dialog")
    if not up:
        return False
    # The list is sorted by name and opens centred on the row's current file
    # (the agamemnon); a click on a name c rows away brings it to the centre.
    # The letters of row c stand 3 units under the row's line and reach 8 up.
    ships = sorted(n for n in os.listdir(os.path.join(game.g.resources, "spaceships"))
                   if n.endswith(".spa"))
    current = ships.index(CURRENT) if CURRENT in ships else len(ships) // 2
    c = ships.index(ENEMY) - current
    if c != 0:
        game.click(DIALOG_X + LIST_LX + 100, DIALOG_Y + LIST_LY - 10 * c + 2)
    game.shot("jackal_chosen")
    game.click(DIALOG_X + DIALOG_W - 70, DIALOG_Y + 32)   # Open
    game.park_mouse()
    chosen, _ = game.wait_for("the chosen file replaces the agamemnon in the ship's row",
                              lambda a: diff_px(name_box(combat), name_box(a)) > 150, name="jackal_in_row")

    tick = lambda a: region(a, COMBAT_X + 432, COMBAT_Y + SHIP_ROW_Y - 4, COMBAT_X + 448, COMBAT_Y + SHIP_ROW_Y + 12)
    game.click(COMBAT_X + 440, COMBAT_Y + SHIP_ROW_Y + 4)
    game.park_mouse()
    game.wait_for('"is enemy" is ticked', lambda a: diff_px(tick(chosen), tick(a), 30) > 10, name="is_enemy")

    game.click(COMBAT_X + 12, COMBAT_Y + COMBAT_DY - 10)
    game.g.move(512, 700)
    game.wait_for("closing the window goes back to the flight",
                  lambda a: diff_px(combat_box(combat), combat_box(a)) > 20000, name="back_to_flight")
    return True
