#!/usr/bin/env python3
"""make_sounds.py -- synthesises the game's three sounds into "Orbrix Resources/sounds".

Usage: make_sounds.py [OUT_DIR]

All three are 16-bit mono PCM WAVE files at 22050 Hz, the only rate the game
loads. The two loops are built so that their last sample runs straight into
their first: every tone has a whole number of cycles in the loop, every
slow swell a whole number of periods, and the noise is coloured in the
frequency domain of exactly one loop, which makes it periodic too. A fixed
seed makes the files the same on every run.

  avionics.wav   2 s loop: a soft cockpit hum (low mains-like tones, a
                 gentle fan hiss, a slow breathing swell). The game plays it
                 at a constant level, so it is kept quiet in the file: the
                 roar must rise above it even at the low levels the engines
                 give it.
  thrusters.wav  2 s loop: a rocket roar (rumbling low noise with a
                 turbulent mid band and a faint pump whine). The game plays
                 it faster and louder as the engines work harder, so at full
                 speed it carries energy up to a few kHz.
  click.wav      a short, soft tick for mouse clicks (about 30 ms).
"""
import os
import sys
import wave

import numpy as np

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "Orbrix Resources", "sounds")


def loop_tone(n, freq, phase=0.0):
    """A sine with a whole number of cycles in n samples (freq is rounded to fit)."""
    cycles = max(1, round(freq * n / RATE))
    t = np.arange(n)
    return np.sin(2 * np.pi * cycles * t / n + phase)


def loop_noise(rng, n, shape):
    """Noise whose spectrum is shape(freq_hz); periodic in n samples by construction."""
    spectrum = rng.normal(size=n // 2 + 1) + 1j * rng.normal(size=n // 2 + 1)
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    spectrum *= shape(f)
    spectrum[0] = 0.0
    x = np.fft.irfft(spectrum, n)
    return x / np.max(np.abs(x))


def band(f, lo, hi, order=2):
    """Smooth band-pass magnitude response."""
    f = np.maximum(f, 1e-3)
    hp = 1.0 / np.sqrt(1.0 + (lo / f) ** (2 * order))
    lp = 1.0 / np.sqrt(1.0 + (f / hi) ** (2 * order))
    return hp * lp


def avionics(rng):
    n = 2 * RATE
    hum = (0.55 * loop_tone(n, 60) + 0.30 * loop_tone(n, 120, 0.7) + 0.12 * loop_tone(n, 180, 1.9)
           + 0.05 * loop_tone(n, 240, 0.3))
    fan = loop_noise(rng, n, lambda f: band(f, 200, 1800, 1))
    whine = 0.04 * loop_tone(n, 3150)   # a far-off gyro
    swell = 1.0 + 0.12 * loop_tone(n, 0.5)   # one breath per loop
    x = (hum + 0.22 * fan + whine) * swell
    return 0.06 * x / np.max(np.abs(x))


def thrusters(rng):
    n = 2 * RATE
    rumble = loop_noise(rng, n, lambda f: band(f, 25, 260, 2))
    roar = loop_noise(rng, n, lambda f: band(f, 300, 2600, 1))
    hiss = loop_noise(rng, n, lambda f: band(f, 2500, 7000, 1))
    pump = 0.06 * loop_tone(n, 410) + 0.03 * loop_tone(n, 820, 1.1)
    # Combustion flutters: slow swells of the roar, whole periods per loop.
    flutter = 1.0 + 0.15 * loop_tone(n, 3.5) + 0.08 * loop_tone(n, 7.0, 0.4)
    x = 0.9 * rumble + 0.55 * roar * flutter + 0.12 * hiss + pump
    # The game rarely plays the roar above a third of full level, so it is
    # saturated gently for body: a denser sound at the same peak.
    x = np.tanh(2.5 * x / np.max(np.abs(x)))
    return 0.9 * x / np.max(np.abs(x))


def click(rng):
    n = int(0.030 * RATE)
    t = np.arange(n) / RATE
    env = np.exp(-t / 0.004)
    tick = np.sin(2 * np.pi * 1900 * t) * env + 0.5 * np.sin(2 * np.pi * 3700 * t) * np.exp(-t / 0.002)
    tick += 0.15 * rng.normal(size=n) * np.exp(-t / 0.0015)
    # Short fades keep the edges free of pops.
    ramp = min(12, n // 4)
    tick[:ramp] *= np.linspace(0, 1, ramp)
    tick[-ramp:] *= np.linspace(1, 0, ramp)
    return 0.08 * tick / np.max(np.abs(tick))


def write(name, x):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    path = os.path.join(OUT, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    print("%-15s %6d samples  %.3f s  peak %.2f" % (name, len(pcm), len(pcm) / RATE, np.max(np.abs(x))))


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = np.random.default_rng(20240416)
    write("avionics.wav", avionics(rng))
    write("thrusters.wav", thrusters(rng))
    write("click.wav", click(rng))


if __name__ == "__main__":
    main()
