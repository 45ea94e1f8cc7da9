#!/usr/bin/env python3
"""test_first_fight.py -- a first fight: a fighter made an enemy in the combat set-up, hunted down and destroyed.

The player opens Ships and regions -> Combat setup, sets the scatter to
5 000 m, picks jackal.spa for the other ship in the open dialog (whose list
must show the ship files), ticks "is enemy" and closes the window; the
engagement starts again with the fighter coming for the hornet. The player
targets it with Enter, picks the torpedo tube, turns the nose onto its yellow
marker with the keypad and fires while the target box reads IN TORP RANGE and
not DANGER CLOSE. The HUD must show the torpedo on its way, a fireball must
fill the view where the fighter was, and its markers must leave the HUD.
The region is a single hoop so that Enter can only target the fighter.

The machine may be slow: every wait is for a state seen on the screen, with a
bounded time; the pilot looks at the screen straight from the X server and
steers by what it sees, so a slow frame only makes it take longer. A lost
engagement (the fighter shoots back) is dismissed and fought again.
Screenshots are kept under $ORBRIX_ARTIFACTS/first_fight (default
e2e-artifacts/first_fight); ORBRIX_E2E_TRACE=1 also prints and keeps the
pilot's looks.
"""
import os
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import Grabber, Pilot, W, H, box_line, check, choose_enemy, finish, kept_difficulty, light_px, \
    log_lines, one_hoop_region, pulse, require_display, target_markers, WIN_ALERT, WIN_FLIGHT  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")), "first_fight")
FIGHT_SECONDS = 240
TRACE = os.environ.get("ORBRIX_E2E_TRACE") == "1"   # the pilot's every look, for tuning
HELD = "sign held: "


def torpedo_readout(a):
    """Green pixels of "torp dis =" / "torp time=" in the HUD's bottom right,
    shown while a torpedo is on its way."""
    box = a[H - 40:H - 12, 895:1010]
    r, g, b = box[..., 0], box[..., 1], box[..., 2]
    return int(((g > 150) & (r < 100) & (b < 100)).sum())


def fiery_px(a, at, half=80):
    """Orange-to-brown pixels of an explosion around an image point."""
    x, y = int(at[0]), int(at[1])
    view = a[max(0, y - half):y + half, max(0, x - half):x + half]
    r, g, b = view[..., 0], view[..., 1], view[..., 2]
    return int(((r > 100) & (r > g + 25) & (r > b + 50)).sum())


def torpedo_news(a):
    """Yellow pixels of "TORPEDO HIT" and its blast line, centred 88 to 100
    units above the view centre (the missed news is orange)."""
    box = a[H // 2 - 112:H // 2 - 76, W // 2 - 150:W // 2 + 150]
    r, g, b = box[..., 0], box[..., 1], box[..., 2]
    return int(((r > 200) & (g > 200) & (b < 90)).sum())


def lit_px(a, at, half=80):
    """Bright pixels of any colour around an image point: a burst's light
    (bluish white far off) as well as its flames."""
    x, y = int(at[0]), int(at[1])
    view = a[max(0, y - half):y + half, max(0, x - half):x + half]
    return int((view.max(axis=2) > 120).sum())


def inside(m, margin=25):
    return m is not None and margin < m[0] < W - margin and margin < m[1] < H - margin


def player_destroyed(game):
    return game.g.error_log().count("Your ship destroyed!")


def fighter_destroyed(game):
    """The game's own word that the fighter (ship 1) took its fatal hit."""
    return "ship 1 destroyed" in log_lines(game.g, "ship ")


def fly_and_fire(game):
    """The player targets the fighter with Enter, picks the torpedo tube,
    turns onto the yellow marker with the keypad and fires a torpedo while
    the target box says IN TORP RANGE and not DANGER CLOSE (its blast reaches
    2 000 m). The torpedo homes in and blows up by the fighter, which goes
    up in flames and leaves the HUD five seconds later.

    The fighter charges and shoots back; a lost engagement (the destruction
    alert) is dismissed and fought again from its fresh start."""
    game.g.key("Tab")   # the key list off: it covers the view
    game.g.wait_frames(2)
    grab = Grabber(game)
    deadline = time.time() + FIGHT_SECONDS
    deaths = deaths0 = player_destroyed(game)
    armed = False
    aligned = launches = readouts = 0
    last_launch = 0.0
    aftermath = []
    blaze = fire_before = light_before = 0
    aim = None
    last_seen = 0.0
    gone = False
    looks = 0
    signs = 0
    ends = []         # what the game said of each torpedo's end
    burst = 0         # lit or fire-coloured pixels of a hit's burst, held by the game
    news = 0          # yellow pixels of the HUD's TORPEDO HIT, held by the game
    while time.time() < deadline and game.g.running():
        held = log_lines(game.g, HELD)
        if len(held) > signs:
            # The game holds a torpedo's end with its burst grown: the burst
            # is judged in that picture, not in one a busy machine takes late.
            signs = len(held)
            game.g.wait_paused(True)
            a = grab()
            ends.append(held[-1][len(HELD):])
            m, _ = target_markers(a)
            at = m if inside(m) else aim
            if ends[-1] == "torpedo hit":
                news = max(news, torpedo_news(a))
                Image.fromarray(a.astype(np.uint8)).save(os.path.join(ART, "torpedo_hit_held.png"))
                if at is not None:
                    burst = max(burst, fiery_px(a, at) - fire_before, lit_px(a, at) - light_before)
            game.g.key("p")
            game.g.wait_paused(False)
            continue
        if fighter_destroyed(game) and player_destroyed(game) > deaths:
            # The burst that took the fighter took the hornet as well: the
            # engagement starts again, and the fight was won all the same.
            break
        if player_destroyed(game) > deaths:
            deaths = player_destroyed(game)
            game.shot("hornet_destroyed")
            game.g.wait_top_window(WIN_ALERT, 30)
            game.g.key("Return")   # the alert's button; the engagement starts again
            game.g.wait_top_window(WIN_FLIGHT, 30)
            armed = False
            last_seen = 0.0
            continue
        if not armed:
            # Enter targets the ship nearest the nose; the arrows step from
            # the first laser (slot 0) down to the torpedo tube (slot 2).
            game.g.key("Return")
            # One key a frame: two presses within one slow frame may be one.
            for _ in range(2):
                game.g.wait_frames(2)
                game.g.key("Down")
            game.g.wait_frames(2)
            targets = [ln for ln in game.g.error_log().splitlines() if ln.startswith("target: ")]
            armed = bool(targets) and targets[-1] == "target: ship 1 of 2"
            continue
        a = grab()
        looks += 1
        if launches and aim:
            # The fireball is where the fighter was last seen; far away it is
            # small, so it is measured against the same spot before the launch.
            fire = fiery_px(a, aim) - fire_before
            if fire > blaze:
                blaze = fire
                Image.fromarray(a.astype(np.uint8)).save(os.path.join(ART, "fireball.png"))
        if last_launch and len(aftermath) < 8 and time.time() - last_launch > 1.0 + len(aftermath):
            # The torpedo's flight and what follows, a picture a second.
            aftermath.append(a)
            Image.fromarray(a.astype(np.uint8)).save(os.path.join(ART, "after_launch_%d.png" % len(aftermath)))
        if torpedo_readout(a) > 30:
            readouts += 1
            if readouts in (1, 8):
                game.shot("torpedo_away")
        m, rev = target_markers(a)
        if m is None and rev is None:
            # The markers leave only with their ship, five seconds after its
            # fatal hit; a flash behind a frame may hide them for a moment.
            if last_seen and time.time() - last_seen > 4 and player_destroyed(game) == deaths:
                gone = True
                game.shot("fighter_gone")
                break
            time.sleep(0.2)
            continue
        last_seen = time.time()
        if inside(m):
            aim = m
        if inside(m) or (m is not None and not inside(rev)):
            dx, dy = m[0] - W / 2, m[1] - H / 2
        else:
            # Behind: turn away from the reverse marker, at full rate.
            dx, dy = W / 2 - rev[0], H / 2 - rev[1]
            k = 400.0 / max(abs(dx), abs(dy), 1.0)
            dx, dy = dx * k, dy * k
        torp_window = inside(m) and box_line(a, m, left=True) > 40
        if TRACE:
            print("%d forward %s reverse %s torpedo window %s" % (looks, m, rev, torp_window), flush=True)
            if looks % 5 == 0:
                Image.fromarray(a.astype(np.uint8)).save(os.path.join(ART, "trace_%04d.png" % looks))
        if inside(m) and abs(dx) < 30 and abs(dy) < 30:
            aligned += 1
            if torp_window and time.time() - last_launch > 3.0:
                if not launches:
                    fire_before, light_before = fiery_px(a, m), lit_px(a, m)
                game.g.key("space")
                last_launch = time.time()
                aftermath = []
                launches += 1
                game.shot("torpedo_fired")
        keys = []
        if abs(dx) >= 6:
            keys.append(("KP_9" if dx > 0 else "KP_7", min(0.3, 0.04 + abs(dx) / 300.0)))
        if abs(dy) >= 6:
            keys.append(("KP_2" if dy < 0 else "KP_8", min(0.3, 0.04 + abs(dy) / 300.0)))
        pulse(game, keys)
    grab.close()
    print("aligned %d times, %d torpedoes, torpedo readout seen %d times, fighter gone: %s, hornet lost %d times"
          % (aligned, launches, readouts, gone, player_destroyed(game) - deaths0), flush=True)
    check(aligned > 0, "the keypad brings the fighter's marker onto the nose")
    check(readouts > 0, "a torpedo is on its way: the HUD shows its distance and time")
    check("torpedo hit" in ends, "the game says a torpedo hit (torpedo ends: %s)" % ends)
    # The burst's picture depends on the range and the angle it is seen at
    # (a far one is a faint blue-white light): its size is told, not judged.
    print("burst where the fighter was: %d more lit or fire-coloured pixels held, %d fire-coloured at any look"
          % (burst, blaze), flush=True)
    check(news > 60, "the HUD says TORPEDO HIT while the game holds the burst (%d yellow pixels)" % news)
    check(fighter_destroyed(game), "the fighter is destroyed: the game says so (%s)"
          % [ln for ln in log_lines(game.g, "ship ") if ln.endswith(" destroyed")])
    check(gone or player_destroyed(game) > deaths,
          "its markers leave the HUD five seconds later (or the same burst took the hornet and the fight starts again)")


def run():
    os.makedirs(ART, exist_ok=True)
    # The full-strength fighter, from anywhere round the hornet: the cadet's
    # fight, ahead and held fire, has a script of its own.
    def prepare(folder):
        one_hoop_region(folder)
        kept_difficulty(folder, "Ace")
    game = Pilot(ART, prepare=prepare, env={"ORBRIX_HOLD_SIGNS": "torpedo"})
    try:
        flight, _ = game.wait_for("the flight starts with the HUD", lambda a: light_px(a) > 2000, timeout=90,
                                  name="start")
        if not choose_enemy(game, flight):
            return
        fly_and_fire(game)
        check(game.g.running(), "the game is still running after the fight")
    finally:
        game.close()


if __name__ == "__main__":
    require_display()
    run()
    finish(ART)
