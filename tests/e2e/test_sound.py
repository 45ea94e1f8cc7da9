#!/usr/bin/env python3
"""test_sound.py -- the cockpit sounds a player hears, recorded, and a game with no sound device.

1. OpenAL Soft's wave-file output records everything the game plays, in real
   time. The player idles at throttle 0, then opens the throttle fully ("0");
   the recording at full throttle must be louder (RMS) and higher
   (spectral centroid, and the share of power in the 250 Hz - 2 kHz band:
   the roar, pitched up by the thrust, rises over the low cockpit hum) than
   at idle.
2. With no usable output the game still starts and flies, says why in one
   line of Error.out, raises no alert, and ends normally.
3. The missing device is not stored as the player's choice: the next start
   in the same folder, with a device, plays sound.
"""
import os
import struct
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display, check, failures, wait_until, WIN_FLIGHT  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "sound")


def read_wave(path):
    """(mono samples as floats, rate) of a PCM or float WAVE; the header's
    sizes are not trusted (the writer fills them in only when it closes)."""
    b = open(path, "rb").read()
    i = b.find(b"fmt ")
    tag, ch, rate, _, _, bits = struct.unpack("<HHIIHH", b[i + 8:i + 24])
    raw = b[b.find(b"data", i) + 8:]
    if bits == 32:
        x = np.frombuffer(raw[:len(raw) // 4 * 4], "<f4").astype(float)
    elif bits == 16:
        x = np.frombuffer(raw[:len(raw) // 2 * 2], "<i2") / 32768.0
    else:
        x = (np.frombuffer(raw, np.uint8) - 128.0) / 128.0
    n = len(x) // ch * ch
    return x[:n].reshape(-1, ch).mean(axis=1), rate


def stretch(x, rate, t0, t1):
    """RMS, spectral centroid (Hz) and the share of power between 250 Hz and
    2 kHz of the samples from t0 to t1 seconds."""
    s = x[int(t0 * rate):int(t1 * rate)]
    p = np.abs(np.fft.rfft(s)) ** 2
    f = np.fft.rfftfreq(len(s), 1.0 / rate)
    total = max(p.sum(), 1e-30)
    mid = p[(f >= 250) & (f < 2000)].sum() / total
    return float(np.sqrt(np.mean(s * s))), float((f * p).sum() / total), float(mid)


def recorded_run():
    g = OrbrixGame(start=False)
    try:
        wav = g.path("cockpit.wav")
        conf = g.path("alsoft.conf")
        with open(conf, "w") as fh:
            fh.write("[general]\ndrivers = wave\n[wave]\nfile = %s\n" % wav)
        g.env.update({"ALSOFT_CONF": conf, "ALSOFT_DRIVERS": "wave"})
        launched = time.time()
        g.launch()
        # The recording starts when the game opens its sound device, which
        # is when the writer creates the file: that is time 0 of the audio.
        opened = None
        while time.time() - launched < 90 and g.running():
            if os.path.exists(wav):
                opened = time.time()
                break
            time.sleep(0.02)
        check(opened is not None, "the game opened the sound device (wave file created)")
        if opened is None:
            return
        g.wait_window(90)
        # The stretches are measured on the recording's own clock (its length
        # as the writer fills it), not the wall's: a loaded machine may write
        # it late, never out of step with itself.
        g.wait_top_window(WIN_FLIGHT, 90)
        g.wait_for_log(", throttle 0, game time", 60)   # flying, at throttle 0
        idle_start = wait_audio(g, wav, 0.0)
        idle_end = wait_audio(g, wav, idle_start + 3.0)
        g.key("0")                 # full throttle
        g.wait_for_log(", throttle 1, game time", 60)
        full_start = wait_audio(g, wav, 0.0) + 1.0
        full_end = wait_audio(g, wav, full_start + 5.0)
        os.makedirs(ART, exist_ok=True)
        g.screenshot(os.path.join(ART, "full_throttle.png"))
        status = g.close()
        check(status == 0, "the game ended normally (status %s)" % status)
        check("file: HL_SOUND" not in g.error_log(), "no sound alert in Error.out")
        x, rate = read_wave(wav)
        check(len(x) / rate > full_end - 1.0, "the recording covers the whole flight (%.1f s)" % (len(x) / rate))
        idle = stretch(x, rate, idle_start, idle_end - 0.2)
        full = stretch(x, rate, full_start, full_end - 0.2)
        print("idle: rms %.5f centroid %.1f Hz mid share %.3f;  full: rms %.5f centroid %.1f Hz mid share %.3f"
              % (idle + full))
        check(idle[0] > 1e-4, "the cockpit hum is heard at idle")
        # Full volume at full throttle: loud, never clipped.
        s = x[int(full_start * rate):int((full_end - 0.2) * rate)]
        peak_db = 20 * np.log10(max(float(np.abs(s).max()), 1e-9))
        check(-6.0 < peak_db < -1.0, "full volume at full throttle peaks near -3 dBFS (%.1f dBFS)" % peak_db)
        check(full[0] > idle[0] * 1.15, "louder at full throttle (rms %.5f vs %.5f)" % (full[0], idle[0]))
        check(full[1] > idle[1] + 20.0, "higher at full throttle (centroid %.0f vs %.0f Hz)" % (full[1], idle[1]))
        # The loudest single tone is the hum's 60 Hz at either throttle, so
        # the roar's rise shows in where the power lies: at idle it is pitched
        # down to a rumble below hearing; at full it fills the mid band.
        check(full[2] > idle[2] * 3.0, "the roar fills the 250 Hz - 2 kHz band at full throttle (%.1f%% vs %.1f%%)"
              % (100 * full[2], 100 * idle[2]))
    finally:
        g.cleanup()


def audio_seconds(wav):
    """Seconds of sound the wave writer has put in the file so far."""
    try:
        with open(wav, "rb") as fh:
            head = fh.read(4096)
            size = os.fstat(fh.fileno()).st_size
    except OSError:
        return 0.0
    i, j = head.find(b"fmt "), head.find(b"data")
    if i < 0 or j < 0:
        return 0.0
    _, ch, rate, _, _, bits = struct.unpack("<HHIIHH", head[i + 8:i + 24])
    return max(0, size - (j + 8)) / float(rate * ch * max(1, bits // 8))


def wait_audio(g, wav, seconds, timeout=120):
    """Wait until the recording holds `seconds` of sound (0: as it stands); answers its length."""
    ok, got = wait_until(lambda: (lambda n: (n >= seconds, n))(audio_seconds(wav)), timeout, 0.05)
    if not ok:
        raise AssertionError("the recording never reached %.1f s (%.1f s)" % (seconds, got))
    return got


def silent_run():
    g = OrbrixGame(env={"ALSOFT_DRIVERS": "no_such_output"})
    try:
        silent_checks(g)
        heard_after_silence(g)
    finally:
        g.cleanup()


def heard_after_silence(g):
    """The preferences the silent run wrote, then a start with a device."""
    check(os.path.exists(os.path.join(g.resources, "Preferences", "Orbrix.prf")),
          "the silent run stored its preferences")
    wav = g.path("after_silence.wav")
    conf = g.path("alsoft.conf")
    with open(conf, "w") as fh:
        fh.write("[general]\ndrivers = wave\n[wave]\nfile = %s\n" % wav)
    g.env.update({"ALSOFT_CONF": conf, "ALSOFT_DRIVERS": "wave"})
    g.start()
    g.wait_for_log("lowest free text index=", timeout=90)
    # The cockpit hum plays from the first frame of the flight.
    ok, rms = wait_until(lambda: loudness(wav), 20)
    g.close()
    check(ok, "a start with a sound device after one without plays sound (rms %.5f)" % rms)


def loudness(wav):
    if not os.path.exists(wav) or os.path.getsize(wav) < 4096:
        return False, 0.0
    x, rate = read_wave(wav)
    if len(x) < rate:
        return False, 0.0
    rms = float(np.sqrt(np.mean(x[-rate:] ** 2)))
    return rms > 1e-4, rms


def silent_checks(g):
    g.wait_top_window(WIN_FLIGHT, 90)
    g.key("0")
    g.click_logical(512, 300)   # a click plays nothing and must not fail
    g.wait_frames(20)
    check(g.running(), "without a sound device the game keeps running")
    img = g.screenshot()
    a = np.asarray(img, dtype=np.int32)
    check(a[100:600].std() > 10, "the flight is on screen")
    status = g.close()
    log = g.error_log()
    check(status == 0, "the silent game ended normally (status %s)" % status)
    lines = [ln for ln in log.splitlines() if "Sound is off" in ln]
    check(len(lines) == 1, "one line in Error.out says why there is no sound: %r" % lines)
    check("file: " not in log, "no alert was raised")


def main():
    require_display()
    recorded_run()
    silent_run()
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
